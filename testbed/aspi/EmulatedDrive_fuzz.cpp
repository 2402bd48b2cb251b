// Command blocks and parameter lists from the host are outside input to the drive. The input
// picks a drive and a session (session at once, raw with one of the three subchannel forms, or
// the vendor track table) that the harness sets up and writes correctly, and interleaves faults,
// pauses, early closes and arbitrary commands. Any sequence must be answered without a fault,
// and the drive must keep its word: a correct WRITE is taken, a broken one is refused and
// changes nothing, and a closed session's image holds what was written of its program area.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "testbed/aspi/EmulatedDrive.h"
#include "testbed/aspi/SubchannelEncoder.h"
#include "testbed/aspi/TestDiscs.h"

namespace testbed {
namespace {

namespace fs = std::filesystem;

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Empty() const { return size_ == 0; }
  uint8_t Byte() {
    if (size_ == 0) return 0;
    --size_;
    return *data_++;
  }
  std::vector<uint8_t> Bytes(size_t n) {
    n = std::min(n, size_);
    std::vector<uint8_t> out(data_, data_ + n);
    data_ += n;
    size_ -= n;
    return out;
  }

 private:
  const uint8_t* data_;
  size_t size_;
};

void Require(bool holds) {
  if (!holds) std::abort();
}

// Commands that leave the session as it was, whatever their fields say.
bool LeavesTheSessionAlone(uint8_t opcode) {
  switch (opcode) {
    case 0x00:
    case 0x01:
    case 0x12:
    case 0x1E:
    case 0x51:
    case 0x52:
    case 0x54:
    case 0x5A:
    case 0xBB:
    case 0xEE:
      return true;
    default:
      return false;
  }
}

enum class Kind { Sao, Raw, Vendor };

std::vector<uint8_t> Cdb10(uint8_t op, int lba, int count) {
  auto u = static_cast<uint32_t>(lba);
  return {op,         0, uint8_t(u >> 24),    uint8_t(u >> 16), uint8_t(u >> 8),
          uint8_t(u), 0, uint8_t(count >> 8), uint8_t(count),   0};
}

class Session {
 public:
  Session(Input& in, const std::string& dir) : in_(in), dir_(dir) {
    kind_ = static_cast<Kind>(in.Byte() % 3);
    config_.vendorCommands = kind_ == Kind::Vendor;
    config_.speed = in.Byte() % 53;
    config_.driveBufferKb = 64 + in.Byte() * 8;
    config_.underrunFails = in.Byte() & 1;
    config_.pqCrcInverted = in.Byte() & 1;
    // A short lead-in keeps a raw session small: 18 to 273 sectors hold the table of contents.
    config_.leadInStart = FramesToMsf(450000 - 18 - in.Byte());
    config_.gapLeadIn = kind_ == Kind::Vendor ? in.Byte() : -1;
    config_.gapLeadOut = kind_ == Kind::Vendor ? in.Byte() : kLeadOutSectors;
    testWrite_ = in.Byte() & 1;
    blockType_ = 1 + in.Byte() % 3;
    int tracks = 1 + in.Byte() % 3;
    for (int t = 0; t < tracks; ++t) seconds_.push_back(1 + in.Byte() % 6);
    layout_ = AudioLayout(seconds_);
    drive_.emplace(config_, dir_);
  }

  void Run() {
    SetUp();
    while (!in_.Empty()) Step(in_.Byte());
    Close();
  }

 private:
  // The drive's promises hold for the session the harness runs; an arbitrary command that the
  // drive took may have changed that session (ejected the disc, another layout, ...).
  void Expect(bool holds) const {
    if (!disturbed_) Require(holds);
  }

  CommandResult Send(const std::vector<uint8_t>& cdb, const std::vector<uint8_t>& data) {
    CommandResult r = drive_->Execute(cdb.data(), static_cast<int>(cdb.size()), data.data(),
                                      static_cast<uint32_t>(data.size()), now_);
    now_ = std::max(now_, r.completeAt);  // the host waits for each command, as the writer does
    return r;
  }

  void SetUp() {
    Send({0xBB, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0}, {});
    CommandResult sense = Send({0x5A, 0, 0x05, 0, 0, 0, 0, 0, 208, 0}, std::vector<uint8_t>(208));
    Require(!sense.checkCondition && sense.dataIn.size() > 8 + 8);
    std::vector<uint8_t> list(8, 0);
    list.insert(list.end(), sense.dataIn.begin() + 8, sense.dataIn.end());
    uint8_t* page = &list[8];
    page[0] &= 0x7F;
    page[2] = static_cast<uint8_t>((testWrite_ ? 0x10 : 0) | (kind_ == Kind::Raw ? 3 : 2));
    page[3] = 0;
    page[4] = static_cast<uint8_t>(kind_ == Kind::Raw ? blockType_ : 8);
    Require(!Send({0x55, 0x10, 0, 0, 0, 0, 0, 0, uint8_t(list.size()), 0}, list).checkCondition);
    if (kind_ == Kind::Sao) {
      std::vector<uint8_t> cue = AudioCueSheet(seconds_);
      Require(!Send({0x5D, 0, 0, 0, 0, 0, 0, 0, uint8_t(cue.size()), 0}, cue).checkCondition);
      next_ = -150;
      end_ = layout_.leadOutLba;
      programEnd_ = end_;
    } else if (kind_ == Kind::Vendor) {
      std::vector<uint8_t> table = AudioTrackTable(seconds_);
      Require(!Send({0xED, 0, 0, 0, 0, 0, 0, 0, uint8_t(table.size()), 0}, table).checkCondition);
      next_ = 0;
      programEnd_ = config_.gapLeadIn + 150 + layout_.leadOutLba;
      end_ = programEnd_ + config_.gapLeadOut;
    } else {
      encoder_.emplace(layout_, config_.leadInStart);
      next_ = encoder_->FirstLba();
      end_ = encoder_->EndLba();
      programEnd_ = layout_.leadOutLba + 1;  // the lead-out's first sector is what closes it
    }
    start_ = next_;
  }

  int SectorBytes() const {
    if (kind_ != Kind::Raw) return kAudioSectorBytes;
    return kAudioSectorBytes + (blockType_ == 1 ? 16 : 96);
  }

  std::vector<uint8_t> Sectors(int lba, int count) const {
    std::vector<uint8_t> data(static_cast<size_t>(count) * SectorBytes(), 0);
    if (!encoder_) return data;  // silence; only raw sectors carry a subchannel
    for (int i = 0; i < count; ++i) {
      SubchannelFrame f = encoder_->Frame(lba + i);
      std::vector<uint8_t> sub =
          blockType_ == 1 ? SubchannelEncoder::Pq16(f, config_.pqCrcInverted) : SubchannelEncoder::Pw96(f);
      std::copy(sub.begin(), sub.end(),
                data.begin() + static_cast<long>(i) * SectorBytes() + kAudioSectorBytes);
    }
    return data;
  }

  // The WRITE the session expects next; a refusal is only allowed once streaming was lost.
  void WriteNext(int count) {
    count = std::min(count, end_ - next_);
    if (count <= 0 || closed_) return;
    CommandResult r = Send(Cdb10(0x2A, kind_ == Kind::Vendor ? 0 : next_, count), Sectors(next_, count));
    if (r.checkCondition) {
      Expect(config_.underrunFails && r.sense == (SenseCode{0x03, 0x0C, 0x09}));
      return;
    }
    Expect(!r.shortData);
    next_ += count;
  }

  // A WRITE a strict drive must refuse without taking any of it.
  void WriteBroken(uint8_t how) {
    int count = std::min(1 + how % 27, end_ - next_);
    if (count <= 0 || closed_) return;
    std::vector<uint8_t> cdb = Cdb10(0x2A, kind_ == Kind::Vendor ? 0 : next_, count);
    std::vector<uint8_t> data = Sectors(next_, count);
    switch (how % 3) {
      case 0:  // the host buffer one byte short
        data.pop_back();
        break;
      case 1:  // a gap or a rewrite (the vendor driver ignores the address)
        if (kind_ == Kind::Vendor) return;
        cdb = Cdb10(0x2A, next_ + (how & 0x80 ? -1 - how % 13 : 1 + how % 13), count);
        break;
      default:  // one bit of one Q frame (the CRC catches every single-bit error)
        if (kind_ != Kind::Raw) return;
        {
          size_t sector = in_.Byte() % count, bit = in_.Byte() % 96;
          size_t at = sector * SectorBytes() + kAudioSectorBytes;
          if (blockType_ == 1)
            data[at + bit / 8] ^= static_cast<uint8_t>(0x80 >> (bit % 8));
          else
            data[at + bit] ^= 0x40;
        }
        break;
    }
    CommandResult r = Send(cdb, data);
    Expect(r.checkCondition || r.shortData);
  }

  void Arbitrary() {
    int cdbLength = 6 + in_.Byte() % 7;
    std::vector<uint8_t> cdb = in_.Bytes(static_cast<size_t>(cdbLength));
    cdb.resize(static_cast<size_t>(cdbLength));
    if (cdb[0] == 0x2A || cdb[0] == 0x35) return;  // the session's own steps stay the harness's
    std::vector<uint8_t> data = in_.Bytes(in_.Byte() * 4u);
    if (!Send(cdb, data).checkCondition && !LeavesTheSessionAlone(cdb[0])) disturbed_ = true;
  }

  void Step(uint8_t op) {
    switch (op % 8) {
      case 0:
      case 1:
      case 2:
        for (int chunks = 1 + in_.Byte() % 64; chunks > 0; --chunks) WriteNext(27);
        break;
      case 3:
        WriteNext(1 + in_.Byte() % 27);
        break;
      case 4:
        WriteBroken(in_.Byte());
        break;
      case 5:
        now_ += static_cast<int64_t>(in_.Byte()) * 20000;  // the host falls behind
        break;
      case 6:
        Close();
        break;
      default:
        Arbitrary();
        break;
    }
  }

  void Close() {
    if (closed_) return;
    closed_ = true;
    CommandResult r = Send({0x35, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {});
    bool started = next_ > start_, programWritten = next_ >= programEnd_;
    Expect(r.checkCondition == (started && !programWritten));
    if (testWrite_ || !started) {
      Expect(drive_->Disc() == DiscState::Blank && !fs::exists(fs::path(dir_) / "disc.bin"));
      return;
    }
    Expect(drive_->Disc() == DiscState::Complete);
    if (!fs::exists(fs::path(dir_) / "disc.bin")) return;  // nothing of the program area was written
    auto sectors = static_cast<int>(fs::file_size(fs::path(dir_) / "disc.bin") / kAudioSectorBytes);
    Expect(sectors <= layout_.leadOutLba);
    if (programWritten) Expect(sectors == layout_.leadOutLba);
  }

  Input& in_;
  std::string dir_;
  Kind kind_;
  DeviceConfig config_;
  bool testWrite_ = false;
  int blockType_ = 1;
  std::vector<int> seconds_;
  DiscLayout layout_;
  std::optional<EmulatedDrive> drive_;
  std::optional<SubchannelEncoder> encoder_;
  int64_t now_ = 0;
  int start_ = 0, next_ = 0, end_ = 0, programEnd_ = 0;
  bool closed_ = false;
  bool disturbed_ = false;
};

}  // namespace
}  // namespace testbed

namespace {

std::filesystem::path FuzzDir() {
  return std::filesystem::temp_directory_path() / ("aspidrive-fuzz-" + std::to_string(::getpid()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = [] {
    std::filesystem::create_directories(FuzzDir());
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(FuzzDir(), ignored);
    });
    return FuzzDir().string();
  }();
  for (const char* name : {"disc.bin", "disc.cue", "disc.sub"})
    std::filesystem::remove(std::filesystem::path(dir) / name);
  testbed::Input in(data, size);
  testbed::Session(in, dir).Run();
  return 0;
}
