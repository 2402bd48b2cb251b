// Drives WNASPI32.DLL through ASPI requests laid out as tunepress lays them out: its own
// 130-byte request block with a 66-byte sense area, event-notified and polled execution.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "testbed/aspi/CdAddress.h"
#include "testbed/aspi/SubchannelEncoder.h"
#include "testbed/aspi/TestDiscs.h"

namespace testbed {
namespace {

#pragma pack(push, 1)
struct ExecBlock {
  BYTE cmd, status, haId, flags;
  DWORD hdrRsvd;
  BYTE target, lun;
  WORD rsvd1;
  DWORD bufLen;
  BYTE* bufPointer;
  BYTE senseLen, cdbLen, haStat, targStat;
  HANDLE postProc;
  DWORD rsvd2;
  BYTE rsvd3[16];
  BYTE cdb[16];
  BYTE sense[66];
};
struct AspiBuffer {
  BYTE* pointer;
  DWORD length, zeroFill, reserved;
};
#pragma pack(pop)
static_assert(sizeof(ExecBlock) == 130);

using SupportInfoFn = DWORD(__cdecl*)();
using SendFn = DWORD(__cdecl*)(void*);
using BufferFn = BOOL(__cdecl*)(AspiBuffer*);

// GetProcAddress's FARPROC to the entry point's real type.
template <typename Fn>
Fn Entry(HMODULE lib, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(lib, name)));
}

constexpr DWORD kBound = 20000;  // ms: no request of these tests may take longer

std::string OutRoot() {
  char path[MAX_PATH];
  DWORD n = GetEnvironmentVariableA("TESTBED_ASPI_OUT", path, MAX_PATH);
  if (n > 0 && n < MAX_PATH) return path;
  GetTempPathA(MAX_PATH, path);
  return std::string(path) + "testbed-aspi";
}

std::string ReadAll(const std::string& path) {
  std::string text;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    std::fclose(f);
  }
  return text;
}

void SaveFile(const std::string& path, const void* data, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
}

// A tone per track, so that bchunk's tracks can be told apart.
void ToneSector(BYTE* sector, int track, int index) {
  for (int i = 0; i < 588; ++i) {
    int sample = ((index * 588 + i) * (track + 1) * 37 % 2000) - 1000;
    for (int ch = 0; ch < 2; ++ch) {
      sector[4 * i + 2 * ch] = static_cast<BYTE>(sample & 0xFF);
      sector[4 * i + 2 * ch + 1] = static_cast<BYTE>((sample >> 8) & 0xFF);
    }
  }
}

// The track whose program area holds `lba` (the first track before it).
int TrackOf(const DiscLayout& layout, int lba) {
  int t = 0;
  while (t + 1 < int(layout.tracks.size()) && lba >= layout.tracks[t + 1].index1Lba) ++t;
  return t;
}

class AspiDllTest : public ::testing::Test {
 protected:
  void SetUp() override {
    name_ = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    dir_ = OutRoot() + "\\" + name_;
    CreateDirectoryA(OutRoot().c_str(), nullptr);
    CreateDirectoryA(dir_.c_str(), nullptr);
    event_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  }
  void TearDown() override {
    if (dll_) FreeLibrary(dll_);
    CloseHandle(event_);
    SetEnvironmentVariableA("WNASPI32_CONFIG", nullptr);
  }

  void Bind(const std::string& config) {
    std::string path = dir_ + "\\wnaspi32.ini";
    SaveFile(path, config.data(), config.size());
    SetEnvironmentVariableA("WNASPI32_CONFIG", path.c_str());
    dll_ = LoadLibraryA("WNASPI32");
    ASSERT_NE(dll_, nullptr);
    support_ = Entry<SupportInfoFn>(dll_, "GetASPI32SupportInfo");
    send_ = Entry<SendFn>(dll_, "SendASPI32Command");
    ASSERT_NE(support_, nullptr);
    ASSERT_NE(send_, nullptr);
  }

  // Synchronous, as tunepress's Execute: event notification, wait until signalled.
  ExecBlock Execute(std::vector<BYTE> cdb, void* data = nullptr, DWORD length = 0, bool in = false) {
    return Run(Block(cdb, data, length, in));
  }
  ExecBlock Run(ExecBlock b) {
    b.flags |= 0x40;
    b.postProc = event_;
    ResetEvent(event_);
    if (send_(&b) == 0) {
      EXPECT_EQ(WaitForSingleObject(event_, kBound), WAIT_OBJECT_0);
    }
    return b;
  }
  // Asynchronous, as ExecuteAsync: no event; the caller polls the status.
  void Start(ExecBlock& b, std::vector<BYTE> cdb, void* data, DWORD length) {
    b = Block(cdb, data, length, false);
    DWORD sent = send_(&b);
    EXPECT_TRUE(sent == 0 || sent == 1) << sent;
  }
  static BYTE Poll(const ExecBlock& b) {
    DWORD start = GetTickCount();
    while (*static_cast<volatile const BYTE*>(&b.status) == 0 && GetTickCount() - start < kBound) Sleep(0);
    return b.status;
  }
  ExecBlock Block(const std::vector<BYTE>& cdb, void* data, DWORD length, bool in) {
    ExecBlock b;
    std::memset(&b, 0, sizeof b);
    b.cmd = 2;
    b.haId = adapter_;
    b.target = target_;
    b.flags = data ? (in ? 0x08 : 0x10) : 0;
    b.bufLen = length;
    b.bufPointer = static_cast<BYTE*>(data);
    b.senseLen = 32;
    b.cdbLen = static_cast<BYTE>(cdb.size());
    std::memcpy(b.cdb, cdb.data(), cdb.size());
    return b;
  }
  static std::vector<BYTE> Cdb10(BYTE op, int lba = 0, int count = 0) {
    auto u = static_cast<DWORD>(lba);
    return {op, 0, BYTE(u >> 24), BYTE(u >> 16), BYTE(u >> 8), BYTE(u), 0, BYTE(count >> 8), BYTE(count), 0};
  }

  // Binding as tunepress binds: support info, one time-out for every device, then the support
  // info that starts the scan. Returns the latter.
  DWORD BindAspi(DWORD halfSeconds = 2400) {
    support_();
    BYTE timeouts[14] = {8, 0, 0xFF, 0x10, 0, 0, 0, 0, 0xFF, 0xFF};
    std::memcpy(&timeouts[10], &halfSeconds, 4);
    EXPECT_EQ(send_(timeouts), 1u);
    return support_();
  }

  // The set-up and layout commands of a session: speed, disc check, page 05h.
  void PrepareSession(int writeType, int blockType, bool setSpeed = true) {
    EXPECT_EQ(Execute({0, 0, 0, 0, 0, 0}).status, 1);
    EXPECT_EQ(Execute({0x1B, 0, 0, 0, 3, 0}).status, 1);
    EXPECT_EQ(Execute({0x01, 0, 0, 0, 0, 0}).status, 1);
    if (setSpeed) {
      EXPECT_EQ(Execute({0xBB, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0}).status, 1);
    }
    BYTE info[42] = {};
    ASSERT_EQ(Execute(Cdb10(0x51, 0, 42), info, 42, true).status, 1);
    ASSERT_EQ(info[2] & 3, 0);
    BYTE page[208] = {};
    ASSERT_EQ(Execute({0x5A, 0, 0x05, 0, 0, 0, 0, 0, 208, 0}, page, 208, true).status, 1);
    BYTE* p = page + 8 + (page[6] << 8 | page[7]);
    int pageBytes = p[1] + 2;
    std::vector<BYTE> list(8 + pageBytes, 0);
    std::memcpy(&list[8], p, pageBytes);
    list[8] &= 0x7F;
    list[10] = static_cast<BYTE>((list[10] & 0xE0) | writeType);
    list[11] = 0;
    list[12] = static_cast<BYTE>(blockType);
    list[16] = 0;
    ASSERT_EQ(
        Execute({0x55, 0x10, 0, 0, 0, 0, 0, 0, BYTE(list.size()), 0}, list.data(), DWORD(list.size())).status,
        1);
  }

  // WRITE(10)s of up to `per` sectors, started and polled one at a time, as the writer does.
  void WriteSectors(int from, int to, int per, int sectorBytes, const std::function<void(BYTE*, int)>& fill) {
    std::vector<BYTE> buffer(static_cast<size_t>(per) * sectorBytes);
    ExecBlock b;
    for (int lba = from; lba < to; lba += per) {
      int n = std::min(per, to - lba);
      for (int i = 0; i < n; ++i) fill(&buffer[static_cast<size_t>(i) * sectorBytes], lba + i);
      Start(b, Cdb10(0x2A, lba, n), buffer.data(), DWORD(n * sectorBytes));
      ASSERT_EQ(Poll(b), 1) << "WRITE at " << lba << " sense key " << int(b.sense[2]);
    }
  }
  // What bchunk must give back, track by track, beside the image.
  void SaveExpectedTracks(const std::vector<int>& seconds) {
    for (size_t t = 0; t < seconds.size(); ++t) {
      std::vector<BYTE> pcm(static_cast<size_t>(seconds[t]) * 75 * kAudioSectorBytes);
      for (int i = 0; i < seconds[t] * 75; ++i)
        ToneSector(&pcm[static_cast<size_t>(i) * kAudioSectorBytes], int(t), i);
      SaveFile(dir_ + "\\expected-0" + std::to_string(t + 1) + ".pcm", pcm.data(), pcm.size());
    }
  }
  void CloseSession() {
    ExecBlock b;
    Start(b, Cdb10(0x35), nullptr, 0);
    EXPECT_EQ(Poll(b), 1);
  }

  std::string name_, dir_;
  HMODULE dll_ = nullptr;
  HANDLE event_ = nullptr;
  SupportInfoFn support_ = nullptr;
  SendFn send_ = nullptr;
  BYTE adapter_ = 0;
  BYTE target_ = 1;
};

TEST_F(AspiDllTest, ScanFindsTheCdDevicesAndInquiryNamesThem) {
  Bind(R"([adapter 0]
targets = 7
[device 0:0]
type = 0
[device 0:5]
product = FIRST
[adapter 1]
targets = 16
max_transfer = 0x8000
[device 1:12]
vendor = ACME
product = BURNER 52X
revision = 2.1
)");
  EXPECT_EQ(support_(), 0x0102u);
  struct Found {
    int adapter, target, type;
  };
  std::vector<Found> found;
  for (int ha = 0; ha < 2; ++ha) {
    BYTE inquiry[60] = {0, 0, BYTE(ha)};
    ASSERT_EQ(send_(inquiry), 1u);
    EXPECT_EQ(inquiry[45], ha == 0 ? 7 : 16);
    DWORD maxTransfer;
    std::memcpy(&maxTransfer, &inquiry[46], 4);
    EXPECT_EQ(maxTransfer, ha == 0 ? 0x10000u : 0x8000u);
    for (int t = 0; t < 16; ++t) {
      BYTE dev[12] = {1, 0, BYTE(ha), 0, 0, 0, 0, 0, BYTE(t)};
      if (send_(dev) == 1) found.push_back({ha, t, dev[10]});
    }
  }
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].type, 0);
  EXPECT_EQ(found[1].target, 5);
  EXPECT_EQ(found[2].type, 5);
  BYTE beyond[60] = {0, 0, 2};
  EXPECT_EQ(send_(beyond), 0x81u);

  adapter_ = 1;
  target_ = 12;
  BYTE identity[44] = {};
  ExecBlock b = Execute({0x12, 0, 0, 0, 44, 0}, identity, 44, true);
  ASSERT_EQ(b.status, 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(identity + 8), 28), "ACME    BURNER 52X      2.1 ");
}

TEST_F(AspiDllTest, BufferRequestsFollowTheConfiguration) {
  Bind("[aspi]\naspi_buffer_max = 0x40000\n[adapter 0]\n[device 0:1]\n");
  auto get = Entry<BufferFn>(dll_, "GetASPI32Buffer");
  auto release = Entry<BufferFn>(dll_, "FreeASPI32Buffer");
  ASSERT_NE(get, nullptr);
  ASSERT_NE(release, nullptr);
  support_();
  AspiBuffer big = {nullptr, 0x80000, 0, 0}, fits = {nullptr, 0x40000, 0, 0};
  EXPECT_FALSE(get(&big));
  ASSERT_TRUE(get(&fits));
  fits.pointer[0x3FFFF] = 1;  // the whole length is usable
  EXPECT_TRUE(release(&fits));
}

TEST_F(AspiDllTest, SupportInfoStatusForMissingAdaptersAndBadFiles) {
  Bind("; no adapters\n");
  EXPECT_EQ(support_(), 0xE800u);
  std::string bad = "[adapter 0]\nspeed = 8\n";
  SaveFile(dir_ + "\\wnaspi32.ini", bad.data(), bad.size());
  EXPECT_EQ(support_() >> 8, 0xE4u);  // read afresh at every bind
  EXPECT_NE(ReadAll(dir_ + "\\report.txt").find("config error"), std::string::npos);
}

TEST_F(AspiDllTest, MissingExportIsMissing) {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string noexec =
      std::string(path).substr(0, std::string(path).find_last_of('\\')) + "\\noexec\\WNASPI32.DLL";
  HMODULE lib = LoadLibraryA(noexec.c_str());
  ASSERT_NE(lib, nullptr) << noexec;
  EXPECT_NE(GetProcAddress(lib, "GetASPI32SupportInfo"), nullptr);
  EXPECT_EQ(GetProcAddress(lib, "SendASPI32Command"), nullptr);
  FreeLibrary(lib);
}

TEST_F(AspiDllTest, ThreeTrackSessionAtOnceDisc) {
  Bind("[adapter 0]\n[device 0:1]\nspeed = 52\n");
  ASSERT_EQ(BindAspi() >> 8, 1u);
  PrepareSession(2, 8);
  const std::vector<int> seconds = {4, 5, 6};
  std::vector<BYTE> cue = AudioCueSheet(seconds);
  ASSERT_EQ(Execute({0x5D, 0, 0, 0, 0, 0, 0, 0, BYTE(cue.size()), 0}, cue.data(), DWORD(cue.size())).status,
            1);
  EXPECT_EQ(Execute({0x54, 1, 0, 0, 0, 0, 0, 0, 0, 0}).status, 1);
  DiscLayout layout = AudioLayout(seconds);
  auto fill = [&](BYTE* sector, int lba) {
    if (lba < 0) return std::memset(sector, 0, kAudioSectorBytes), void();
    const int t = TrackOf(layout, lba);
    ToneSector(sector, t, lba - layout.tracks[t].index1Lba);
  };
  WriteSectors(-150, layout.leadOutLba, 13, kAudioSectorBytes, fill);
  CloseSession();
  SaveExpectedTracks(seconds);
  BYTE info[42] = {};
  ASSERT_EQ(Execute(Cdb10(0x51, 0, 42), info, 42, true).status, 1);
  EXPECT_EQ(info[2] & 3, 2);  // complete
  std::string report = ReadAll(dir_ + "\\report.txt");
  EXPECT_NE(report.find("closed: disc complete, 3 tracks"), std::string::npos) << report;
  EXPECT_EQ(report.find("finding"), std::string::npos) << report;
  // A second session on the closed disc is refused as a drive refuses it: CHECK CONDITION.
  ExecBlock again = Execute({0x5D, 0, 0, 0, 0, 0, 0, 0, BYTE(cue.size()), 0}, cue.data(), DWORD(cue.size()));
  EXPECT_EQ(again.status, 4);
  EXPECT_EQ(again.targStat, 2);
  EXPECT_EQ(again.sense[2], 0x05);
  EXPECT_EQ(again.sense[12], 0x2C);
  std::string trace = ReadAll(dir_ + "\\trace.txt");
  EXPECT_NE(trace.find("\tEXEC\t5d000000000000003000\tout\t48\t04\t00\t02\t05/2C/00\n"), std::string::npos)
      << trace;
}

TEST_F(AspiDllTest, RawDiscWithSubchannel) {
  Bind("[adapter 0]\n[device 0:1]\nblock_types = 3\n");
  BindAspi();
  PrepareSession(3, 3);
  const std::vector<int> seconds = {4, 5, 6};
  DiscLayout layout = AudioLayout(seconds);
  SubchannelEncoder encoder(layout, Msf{97, 26, 66});
  auto fill = [&](BYTE* sector, int lba) {
    std::memset(sector, 0, kAudioSectorBytes);
    const int t = TrackOf(layout, lba);
    if (lba >= 0 && lba < layout.leadOutLba) ToneSector(sector, t, lba - layout.tracks[t].index1Lba);
    std::vector<BYTE> sub = SubchannelEncoder::Pw96(encoder.Frame(lba));
    std::memcpy(sector + kAudioSectorBytes, sub.data(), sub.size());
  };
  WriteSectors(encoder.FirstLba(), encoder.EndLba(), 26, kAudioSectorBytes + 96, fill);
  CloseSession();
  SaveExpectedTracks(seconds);
  std::string report = ReadAll(dir_ + "\\report.txt");
  EXPECT_NE(report.find("session: raw"), std::string::npos) << report;
  EXPECT_EQ(report.find("finding"), std::string::npos) << report;
  EXPECT_EQ(ReadAll(dir_ + "\\disc.sub").size(), size_t(layout.leadOutLba) * 96);
}

TEST_F(AspiDllTest, ConfiguredFaultsAnswerAsADriveWould) {
  Bind("[adapter 0]\n[device 0:1]\nfail = 0xBB 05 24 00\nwrite_error = 13 03 0C 00\n");
  BindAspi();
  ExecBlock speed = Execute({0xBB, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(speed.status, 4);
  EXPECT_EQ(speed.targStat, 2);
  EXPECT_EQ(speed.sense[0], 0x70);
  EXPECT_EQ(speed.sense[2], 0x05);
  EXPECT_EQ(speed.sense[12], 0x24);
  PrepareSession(2, 8, false);
  std::vector<BYTE> cue = AudioCueSheet({4});
  ASSERT_EQ(Execute({0x5D, 0, 0, 0, 0, 0, 0, 0, BYTE(cue.size()), 0}, cue.data(), DWORD(cue.size())).status,
            1);
  auto silence = [](BYTE* sector, int) { std::memset(sector, 0, kAudioSectorBytes); };
  WriteSectors(-150, 13, 13, kAudioSectorBytes, silence);
  std::vector<BYTE> data(13 * kAudioSectorBytes);
  ExecBlock write;
  Start(write, Cdb10(0x2A, 13, 13), data.data(), DWORD(data.size()));
  EXPECT_EQ(Poll(write), 4);
  EXPECT_EQ(write.targStat, 2);
  EXPECT_EQ(write.sense[2], 0x03);   // MEDIUM ERROR
  EXPECT_EQ(write.sense[12], 0x0C);  // WRITE ERROR

  // No disc in the drive: NOT READY, MEDIUM NOT PRESENT.
  std::string none = "[adapter 0]\n[device 0:1]\ndisc = none\n";
  SaveFile(dir_ + "\\wnaspi32.ini", none.data(), none.size());
  support_();
  ExecBlock ready = Execute({0, 0, 0, 0, 0, 0});
  EXPECT_EQ(ready.status, 4);
  EXPECT_EQ(ready.sense[2], 0x02);
  EXPECT_EQ(ready.sense[12], 0x3A);
}

TEST_F(AspiDllTest, StalledWritesEndAtTheirTimeOutOrWhenAborted) {
  const char* configs[] = {"[adapter 0]\n[device 0:1]\nstall = 0\n",
                           "[adapter 0]\n[device 0:1]\nstall = 0 300\n"};
  std::vector<BYTE> cue = AudioCueSheet({4});
  std::vector<BYTE> data(13 * kAudioSectorBytes);
  auto silence = [](BYTE* sector, int) { std::memset(sector, 0, kAudioSectorBytes); };
  for (const char* config : configs) {
    if (!dll_) Bind(config);
    SaveFile(dir_ + "\\wnaspi32.ini", config, std::strlen(config));
    BindAspi();
    PrepareSession(2, 8);
    ASSERT_EQ(Execute({0x5D, 0, 0, 0, 0, 0, 0, 0, BYTE(cue.size()), 0}, cue.data(), DWORD(cue.size())).status,
              1);
    WriteSectors(-150, 0, 15, kAudioSectorBytes, silence);
    ExecBlock write;
    DWORD start = GetTickCount();
    Start(write, Cdb10(0x2A, 0, 13), data.data(), DWORD(data.size()));
    if (config == configs[0]) {
      // Stalled until the ASPI time-out of 20 minutes: the host aborts it.
      EXPECT_EQ(write.status, 0);
#pragma pack(push, 1)
      struct {
        BYTE cmd, status, haId, flags;
        DWORD rsvd;
        void* toAbort;
      } abort = {3, 0, 0, 0, 0, &write};
#pragma pack(pop)
      EXPECT_EQ(send_(&abort), 1u);
      EXPECT_EQ(Poll(write), 2);  // SS_ABORTED
    } else {
      EXPECT_EQ(Poll(write), 4);
      EXPECT_GE(GetTickCount() - start, 290u);  // not before its time
      EXPECT_EQ(write.haStat, 0x0B);            // the adapter timed the command out
    }
  }
}

TEST_F(AspiDllTest, TimeOutSetWhileBindingEndsAStalledWrite) {
  Bind("[adapter 0]\n[device 0:1]\nstall = -150\n");
  ASSERT_EQ(BindAspi(2) >> 8, 1u);  // one second, set before the scan's support-info call
  PrepareSession(2, 8);
  std::vector<BYTE> cue = AudioCueSheet({4});
  ASSERT_EQ(Execute({0x5D, 0, 0, 0, 0, 0, 0, 0, BYTE(cue.size()), 0}, cue.data(), DWORD(cue.size())).status,
            1);
  std::vector<BYTE> data(13 * kAudioSectorBytes);
  ExecBlock write;
  DWORD start = GetTickCount();
  Start(write, Cdb10(0x2A, -150, 13), data.data(), DWORD(data.size()));
  EXPECT_EQ(Poll(write), 4);
  EXPECT_EQ(write.haStat, 0x0B);
  EXPECT_GE(GetTickCount() - start, 990u);
}

TEST_F(AspiDllTest, DataMovesOnlyTheWayTheCommandMovesIt) {
  Bind("[adapter 0]\n[device 0:1]\n");
  BindAspi();
  const std::vector<BYTE> inquiry = {0x12, 0, 0, 0, 44, 0};
  BYTE identity[44] = {};
  ExecBlock contrary = Execute(inquiry, identity, 44, false);
  EXPECT_EQ(contrary.status, 4);
  EXPECT_EQ(contrary.haStat, 0x12);
  EXPECT_EQ(identity[8], 0);
  ExecBlock byCommand = Block(inquiry, identity, 44, true);
  byCommand.flags = 0;  // neither bit: the command's own direction
  EXPECT_EQ(Run(byCommand).status, 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(identity + 8), 7), "TESTBED");

  PrepareSession(2, 8);
  std::vector<BYTE> cue = AudioCueSheet({4});
  ASSERT_EQ(Execute({0x5D, 0, 0, 0, 0, 0, 0, 0, BYTE(cue.size()), 0}, cue.data(), DWORD(cue.size())).status,
            1);
  std::vector<BYTE> data(13 * kAudioSectorBytes);
  ExecBlock reading = Execute(Cdb10(0x2A, -150, 13), data.data(), DWORD(data.size()), true);
  EXPECT_EQ(reading.status, 4);
  EXPECT_EQ(reading.haStat, 0x12);
  // The drive took nothing: the same WRITE, sent the right way, is still the one due.
  EXPECT_EQ(Execute(Cdb10(0x2A, -150, 13), data.data(), DWORD(data.size())).status, 1);
}

TEST_F(AspiDllTest, AReplyLongerThanTheBufferIsAnOverrun) {
  Bind("[adapter 0]\n[device 0:1]\n");
  BindAspi();
  BYTE identity[64];
  std::memset(identity, 0xEE, sizeof identity);
  ExecBlock cut = Execute({0x12, 0, 0, 0, 44, 0}, identity, 20, true);  // 44 bytes asked, room for 20
  EXPECT_EQ(cut.status, 4);                                             // SS_ERR
  EXPECT_EQ(cut.haStat, 0x12);                                          // HASTAT_DO_DU: data overrun
  EXPECT_EQ(cut.targStat, 0);  // the drive itself had nothing to object to
  EXPECT_EQ(std::string(reinterpret_cast<char*>(identity + 8), 7), "TESTBED");  // what fitted arrived
  EXPECT_EQ(identity[20], 0xEE);  // and nothing beyond the buffer
  EXPECT_EQ(Execute({0x12, 0, 0, 0, 44, 0}, identity, 44, true).status, 1);
}

TEST_F(AspiDllTest, ClosingBeforeTheLeadOutEndsWithCheckCondition) {
  Bind("[adapter 0]\n[device 0:1]\n");
  BindAspi();
  PrepareSession(2, 8);
  std::vector<BYTE> cue = AudioCueSheet({4});
  ASSERT_EQ(Execute({0x5D, 0, 0, 0, 0, 0, 0, 0, BYTE(cue.size()), 0}, cue.data(), DWORD(cue.size())).status,
            1);
  std::vector<BYTE> data(13 * kAudioSectorBytes);
  ASSERT_EQ(Execute(Cdb10(0x2A, -150, 13), data.data(), DWORD(data.size())).status, 1);
  ExecBlock sync = Execute(Cdb10(0x35));
  EXPECT_EQ(sync.status, 4);        // SS_ERR
  EXPECT_EQ(sync.targStat, 2);      // CHECK CONDITION
  EXPECT_EQ(sync.sense[2], 0x05);   // ILLEGAL REQUEST
  EXPECT_EQ(sync.sense[12], 0x2C);  // command sequence error
  EXPECT_NE(ReadAll(dir_ + "\\report.txt").find("finding: session closed at LBA -137"), std::string::npos);
}

TEST_F(AspiDllTest, ABufferBeyondTheAdaptersMaximumTransferIsRefused) {
  Bind("[adapter 0]\nmax_transfer = 0x8000\n[device 0:1]\n");
  BindAspi();
  PrepareSession(2, 8);
  std::vector<BYTE> cue = AudioCueSheet({4});
  ASSERT_EQ(Execute({0x5D, 0, 0, 0, 0, 0, 0, 0, BYTE(cue.size()), 0}, cue.data(), DWORD(cue.size())).status,
            1);
  std::vector<BYTE> data(14 * kAudioSectorBytes);  // 32928 bytes, 160 beyond 0x8000
  ExecBlock big = Block(Cdb10(0x2A, -150, 14), data.data(), DWORD(data.size()), false);
  EXPECT_EQ(send_(&big), 0xE6u);  // SS_BUFFER_TO_BIG, at once
  EXPECT_EQ(big.status, 0xE6);
  // The drive took nothing: the same sectors in a transfer that fits are still the ones due.
  EXPECT_EQ(Execute(Cdb10(0x2A, -150, 13), data.data(), DWORD(13 * kAudioSectorBytes)).status, 1);
}

TEST_F(AspiDllTest, WritesCompleteAtTheDriveSpeed) {
  // 1x with a 64 KB buffer (27 sectors): 150 sectors cannot be taken in under (150 - 27) / 75 s.
  Bind("[adapter 0]\n[device 0:1]\nspeed = 1\ndrive_buffer_kb = 64\n");
  BindAspi();
  PrepareSession(2, 8);
  std::vector<BYTE> cue = AudioCueSheet({4});
  ASSERT_EQ(Execute({0x5D, 0, 0, 0, 0, 0, 0, 0, BYTE(cue.size()), 0}, cue.data(), DWORD(cue.size())).status,
            1);
  auto silence = [](BYTE* sector, int) { std::memset(sector, 0, kAudioSectorBytes); };
  DWORD start = GetTickCount();
  WriteSectors(-150, 0, 15, kAudioSectorBytes, silence);
  EXPECT_GE(GetTickCount() - start, (150u - 27u) * 1000u / 75u - 20u);
}

}  // namespace
}  // namespace testbed
