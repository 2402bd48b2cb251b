#include "testbed/aspi/EmulatedDrive.h"

#include <algorithm>
#include <cstring>

#include "testbed/aspi/CueSheetCheck.h"

namespace testbed {
namespace {

// Sense codes (SPC-3 / MMC-3 annex).
constexpr SenseCode kNoMedium{0x02, 0x3A, 0x00};
constexpr SenseCode kNoMediumTrayOpen{0x02, 0x3A, 0x02};
constexpr SenseCode kMediumChanged{0x06, 0x28, 0x00};
constexpr SenseCode kInvalidOpcode{0x05, 0x20, 0x00};
constexpr SenseCode kInvalidFieldInCdb{0x05, 0x24, 0x00};
constexpr SenseCode kInvalidFieldInList{0x05, 0x26, 0x00};
constexpr SenseCode kListLengthError{0x05, 0x1A, 0x00};
constexpr SenseCode kLbaOutOfRange{0x05, 0x21, 0x00};
constexpr SenseCode kInvalidWriteAddress{0x05, 0x21, 0x02};
constexpr SenseCode kSequenceError{0x05, 0x2C, 0x00};
constexpr SenseCode kRemovalPrevented{0x05, 0x53, 0x02};
constexpr SenseCode kLossOfStreaming{0x03, 0x0C, 0x09};

constexpr int kPage05 = 0x05;

CommandResult Check(SenseCode sense) {
  CommandResult r;
  r.checkCondition = true;
  r.sense = sense;
  return r;
}

bool AllZero(const uint8_t* p, size_t n) {
  return std::all_of(p, p + n, [](uint8_t b) { return b == 0; });
}

CommandResult DataIn(std::vector<uint8_t> bytes, uint32_t allocation) {
  CommandResult r;
  if (bytes.size() > allocation) bytes.resize(allocation);
  r.dataIn = std::move(bytes);
  return r;
}

uint32_t Be16(const uint8_t* p) { return static_cast<uint32_t>(p[0] << 8 | p[1]); }
uint32_t Be24(const uint8_t* p) { return static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]); }
uint32_t Be32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | p[3];
}
void PutBe16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}
void PutBe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}
void PutPadded(uint8_t* p, const std::string& s, size_t width) {
  for (size_t i = 0; i < width; ++i) p[i] = i < s.size() ? static_cast<uint8_t>(s[i]) : ' ';
}
void PutMsf(uint8_t* p, Msf msf) {
  p[0] = static_cast<uint8_t>(msf.minute);
  p[1] = static_cast<uint8_t>(msf.second);
  p[2] = static_cast<uint8_t>(msf.frame);
}

bool NeedsMedium(uint8_t opcode) {
  switch (opcode) {
    case 0x00:
    case 0x01:
    case 0x2A:
    case 0x35:
    case 0x51:
    case 0x52:
    case 0x54:
    case 0x5D:
    case 0xED:
    case 0xEE:
      return true;
    default:
      return false;
  }
}

std::string DiscName(DiscState d) {
  switch (d) {
    case DiscState::None:
      return "none";
    case DiscState::Blank:
      return "blank";
    case DiscState::Appendable:
      return "appendable";
    case DiscState::Complete:
      return "complete";
  }
  return "?";
}

std::vector<uint8_t> DefaultPage05(int length) {
  std::vector<uint8_t> page(2 + length, 0);
  page[0] = kPage05 | 0x80;  // PS: the page can be saved
  page[1] = static_cast<uint8_t>(length);
  page[2] = 0x02;  // session at once
  page[4] = 0x08;  // mode 1, 2048 bytes
  page[15] = 150;  // audio pause length
  return page;
}

}  // namespace

Transfer TransferOf(uint8_t opcode) {
  switch (opcode) {
    case 0x12:  // INQUIRY
    case 0x51:  // READ DISC INFORMATION
    case 0x52:  // READ TRACK INFORMATION
    case 0x5A:  // MODE SENSE(10)
    case 0xEE:  // vendor: gap lengths
      return Transfer::In;
    case 0x15:  // MODE SELECT(6)
    case 0x2A:  // WRITE(10)
    case 0x55:  // MODE SELECT(10)
    case 0x5D:  // SEND CUE SHEET
    case 0xED:  // vendor: track table
      return Transfer::Out;
    default:
      return Transfer::None;
  }
}

EmulatedDrive::EmulatedDrive(DeviceConfig config, std::string outputDir)
    : config_(std::move(config)),
      outputDir_(std::move(outputDir)),
      disc_(config_.disc),
      page05_(DefaultPage05(config_.page05Length)),
      timing_(config_.speed, config_.driveBufferKb * 1024 / kAudioSectorBytes) {}

int EmulatedDrive::LeadInLength() const {
  if (config_.gapLeadIn >= 0) return config_.gapLeadIn;
  // A lead-in start outside the lead-in area (a faulty disc, or a minute above 99) leaves no
  // lead-in to write rather than a negative one.
  int frames = MsfToFrames(config_.leadInStart);
  return frames >= kLeadInAreaStart && frames < kLeadInAreaEnd ? kLeadInAreaEnd - frames : 0;
}

CommandResult EmulatedDrive::Execute(const uint8_t* cdb, int cdbLength, const uint8_t* data,
                                     uint32_t dataLength, int64_t now) {
  reportChanged_ = false;
  CommandResult r;
  uint8_t opcode = cdb[0];
  int groupLength = opcode < 0x20 ? 6 : opcode < 0x60 ? 10 : opcode >= 0xA0 && opcode < 0xC0 ? 12 : 10;
  auto fault = std::find_if(config_.commandFaults.begin(), config_.commandFaults.end(),
                            [&](const CommandFault& f) { return f.opcode == opcode; });
  if (cdbLength < groupLength) {
    r = Check(kInvalidFieldInCdb);
  } else if (fault != config_.commandFaults.end()) {
    r = Check(fault->sense);
    if (fault->once) config_.commandFaults.erase(fault);
  } else if (unitAttention_ && opcode != 0x12) {
    unitAttention_ = false;
    r = Check(kMediumChanged);
  } else if (NeedsMedium(opcode) && !MediumPresent()) {
    r = Check(trayOpen_ ? kNoMediumTrayOpen : kNoMedium);
  } else {
    r = Dispatch(cdb, data, dataLength, now);
  }
  // The drive sends what the allocation length allows; a host buffer shorter than that is
  // overrun, which the adapter reports instead of dropping the rest unseen.
  if (TransferOf(opcode) == Transfer::In && r.dataIn.size() > dataLength) r.shortData = true;
  if (r.completeAt < now) r.completeAt = now;
  r.reportChanged = reportChanged_;
  return r;
}

CommandResult EmulatedDrive::Dispatch(Cdb cdb, const uint8_t* data, uint32_t length, int64_t now) {
  switch (cdb[0]) {
    case 0x00:  // TEST UNIT READY
    case 0x01:  // REZERO UNIT
    case 0x54:  // SEND OPC INFORMATION
      return {};
    case 0x12:
      return Inquiry(cdb);
    case 0x15:
      return ModeSelect6(cdb, data, length);
    case 0x1B:
      return StartStop(cdb);
    case 0x1E:
      preventRemoval_ = (cdb[4] & 0x01) != 0;
      return {};
    case 0x2A:
      return Write(cdb, data, length, now);
    case 0x35:
      return SyncCache(now);
    case 0x51:
      return ReadDiscInfo(cdb);
    case 0x52:
      return ReadTrackInfo(cdb);
    case 0x55:
      return ModeSelect10(cdb, data, length);
    case 0x5A:
      return ModeSense(cdb);
    case 0x5D:
      return SendCueSheet(cdb, data, length);
    case 0xBB:
      return SetSpeed(cdb);
    case 0xED:
      return config_.vendorCommands ? SendTrackTable(cdb, data, length) : Check(kInvalidOpcode);
    case 0xEE:
      return config_.vendorCommands ? ReadGapLengths(cdb) : Check(kInvalidOpcode);
    default:
      return Check(kInvalidOpcode);
  }
}

CommandResult EmulatedDrive::Inquiry(Cdb cdb) {
  if (cdb[1] & 0x01) return Check(kInvalidFieldInCdb);  // no vital product data pages
  std::vector<uint8_t> d(96, 0);
  d[0] = static_cast<uint8_t>(config_.type);
  d[1] = 0x80;  // removable medium
  d[2] = 0x02;
  d[3] = 0x02;  // response data format
  d[4] = static_cast<uint8_t>(d.size() - 5);
  PutPadded(&d[8], config_.vendor, 8);
  PutPadded(&d[16], config_.product, 16);
  PutPadded(&d[32], config_.revision, 4);
  PutPadded(&d[36], config_.vendorSpecific, 8);
  return DataIn(std::move(d), cdb[4]);
}

CommandResult EmulatedDrive::StartStop(Cdb cdb) {
  bool loadEject = (cdb[4] & 0x02) != 0, start = (cdb[4] & 0x01) != 0;
  if (!loadEject) return {};
  if (!start) {
    if (preventRemoval_) return Check(kRemovalPrevented);
    if (mode_ != Mode::Idle && written_) EjectOpenSession();
    trayOpen_ = true;
    return {};
  }
  if (trayOpen_ && disc_ != DiscState::None && config_.unitAttention) unitAttention_ = true;
  trayOpen_ = false;
  return {};
}

void EmulatedDrive::EjectOpenSession() {
  // Without SYNCHRONIZE CACHE no lead-in or table of contents was completed: what was burnt
  // cannot be read, yet the disc is no longer blank.
  Note("finding: disc ejected with the session open" +
       std::string(testWrite_ ? " (test write, nothing burnt)" : "; what was written is unreadable"));
  image_.Abandon();
  mode_ = Mode::Idle;
  written_ = false;
  raw_.reset();
  if (!testWrite_) disc_ = DiscState::Appendable;
}

CommandResult EmulatedDrive::ReadDiscInfo(Cdb cdb) {
  std::vector<uint8_t> d(34, 0);
  PutBe16(&d[0], static_cast<uint32_t>(d.size() - 2));
  d[3] = 1;  // first track on the disc
  d[4] = 1;  // sessions
  d[5] = 1;
  d[6] = static_cast<uint8_t>(layout_.tracks.empty() ? 1 : layout_.tracks.back().number);
  d[7] = 0x20;  // unrestricted use
  switch (disc_) {
    case DiscState::Blank:
      d[2] = 0x00;
      break;
    case DiscState::Appendable:
      d[2] = 0x01;
      break;  // last session empty, disc incomplete
    default:
      d[2] = 0x0E;
      break;  // last session complete, disc complete
  }
  if (disc_ == DiscState::Complete) {
    std::fill(d.begin() + 16, d.begin() + 24, 0xFF);
  } else {
    PutMsf(&d[17], config_.leadInStart);
    PutMsf(&d[21], config_.lastLeadOut);
  }
  return DataIn(std::move(d), Be16(&cdb[7]));
}

CommandResult EmulatedDrive::ReadTrackInfo(Cdb cdb) {
  if ((cdb[1] & 0x03) != 0x01 || Be32(&cdb[2]) != 0xFF || disc_ != DiscState::Blank)
    return Check(kInvalidFieldInCdb);  // only the invisible track of a blank disc is known
  std::vector<uint8_t> d(28, 0);
  PutBe16(&d[0], static_cast<uint32_t>(d.size() - 2));
  d[2] = 1;
  d[3] = 1;
  d[6] = 0x4F;  // blank, data mode unknown
  d[7] = 0x01;  // next writable address valid
  uint32_t free = static_cast<uint32_t>(MsfToFrames(config_.lastLeadOut) - 150);
  PutBe32(&d[16], free);
  PutBe32(&d[24], free);
  return DataIn(std::move(d), Be16(&cdb[7]));
}

CommandResult EmulatedDrive::ModeSense(Cdb cdb) {
  int page = cdb[2] & 0x3F, control = cdb[2] >> 6;
  if (page != kPage05 && page != 0x3F) return Check(kInvalidFieldInCdb);
  std::vector<uint8_t> p = control == 2 ? DefaultPage05(config_.page05Length) : page05_;
  if (control == 1) std::fill(p.begin() + 2, p.end(), 0xFF);  // every field may be changed
  std::vector<uint8_t> d(8, 0);
  PutBe16(&d[0], static_cast<uint32_t>(6 + p.size()));
  d.insert(d.end(), p.begin(), p.end());
  return DataIn(std::move(d), Be16(&cdb[7]));
}

CommandResult EmulatedDrive::ModeSelect10(Cdb cdb, const uint8_t* data, uint32_t length) {
  uint32_t listLength = Be16(&cdb[7]);
  if (!(cdb[1] & 0x10)) return Check(kInvalidFieldInCdb);  // page format required
  if (listLength > length || listLength < 8) return Check(kListLengthError);
  // Mode data length, medium type, device-specific byte and bytes 4-5 are reserved when sent.
  if (!AllZero(data, 6))
    return Finding(kInvalidFieldInList, "MODE SELECT(10) header with reserved bytes set");
  uint32_t descriptors = Be16(&data[6]);
  if (8 + descriptors + 2 > listLength) return Check(kListLengthError);
  const uint8_t* p = data + 8 + descriptors;
  uint32_t pageBytes = 2u + p[1];
  if (8 + descriptors + pageBytes > listLength) return Check(kListLengthError);
  if ((p[0] & 0x3F) != kPage05) return Finding(kInvalidFieldInList, "MODE SELECT of a page other than 05h");
  if (p[0] & 0x80) return Finding(kInvalidFieldInList, "MODE SELECT with the PS bit set");
  if (p[1] != config_.page05Length) return Finding(kInvalidFieldInList, "page 05h with a wrong page length");
  int writeType = p[2] & 0x0F, blockType = p[4] & 0x0F;
  if (!config_.writeTypes.count(writeType))
    return Check(kInvalidFieldInList);  // a drive that lacks the write type, not a host fault
  if (!config_.blockTypes.count(blockType) || (writeType == 3 && (blockType < 1 || blockType > 3)))
    return Check(kInvalidFieldInList);
  if (p[8] != 0x00 && p[8] != 0x10 && p[8] != 0x20)
    return Finding(kInvalidFieldInList, "page 05h with session format " + std::to_string(p[8]));
  if (written_) return Finding(kSequenceError, "MODE SELECT of page 05h in the middle of a session");
  // The layout was accepted for the write type, test flag and block type in force when it came.
  bool sameWrite = (p[2] & 0x1F) == (page05_[2] & 0x1F) && (p[4] & 0x0F) == (page05_[4] & 0x0F);
  if (mode_ != Mode::Idle && !sameWrite)
    return Finding(kSequenceError,
                   "page 05h changes the write type, test write or block type after the layout");
  page05_.assign(p, p + pageBytes);
  page05_[0] |= 0x80;
  return {};
}

CommandResult EmulatedDrive::ModeSelect6(Cdb cdb, const uint8_t* data, uint32_t length) {
  uint32_t listLength = cdb[4];
  if (listLength > length || listLength < 4) return Check(kListLengthError);
  if (!AllZero(data, 3)) return Finding(kInvalidFieldInList, "MODE SELECT(6) header with reserved bytes set");
  if (data[3] == 0) return {};
  if (data[3] != 8 || listLength < 12) return Check(kListLengthError);
  // Density code, block count and the reserved byte: a CD recorder sets only the block length.
  if (!AllZero(data + 4, 5))
    return Finding(kInvalidFieldInList, "MODE SELECT(6) block descriptor with more than a block length");
  int block = static_cast<int>(Be24(&data[9]));
  if (block != 2048 && block != 2352) return Check(kInvalidFieldInList);
  blockLength_ = block;
  return {};
}

CommandResult EmulatedDrive::SetSpeed(Cdb cdb) {
  uint32_t kilobytes = Be16(&cdb[4]);
  int wanted = kilobytes == 0xFFFF ? 52 : std::max<int>(1, static_cast<int>(kilobytes / 176));
  timing_.SetSpeed(config_.speed == 0 ? 0 : std::min(wanted, config_.speed));
  return {};
}

std::optional<CommandResult> EmulatedDrive::RefuseSecondSession(const char* what) {
  if (disc_ == DiscState::Complete) return Finding(kSequenceError, std::string(what) + " on a closed disc");
  if (disc_ == DiscState::Appendable)
    return Finding(kSequenceError,
                   std::string(what) + " for a second session, which this drive does not write");
  return std::nullopt;
}

CommandResult EmulatedDrive::Finding(SenseCode sense, const std::string& what) {
  Note("finding: " + what);
  return Check(sense);
}

void EmulatedDrive::StartSession(Mode mode) {
  image_.Abandon();
  mode_ = mode;
  testWrite_ = (page05_[2] & 0x10) != 0;
  written_ = false;
  streamingLost_ = false;
  timing_.Reset();
  static const char* names[] = {"idle", "session at once", "raw", "vendor track table"};
  Note(std::string("session: ") + names[static_cast<int>(mode)] + (testWrite_ ? ", test write" : ""));
}

CommandResult EmulatedDrive::SendCueSheet(Cdb cdb, const uint8_t* data, uint32_t length) {
  if (auto refused = RefuseSecondSession("SEND CUE SHEET")) return *refused;
  if (WriteType() != 2)
    return Finding(kSequenceError,
                   "SEND CUE SHEET while page 05h asks for write type " + std::to_string(WriteType()));
  if (written_) return Finding(kSequenceError, "SEND CUE SHEET after the session has begun");
  if (!AllZero(cdb + 1, 5)) return Finding(kInvalidFieldInCdb, "SEND CUE SHEET with reserved CDB bytes set");
  uint32_t sheetLength = Be24(&cdb[6]);
  if (sheetLength > length) return Check(kListLengthError);
  CueSheetResult cue = CheckCueSheet(std::vector<uint8_t>(data, data + sheetLength), config_.lastLeadOut);
  if (!cue.error.empty()) return Finding(kInvalidFieldInList, "cue sheet refused: " + cue.error);
  StartSession(Mode::Sao);
  for (const std::string& note : cue.notes) Note("note: " + note);
  layout_ = cue.layout;
  nextLba_ = layout_.tracks.front().index0Lba;
  endLba_ = layout_.leadOutLba;
  return {};
}

CommandResult EmulatedDrive::SendTrackTable(Cdb cdb, const uint8_t* data, uint32_t length) {
  if (auto refused = RefuseSecondSession("track table")) return *refused;
  uint32_t tableLength = Be16(&cdb[7]);
  if (tableLength > length) return Check(kListLengthError);
  if (tableLength == 0 || tableLength % 20 != 0 || tableLength / 20 > 99)
    return Finding(kInvalidFieldInList, "track table of " + std::to_string(tableLength) + " bytes");
  DiscLayout layout;
  for (uint32_t i = 0; i < tableLength / 20; ++i) {
    const uint8_t* row = data + 20 * i;
    int start = static_cast<int>(Be32(&row[12])), end = static_cast<int>(Be32(&row[16]));
    int expected = i == 0 ? 0 : layout.leadOutLba;
    if (row[1] != 0x14 || start != expected || end < start)
      return Finding(kInvalidFieldInList, "track table row " + std::to_string(i + 1) + " is not contiguous");
    int track = static_cast<int>(i) + 1;
    layout.tracks.push_back({track, i == 0 ? -150 : start, start});
    layout.leadOutLba = end + 1;
  }
  if (layout.leadOutLba + 150 > MsfToFrames(config_.lastLeadOut))
    return Finding(kInvalidFieldInList, "track table runs beyond the disc's last lead-out");
  StartSession(Mode::Vendor);
  layout_ = layout;
  nextLba_ = 0;
  programStart_ = LeadInLength() + 150;
  programEnd_ = programStart_ + layout.leadOutLba;
  endLba_ = programEnd_ + config_.gapLeadOut;
  return {};
}

CommandResult EmulatedDrive::ReadGapLengths(Cdb cdb) {
  std::vector<uint8_t> d(4, 0);
  PutBe16(&d[0], static_cast<uint32_t>(LeadInLength()));
  PutBe16(&d[2], static_cast<uint32_t>(config_.gapLeadOut));
  return DataIn(std::move(d), cdb[8]);
}

void EmulatedDrive::BurnSector(const uint8_t* sector, const SubchannelFrame* sub) {
  if (testWrite_) return;
  if (!image_.Open()) {
    std::string error = image_.Begin(outputDir_, config_.image, sub != nullptr);
    if (!error.empty()) {
      Note("error: " + error);
      testWrite_ = true;  // nothing more can be burnt; keep checking
      return;
    }
  }
  image_.Append(sector, sub);
}

CommandResult EmulatedDrive::Write(Cdb cdb, const uint8_t* data, uint32_t length, int64_t now) {
  int lba = static_cast<int>(Be32(&cdb[2]));
  int count = static_cast<int>(Be16(&cdb[7]));
  // Write protection and relative addressing (byte 1) and byte 6 have no use on a CD recorder: a
  // host that sets them has put some field in the wrong place.
  if ((cdb[1] & 0xE1) != 0 || cdb[6] != 0)
    return Finding(kInvalidFieldInCdb, "WRITE(10) with reserved bits set");
  if (count == 0) return {};
  if (auto refused = RefuseSecondSession("WRITE")) return *refused;
  if (mode_ == Mode::Idle) {
    if (WriteType() != 3) return Finding(kSequenceError, "WRITE before the cue sheet");
    StartSession(Mode::Raw);
    raw_.emplace(config_.pqCrcInverted);
    nextLba_ = -150 - LeadInLength();
    endLba_ = MsfToFrames(config_.lastLeadOut) - 150 + kLeadOutSectors;
  }
  if (streamingLost_) return Check(kLossOfStreaming);
  int sectorBytes = mode_ != Mode::Raw ? kAudioSectorBytes : kAudioSectorBytes + (BlockType() == 1 ? 16 : 96);
  if (length < static_cast<uint32_t>(count) * static_cast<uint32_t>(sectorBytes)) {
    CommandResult r;
    r.shortData = true;
    return r;
  }
  int at = mode_ == Mode::Vendor ? nextLba_ : lba;  // the vendor driver writes sequentially
  if (at != nextLba_)
    return Finding(kInvalidWriteAddress, "WRITE at LBA " + std::to_string(lba) + " where LBA " +
                                             std::to_string(nextLba_) + " was due");
  if (at + count > endLba_)
    return Finding(kLbaOutOfRange, "WRITE of LBA " + std::to_string(at) + "-" +
                                       std::to_string(at + count - 1) +
                                       " runs beyond the end of the session at " + std::to_string(endLba_));
  for (const WriteErrorFault& f : config_.writeErrors)
    if (f.lba >= at && f.lba < at + count) return Check(f.sense);
  for (const StallFault& f : config_.stalls) {
    if (f.lba >= at && f.lba < at + count) {
      CommandResult r;
      r.stalled = true;
      r.stallMs = f.ms;
      return r;
    }
  }
  std::optional<RawWrite> rawWrite;
  if (mode_ == Mode::Raw) {
    rawWrite.emplace(RawWrite{*raw_, {}, {}});
    CommandResult refused = CheckRaw(at, count, data, sectorBytes, *rawWrite);
    if (refused.checkCondition) return refused;
  }
  WriteTiming::Accepted accepted = timing_.Accept(now, count);
  if (written_ && accepted.dryFor > 0) {
    Note("underrun: the buffer ran dry " + std::to_string(accepted.dryFor / 1000) +
         " ms before the WRITE at " + std::to_string(at));
    if (config_.underrunFails) {
      streamingLost_ = true;  // the refused WRITE burns nothing, and neither does any later one
      return Check(kLossOfStreaming);
    }
  }
  if (rawWrite) {
    *raw_ = rawWrite->check;
    for (int i = 0; i < count; ++i)
      if (rawWrite->program[i]) BurnSector(data + static_cast<size_t>(i) * sectorBytes, &rawWrite->frames[i]);
  } else {
    for (int i = 0; i < count; ++i) {
      int position = at + i;
      bool program = mode_ == Mode::Sao ? position >= 0 : position >= programStart_ && position < programEnd_;
      if (program) BurnSector(data + static_cast<size_t>(i) * kAudioSectorBytes, nullptr);
    }
  }
  written_ = true;
  nextLba_ = at + count;
  CommandResult r;
  r.completeAt = accepted.completeAt;
  return r;
}

CommandResult EmulatedDrive::CheckRaw(int lba, int count, const uint8_t* data, int sectorBytes,
                                      RawWrite& out) {
  // The whole WRITE is checked on a copy before any of it is taken, so that a refused WRITE
  // changes nothing.
  out.frames.resize(count);
  out.program.resize(count);
  for (int i = 0; i < count; ++i) {
    const uint8_t* sub = data + static_cast<size_t>(i) * sectorBytes + kAudioSectorBytes;
    out.frames[i] = sectorBytes == kAudioSectorBytes + 16 ? DecodePq16(sub) : DecodePw96(sub);
    std::string error = out.check.Next(lba + i, out.frames[i], sectorBytes != kAudioSectorBytes + 16);
    if (!error.empty()) return Finding(kInvalidFieldInList, "subchannel refused: " + error);
    out.program[i] = out.check.InProgramArea() && lba + i >= 0;
  }
  return {};
}

CommandResult EmulatedDrive::SyncCache(int64_t now) {
  CommandResult r;
  r.completeAt = timing_.DrainedAt(now);
  if (mode_ == Mode::Idle) return r;
  if (!written_) {
    // The layout was sent but nothing written: no lead-in was burnt, so there is nothing to close.
    mode_ = Mode::Idle;
    raw_.reset();
    Note("session: closed with nothing written, the disc stays " + DiscName(disc_));
    return r;
  }
  DiscLayout layout = layout_;
  std::string unwritten;  // why the program area the layout announced is not all on the disc
  if (mode_ == Mode::Sao) {
    r.completeAt += timing_.Duration(kLeadOutSectors);  // the drive writes the lead-out itself
    if (nextLba_ < endLba_)
      unwritten = "session closed at LBA " + std::to_string(nextLba_) + ", before the lead-out at " +
                  std::to_string(endLba_);
  } else if (mode_ == Mode::Raw) {
    RawSessionCheck::Closing closing = raw_->Close();
    unwritten = closing.unwritten;
    for (const std::string& f : closing.findings) Note("finding: " + f);
    layout = raw_->Layout();
    layout_ = layout;
  } else if (nextLba_ < programEnd_) {
    unwritten = "session closed after " + std::to_string(nextLba_) + " of " + std::to_string(endLba_) +
                " sectors, before the track table's last track was written";
  } else if (nextLba_ < endLba_) {
    Note("finding: lead-out of " + std::to_string(nextLba_ - programEnd_) + " sectors (" +
         std::to_string(endLba_ - programEnd_) + " announced)");
  }
  if (!unwritten.empty()) {
    // The lead-in already promises the whole layout: the disc is closed as it stands, and the
    // host learns that it is not the disc it announced.
    Note("finding: " + unwritten);
    CommandResult refused = Check(kSequenceError);
    refused.completeAt = r.completeAt;
    r = refused;
  }
  mode_ = Mode::Idle;
  written_ = false;
  raw_.reset();
  if (testWrite_) {
    Note("closed: test write, nothing burnt, the disc stays blank");
    return r;
  }
  disc_ = (page05_[3] >> 6) == 3 ? DiscState::Appendable : DiscState::Complete;
  std::string line =
      "closed: disc " + DiscName(disc_) + ", " + std::to_string(layout.tracks.size()) + " tracks";
  for (const TrackLayout& t : layout.tracks)
    line += ", " + std::to_string(t.number) + "@" + std::to_string(t.index1Lba);
  line += ", lead-out@" + std::to_string(layout.leadOutLba);
  Note(line);
  if (image_.Open()) {
    int sectors = image_.Sectors();
    std::string error = image_.Finish(layout);
    Note(error.empty() ? "image: " + config_.image + ".bin, " + std::to_string(sectors) + " sectors"
                       : "error: " + error);
  }
  return r;
}

std::string EmulatedDrive::ReportText() const {
  std::string text = "device: " + std::to_string(config_.adapter) + ":" + std::to_string(config_.target) +
                     " " + config_.vendor + " " + config_.product + " " + config_.revision + "\n";
  text += "disc: " + DiscName(disc_) + "\n";
  for (const std::string& line : reportLines_) text += line + "\n";
  return text;
}

}  // namespace testbed
