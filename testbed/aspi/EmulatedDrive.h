#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "testbed/aspi/AspiConfig.h"
#include "testbed/aspi/DiscImage.h"
#include "testbed/aspi/DiscLayout.h"
#include "testbed/aspi/RawSessionCheck.h"
#include "testbed/aspi/WriteTiming.h"

// An MMC CD recorder in software: answers command blocks, checks a session as a strict drive
// does, burns it into an image file. Knows nothing of ASPI; times are microseconds on the
// caller's clock.
namespace testbed {

// Which way a command's data moves.
enum class Transfer { None, In, Out };
Transfer TransferOf(uint8_t opcode);

struct CommandResult {
  bool checkCondition = false;
  SenseCode sense;
  std::vector<uint8_t> dataIn;  // what the drive returns (at most the allocation length)
  int64_t completeAt = 0;
  bool shortData = false;  // the host buffer holds less than the command transfers, either way
  bool stalled = false;    // never completes by itself
  int stallMs = -1;        // ... or ends after this long with a time-out
  bool reportChanged = false;
};

class EmulatedDrive {
 public:
  EmulatedDrive(DeviceConfig config, std::string outputDir);

  // One command. `data`/`dataLength` is the host's buffer: read for data-out commands;
  // data-in commands return their bytes in the result.
  CommandResult Execute(const uint8_t* cdb, int cdbLength, const uint8_t* data, uint32_t dataLength,
                        int64_t now);

  const DeviceConfig& Config() const { return config_; }
  DiscState Disc() const { return disc_; }
  std::string ReportText() const;

 private:
  enum class Mode { Idle, Sao, Raw, Vendor };
  using Cdb = const uint8_t*;

  CommandResult Dispatch(Cdb cdb, const uint8_t* data, uint32_t length, int64_t now);
  CommandResult Inquiry(Cdb cdb);
  CommandResult StartStop(Cdb cdb);
  CommandResult ReadDiscInfo(Cdb cdb);
  CommandResult ReadTrackInfo(Cdb cdb);
  CommandResult ModeSense(Cdb cdb);
  CommandResult ModeSelect10(Cdb cdb, const uint8_t* data, uint32_t length);
  CommandResult ModeSelect6(Cdb cdb, const uint8_t* data, uint32_t length);
  CommandResult SetSpeed(Cdb cdb);
  CommandResult SendCueSheet(Cdb cdb, const uint8_t* data, uint32_t length);
  CommandResult SendTrackTable(Cdb cdb, const uint8_t* data, uint32_t length);
  CommandResult ReadGapLengths(Cdb cdb);
  CommandResult Write(Cdb cdb, const uint8_t* data, uint32_t length, int64_t now);
  // A raw WRITE checked on a copy of the session check, taken only when the WRITE is accepted.
  struct RawWrite {
    RawSessionCheck check;
    std::vector<SubchannelFrame> frames;
    std::vector<bool> program;
  };
  CommandResult CheckRaw(int lba, int count, const uint8_t* data, int sectorBytes, RawWrite& out);
  CommandResult SyncCache(int64_t now);

  bool MediumPresent() const { return !trayOpen_ && disc_ != DiscState::None; }
  std::optional<CommandResult> RefuseSecondSession(const char* what);
  CommandResult Finding(SenseCode sense, const std::string& what);
  void Note(const std::string& line) {
    reportLines_.push_back(line);
    reportChanged_ = true;
  }
  void StartSession(Mode mode);
  void EjectOpenSession();
  void BurnSector(const uint8_t* sector, const SubchannelFrame* sub);
  int WriteType() const { return page05_[2] & 0x0F; }
  int BlockType() const { return page05_[4] & 0x0F; }
  int LeadInLength() const;

  DeviceConfig config_;
  std::string outputDir_;
  DiscState disc_;
  bool trayOpen_ = false;
  bool preventRemoval_ = false;
  bool unitAttention_ = false;
  std::vector<uint8_t> page05_;
  int blockLength_ = 2352;
  WriteTiming timing_;

  Mode mode_ = Mode::Idle;
  bool testWrite_ = false;
  bool written_ = false;
  bool streamingLost_ = false;
  DiscLayout layout_;
  int nextLba_ = 0;                        // next address (sequential position for the vendor driver)
  int endLba_ = 0;                         // first address the session may not write
  int programStart_ = 0, programEnd_ = 0;  // vendor driver: positions of the tracks
  std::optional<RawSessionCheck> raw_;
  DiscImage image_;
  std::vector<std::string> reportLines_;
  bool reportChanged_ = false;
};

}  // namespace testbed
