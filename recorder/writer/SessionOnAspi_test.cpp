// Whole sessions from real MP3 files to the test bed's emulated recorder, run the way the record
// dialog runs them. Real writes leave their images (and the PCM the track list gave) in
// WRITER_SESSION_OUT for check-session-images.sh, which reads them back with bchunk and cuetools.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "recorder/audio/TrackList.h"
#include "recorder/device/AspiDevice.h"
#include "recorder/device/testing/EmulatedRecorder.h"
#include "recorder/device/testing/TraceCapture.h"
#include "recorder/writer/RecorderFactory.h"
#include "recorder/writer/SessionControl.h"

namespace {

using namespace device;
using namespace device::test;
using namespace writer;
using Strings = std::vector<std::string>;

constexpr char kDrive[] = "[adapter 0]\n[device 0:1]\ntype = 5\nproduct = CDR-EMU\n";
constexpr char kRicDrive[] =
    "[adapter 0]\n[device 0:1]\ntype = 5\nproduct = CDR-EMURIC\nvendor_commands = yes\n";

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SessionOnAspiTest : public testing::Test {
 protected:
  // Binds ASPI to a drive configured with `config` and fills the track list with the fixtures.
  void Start(DriverKind kind, const std::string& config, int testWrite = 0) {
    // A folder of its own for each session's trace, report and images.
    bed = std::make_unique<EmulatedRecorder>();
    bed->Configure(config);
    ASSERT_EQ(aspi.Init(), 1);
    ASSERT_EQ(aspi.ScanDrives(), 1);
    ASSERT_EQ(aspi.SelectDrive(0), 0);
    for (const char* name : {"cbr128.mp3", "track2.mp3", "cbr320.mp3"}) {
      ASSERT_EQ(tracks->AddTrack((Env("AUDIO_FIXTURES") + "/" + name).c_str()), 1) << name;
    }
    recorder = CreateRecorder(kind, &aspi, tracks.get());
    recorder->SetTestWrite(testWrite);
    // As the dialog's Test and Record buttons do.
    stopFlag = 0;
    progress = 0;
  }
  // The dialog's cycle: set-up, Step until 99, release. `stopAt` sets the stop request when that
  // state is reached.
  void Record(int stopAt = -1) {
    state = SetUpSession(*recorder, 0);
    StepToTheEnd(stopAt);
    if (state == CdRecorder::kDone) ReleaseDrive(*recorder);
    aspi.Shutdown();
  }
  // Steps as the dialog's idle cycle does, for at most two minutes of the drive's time.
  void StepToTheEnd(int stopAt = -1) {
    const DWORD start = GetTickCount();
    while (state >= CdRecorder::kPrepare && state != CdRecorder::kDone && GetTickCount() - start < 120000) {
      if (state == stopAt) stopFlag = 1;
      recorder->Step(state, progress, phase, stopFlag, currentTrack);
    }
  }
  std::string Report() const { return ReadText(bed->Folder() + "\\report.txt"); }
  int AudioWrites() const {
    int writes = 0;
    for (const TraceRow& row : bed->Commands()) {
      if (row.cdb.rfind("2a", 0) == 0 && row.cdb.substr(4, 2) != "ff") ++writes;
    }
    return writes;
  }
  int LastWriteLba() const {
    int lba = 0;
    for (const TraceRow& row : bed->Commands()) {
      if (row.cdb.rfind("2a", 0) == 0) lba = static_cast<int>(std::stoul(row.cdb.substr(4, 8), nullptr, 16));
    }
    return lba;
  }
  bool Ejected() const {
    const std::vector<TraceRow> commands = bed->Commands();
    return !commands.empty() && commands.back().cdb == "1b0000000200" && commands.back().sense == "-";
  }
  // Keeps the images and the track list's own PCM, track by track, for the read-back check.
  void KeepImages(const std::string& name) {
    const std::string out = Env("WRITER_SESSION_OUT") + "\\" + name;
    CreateDirectoryA(Env("WRITER_SESSION_OUT").c_str(), nullptr);
    CreateDirectoryA(out.c_str(), nullptr);
    for (const char* file : {"disc.bin", "disc.cue"}) {
      ASSERT_TRUE(CopyFileA((bed->Folder() + "\\" + file).c_str(), (out + "\\" + file).c_str(), FALSE)) << file;
    }
    tracks->Rewind();
    for (int i = 0; i < tracks->count; ++i) {
      std::vector<char> pcm(static_cast<size_t>(tracks->trackBytes[i]));
      ASSERT_EQ(tracks->Read(pcm.data(), static_cast<int>(pcm.size())), tracks->trackBytes[i]);
      std::ofstream(out + "\\expected-0" + std::to_string(i + 1) + ".pcm", std::ios::binary)
          .write(pcm.data(), static_cast<std::streamsize>(pcm.size()));
    }
  }

  std::unique_ptr<EmulatedRecorder> bed;
  TraceCapture trace;
  AspiDevice aspi;
  std::unique_ptr<audio::TrackList> tracks = std::make_unique<audio::TrackList>();
  std::unique_ptr<CdRecorder> recorder;
  int state = 0, progress = 0, phase = 0, stopFlag = 0, currentTrack = 0;
};

TEST_F(SessionOnAspiTest, EachClassWritesTheTrackListAsADiscTheDriveAccepts) {
  const struct {
    const char* name;
    DriverKind kind;
    const char* config;
  } classes[] = {
      {"mmc", DriverKind::Mmc, kDrive},
      {"mmc2", DriverKind::Mmc2, kDrive},
      {"mmcraw", DriverKind::MmcRaw, kDrive},
      {"ric", DriverKind::Ric, kRicDrive},
  };
  for (const auto& c : classes) {
    SCOPED_TRACE(c.name);
    tracks->Clear();
    Start(c.kind, c.config);
    Record();
    EXPECT_EQ(state, CdRecorder::kDone);
    EXPECT_EQ(progress, 1000);
    EXPECT_TRUE(trace.texts.empty()) << trace.texts.front();
    const std::string report = Report();
    EXPECT_NE(report.find("closed:"), std::string::npos) << report;
    EXPECT_EQ(report.find("finding:"), std::string::npos) << report;
    EXPECT_TRUE(Ejected());
    KeepImages(c.name);
  }
}

TEST_F(SessionOnAspiTest, RawSessionsPassTheSubchannelChecksWithEachDataBlockType) {
  for (const char* types : {"1", "3", "2"}) {
    SCOPED_TRACE(types);
    tracks->Clear();
    Start(DriverKind::MmcRaw, std::string(kDrive) + "block_types = " + types + " 8\n");
    Record();
    EXPECT_TRUE(trace.texts.empty());
    const std::string report = Report();
    EXPECT_NE(report.find("closed:"), std::string::npos) << report;
    EXPECT_EQ(report.find("finding:"), std::string::npos) << report;
  }
}

TEST_F(SessionOnAspiTest, TestWritesLeaveTheDiscBlank) {
  for (DriverKind kind : {DriverKind::Mmc, DriverKind::MmcRaw, DriverKind::Ric}) {
    SCOPED_TRACE(static_cast<int>(kind));
    tracks->Clear();
    Start(kind, kind == DriverKind::Ric ? kRicDrive : kDrive, 1);
    state = SetUpSession(*recorder, 0);
    StepToTheEnd();
    EXPECT_EQ(progress, 1000);
    EXPECT_EQ(recorder->ReadDiscInfo(), 0) << "still blank";
    ReleaseDrive(*recorder);
    aspi.Shutdown();
    EXPECT_TRUE(trace.texts.empty());
    EXPECT_EQ(Report().find("finding:"), std::string::npos) << Report();
    EXPECT_EQ(GetFileAttributesA((bed->Folder() + "\\disc.bin").c_str()), INVALID_FILE_ATTRIBUTES);
  }
}

// Sessions that cannot be written or go wrong: each ends with its message, the disc comes out,
// and no audio reaches the disc where none should.
TEST_F(SessionOnAspiTest, FailuresEndWithTheirMessageAndTheDiscEjected) {
  const struct {
    const char* name;
    DriverKind kind;
    const char* fault;
    Strings messages;
    bool audioWritten;
    int stopAt;
  } cases[] = {
      {"used disc", DriverKind::Mmc, "disc = complete\n",
       {"Cannot retrieve disk information\n, or the disc is not blank."}, false, -1},
      {"impossible lead-in", DriverKind::Mmc, "lead_in_start = 50:00:00\n",
       {"Cannot retrieve disk information\n, or the disc is not blank."}, false, -1},
      {"cue sheet refused", DriverKind::Mmc, "fail = 0x5D 05 26 00\n", {"Cannot send cue sheet."}, false, -1},
      {"track table refused", DriverKind::Ric, "fail = 0xED 05 26 00\n", {"Cannot write CUE SHEET."}, false, -1},
      {"session at once refused", DriverKind::Mmc, "write_types = tao raw\n",
       {"Cannot set write parameters mode page."}, false, -1},
      {"raw refused", DriverKind::MmcRaw, "write_types = sao\n", {"Cannot set write parameters mode page."}, false,
       -1},
      {"write error in the middle", DriverKind::Mmc, "write_error = 300 03 0C 00\n", {"Write data failed."}, true,
       -1},
      {"stop while the ring fills", DriverKind::Mmc, "", {}, false, CdRecorder::kFillRing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    trace.texts.clear();
    tracks->Clear();
    Start(c.kind, std::string(c.kind == DriverKind::Ric ? kRicDrive : kDrive) + c.fault);
    Record(c.stopAt);
    EXPECT_EQ(state, CdRecorder::kDone);
    EXPECT_EQ(trace.texts, c.messages);
    EXPECT_TRUE(Ejected());
    EXPECT_EQ(AudioWrites() > 0, c.audioWritten);
    // Nothing is written after the WRITE the drive refused.
    if (c.audioWritten) {
      EXPECT_LE(LastWriteLba(), 300);
    }
    if (!c.audioWritten) {
      EXPECT_EQ(Report().find("closed:"), std::string::npos) << Report();
    }
  }
}

}  // namespace
