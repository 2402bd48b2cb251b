#include "recorder/writer/CdRecorder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <vector>

#include "recorder/device/BigEndian.h"
#include "recorder/device/MmcCommands.h"
#include "recorder/device/MmcReplies.h"
#include "recorder/device/Messages.h"
#include "recorder/device/ShowTrace.h"
#include "recorder/audio/TrackList.h"

namespace writer {

namespace messages = device::messages;

using device::Cdb;
using device::ShowTrace;
using namespace device;
namespace mmc = device::mmc;

namespace {

constexpr int kModeSenseLength = 208;
constexpr int kModeHeaderLength = 8;
constexpr int kTrackInfoLength = 28;
constexpr uint32_t kInvisibleTrack = 255;
constexpr int kKilobytesPerSpeedMultiple = 177;
constexpr uint16_t kFastest = 0xFFFF;
constexpr unsigned kRequestWaitMs = 10;

}  // namespace

CdRecorder::CdRecorder(ScsiDevice* device, audio::TrackList* trackList) : device(device), trackList(trackList) {}

CdRecorder::~CdRecorder() = default;

int CdRecorder::SetBlockSize(int length) {
  // Mode parameter header (4 bytes, block descriptor length 8) and one block descriptor.
  std::array<uint8_t, 12> parameters{};
  parameters[3] = 8;
  PutBe24(&parameters[9], static_cast<uint32_t>(length));
  const Cdb cdb = mmc::ModeSelect6(parameters.size());
  if (Run(cdb, device::Direction::Out, parameters.data(), static_cast<int>(parameters.size())) != 0) {
    ShowTrace(messages::kCannotSetBlockSize);
    return 1;
  }
  return 0;
}

int CdRecorder::SyncCache() {
  // The outcome shows in the request status the caller polls.
  const Cdb cdb = mmc::SynchronizeCache();
  RunAsync(cdb);
  return 0;
}

int CdRecorder::StartWrite(int32_t lba, const uint8_t* data, int count, int sectorSize) {
  const Cdb cdb = mmc::Write10(lba, static_cast<uint16_t>(count));
  const int result = RunAsync(cdb, device::Direction::Out, data, count * sectorSize);
  // A new request: its own failure is yet to be told.
  if (result == 0) writeFailureShown = false;
  return result;
}

int CdRecorder::WriteSectors(int& lba, const uint8_t* data, int count) {
  if (StartWrite(lba, data, count, kSectorSize) != 0) {
    ShowWriteFailure();
    return 1;
  }
  lba += count;
  return 0;
}

int CdRecorder::CheckTrackInfo() {
  std::array<uint8_t, kTrackInfoLength> reply{};
  const Cdb cdb = mmc::ReadTrackInformation(kInvisibleTrack, reply.size());
  const int result = Run(cdb, device::Direction::In, reply.data(), static_cast<int>(reply.size()));
  if (result != 0) ShowTrace(messages::kCannotGetTrackInfo);
  return result;
}

int CdRecorder::ReadDiscInfo() {
  std::array<uint8_t, kDiscInfoLength> reply{};
  const Cdb cdb = mmc::ReadDiscInformation(reply.size());
  if (Run(cdb, device::Direction::In, reply.data(), static_cast<int>(reply.size())) != 0) return 1;
  const DiscInfo info = ParseDiscInfo(reply);
  // A lead-in start that no disc can have says nothing sure about the disc.
  if (info.status != 0 || !LeadInStartPlausible(info.leadInStart)) return 1;
  leadInStart = info.leadInStart;
  leadInLength = LeadInSectors(leadInStart);
  leadOutLength = kLeadOutLength;
  return 0;
}

int CdRecorder::SetWriteParameters() {
  std::array<uint8_t, kWriteParametersSize> page{};
  if (ModeSense(kWriteParametersPage, page.data(), page.size()) != 0) {
    if (ReportsWriteParameterFailures()) ShowTrace(messages::kCannotGetWriteParameters);
    return 1;
  }
  page[0] &= 0x7F;  // PS is reserved in MODE SELECT
  EditWriteParameters(page.data());
  if (ModeSelect(page.data()) != 0) {
    if (ReportsWriteParameterFailures()) ShowTrace(messages::kCannotSetWriteParameters);
    return 1;
  }
  return 0;
}

int CdRecorder::ModeSelect(const uint8_t* page) {
  const int pageLength = page[1] + 2;
  std::vector<uint8_t> parameters(kModeHeaderLength + pageLength, 0);
  std::memcpy(parameters.data() + kModeHeaderLength, page, pageLength);
  const Cdb cdb = mmc::ModeSelect10(static_cast<uint16_t>(parameters.size()));
  const int result =
      Run(cdb, device::Direction::Out, parameters.data(), static_cast<int>(parameters.size()));
  return result != 0 ? 1 : 0;
}

int CdRecorder::ModeSense(int pageCode, uint8_t* buffer, int size) {
  std::fill_n(buffer, size, 0);
  std::array<uint8_t, kModeSenseLength> reply{};
  const Cdb cdb = mmc::ModeSense10(static_cast<uint8_t>(pageCode), reply.size());
  if (Run(cdb, device::Direction::In, reply.data(), static_cast<int>(reply.size())) != 0) return 1;
  const ModePageLocation page = LocateModePage(reply, static_cast<size_t>(size));
  switch (page.status) {
    case ModePageStatus::NoPage:
      ShowTrace(messages::kNoModePage);
      return 1;
    case ModePageStatus::TooLarge:
      ShowTrace(messages::kModePageTooLarge);
      return 2;
    case ModePageStatus::Found:
      break;
  }
  std::memcpy(buffer, reply.data() + page.offset, page.length);
  return 0;
}

int CdRecorder::Rezero() {
  const Cdb cdb = mmc::RezeroUnit();
  return Run(cdb) != 0 ? 1 : 0;
}

int CdRecorder::PreventRemoval(int prevent) {
  const Cdb cdb = mmc::PreventAllowMediumRemoval(prevent != 0);
  if (Run(cdb) != 0) {
    ShowTrace(messages::kCannotPreventAllow);
    return 1;
  }
  return 0;
}

int CdRecorder::TestUnitReady() {
  const Cdb cdb = mmc::TestUnitReady();
  return Run(cdb);
}

int CdRecorder::SetSpeed(int, int multiple) {
  // Multiples beyond what the 16-bit field holds ask for the fastest speed, as 0 does.
  uint16_t writeSpeed = kFastest;
  if (multiple > 0 && multiple <= kFastest / kKilobytesPerSpeedMultiple) {
    writeSpeed = static_cast<uint16_t>(multiple * kKilobytesPerSpeedMultiple);
  }
  const Cdb cdb = mmc::SetCdSpeed(kFastest, writeSpeed);
  if (Run(cdb) != 0) {
    ShowTrace(messages::kCannotSetSpeed);
    return 1;
  }
  return 0;
}

int CdRecorder::LoadUnload(int load) {
  const Cdb cdb = mmc::StartStopUnit(load == 1);
  if (Run(cdb) != 0) {
    ShowTrace(messages::kCannotLoadUnload);
    return 1;
  }
  return 0;
}

int CdRecorder::PerformOpc() {
  const Cdb cdb = mmc::SendOpcInformation();
  return Run(cdb) != 0 ? 1 : 0;
}

int CdRecorder::SendCueSheet() {
  const int length = trackList->BuildCueSheet();
  const Cdb cdb = mmc::SendCueSheet(static_cast<uint32_t>(length));
  const int result = Run(cdb, Direction::Out, trackList->cueSheet, length);
  if (result != 0) ShowTrace(messages::kCannotSendCueSheet);
  return result;
}

int CdRecorder::Run(const Cdb& cdb, Direction direction, const void* data, int length) {
  return Issue(cdb, direction, data, length, false);
}

int CdRecorder::RunAsync(const Cdb& cdb, Direction direction, const void* data, int length) {
  return Issue(cdb, direction, data, length, true);
}

int CdRecorder::Issue(const Cdb& cdb, Direction direction, const void* data, int length, bool async) {
  // ASPI takes one buffer for both directions; an incoming one is written by the drive.
  const void* out = direction == Direction::Out ? data : nullptr;
  void* in = direction == Direction::In ? const_cast<void*>(data) : nullptr;
  const int outLength = out ? length : 0;
  const int inLength = in ? length : 0;
  if (async) return device->ExecuteAsync(cdb.data(), cdb.length, out, outLength, in, inLength);
  return device->Execute(cdb.data(), cdb.length, out, outLength, in, inLength);
}

int CdRecorder::AwaitRequest() {
  int status = device->GetSrbStatus();
  while (status == 0) {
    device->AwaitRequestEnd(kRequestWaitMs);
    status = device->GetSrbStatus();
  }
  return status;
}

void CdRecorder::ShowWriteFailure() {
  if (writeFailureShown) return;
  writeFailureShown = true;
  ShowTrace(messages::kWriteFailed);
}

namespace {

std::unique_ptr<uint8_t[]> Allocate(size_t bytes) {
  return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[bytes]);
}

}  // namespace

bool CdRecorder::AllocateBuffers() {
  FreeBuffers();
  const size_t slot = static_cast<size_t>(SlotBytes());
  ring = Allocate(slot * kRingSlots);
  zeroBuffer = Allocate(static_cast<size_t>(sectorsPerWrite) * kSectorSize);
  if (!ring || !zeroBuffer) {
    FreeBuffers();
    ShowTrace(messages::kNoMoreMemory);
    return false;
  }
  std::memset(zeroBuffer.get(), 0, static_cast<size_t>(sectorsPerWrite) * kSectorSize);
  return true;
}

void CdRecorder::FreeBuffers() {
  ring.reset();
  zeroBuffer.reset();
}

void CdRecorder::StartSession() {
  readIndex = 0;
  writeIndex = 0;
  currentLba = 0;
  layoutSent = false;
  writeFailureShown = false;
  trackList->cursor = 0;
  trackList->OpenTrack(0);
}

int CdRecorder::FillSlot() {
  if (RingFull()) return 1;
  const int got = trackList->Read(ring.get() + static_cast<size_t>(writeIndex) * SlotBytes(), SlotBytes());
  slotLengths[writeIndex] = got;
  if (got <= 0) return 1;
  writeIndex = (writeIndex + 1) & (kRingSlots - 1);
  return 0;
}

const uint8_t* CdRecorder::TakeSlot(int& length) {
  length = 0;
  if (RingEmpty()) return nullptr;
  length = slotLengths[readIndex];
  // The WRITE reads the slot in place. The ring always keeps the slot before readIndex empty, so
  // FillSlot cannot reach this one until the next TakeSlot, which waits for the WRITE to end.
  const uint8_t* slot = ring.get() + static_cast<size_t>(readIndex) * SlotBytes();
  readIndex = (readIndex + 1) & (kRingSlots - 1);
  return slot;
}

int CdRecorder::Prepare() {
  sectorsPerWrite = 32768 / kSectorSize;
  bufferSectorSize = kSectorSize;
  if (!AllocateBuffers()) return 1;
  StartSession();
  return 0;
}

int CdRecorder::WriteLeadIn() {
  if (CheckTrackInfo() != 0 || SetWriteParameters() != 0 || SendCueSheet() != 0) return 1;
  layoutSent = true;
  currentLba = -150;
  PerformOpc();
  // Track 1's two-second pause, LBA -150 to -1.
  return WriteSilence(currentLba, 150);
}

int CdRecorder::WriteSilence(int& lba, int count) {
  while (count > 0) {
    const int n = count < sectorsPerWrite ? count : sectorsPerWrite;
    if (WriteSectors(lba, zeroBuffer.get(), n) != 0) {
      ShowWriteFailure();
      return 1;
    }
    if (AwaitRequest() != 1) {
      ShowWriteFailure();
      return 1;
    }
    count -= n;
  }
  return 0;
}

int CdRecorder::Finish() {
  // A session stopped before its layout was sent has nothing to close: the disc stays blank.
  if (layoutSent) SyncCache();
  layoutSent = false;
  FreeBuffers();
  currentLba = 0;
  return 0;
}

int CdRecorder::Step(int& state, int& progress, int& phase, int& stopFlag, int& currentTrack) {
  // Once the session is being closed a standing stop request has nothing more to break off.
  if (stopFlag && state != kClose && state != kClosing && state != kDone) {
    state = kClose;
    return 0;
  }
  switch (state) {
    case kPrepare:
      phase = kInitialising;
      state = Prepare() != 0 ? kDone : kFillRing;
      if (state == kDone) FreeBuffers();
      break;
    case kFillRing:
      if (RingFull() || FillSlot() != 0) state = kLeadIn;
      break;
    case kLeadIn:
      phase = kWritingLeadIn;
      if (WriteLeadIn() != 0) {
        FreeBuffers();
        state = kDone;
        break;
      }
      state = kData;
      phase = kWritingTrack;
      break;
    case kData:
      WriteNextSlot(state, progress, currentTrack);
      break;
    case kClose:
      // The WRITE in flight keeps its buffer and the request block until it ends.
      if (device->GetSrbStatus() == 0) break;
      phase = kFinalising;
      Finish();
      state = kClosing;
      break;
    case kClosing:
      if (device->GetSrbStatus() == 0) break;
      state = kDone;
      stopFlag = 1;
      break;
    case kDone:
      break;
    default:
      state = kClose;
      break;
  }
  return 0;
}

// While a WRITE runs, decode ahead; once it has ended, start the next one.
void CdRecorder::WriteNextSlot(int& state, int& progress, int& currentTrack) {
  const int status = device->GetSrbStatus();
  if (status == 0) {
    // With the ring full there is nothing to do but wait: sleep until the request ends, leaving
    // the processor to the thread that completes it. A spin here takes that thread's time on a
    // busy machine. The bound keeps Step short enough for a caller that also serves a window.
    if (FillSlot() != 0) device->AwaitRequestEnd(kRequestWaitMs);
    return;
  }
  if (status != 1) {
    ShowWriteFailure();
    state = kClose;
    return;
  }
  // An empty ring while the track list still has audio is no end of the disc: decode at once.
  if (RingEmpty() && FillSlot() != 0) {
    state = kClose;
    return;
  }
  int length = 0;
  const uint8_t* data = TakeSlot(length);
  // The decoder runs up to a whole ring ahead of the drive, so the track shown is the one that
  // holds the sectors being written, not the one being decoded.
  currentTrack = TrackAt(currentLba);
  if (WriteSectors(currentLba, data, length / kSectorSize) != 0) {
    ShowWriteFailure();
    state = kClose;
    return;
  }
  if (trackList->totalSeconds > 0) progress = currentLba * 1000 / 75 / trackList->totalSeconds;
}

int CdRecorder::TrackAt(int lba) const {
  int end = 0;
  for (int i = 0; i < trackList->count; ++i) {
    end += trackList->trackSeconds[i] * 75;
    if (lba < end) return i;
  }
  return trackList->count - 1;
}

}  // namespace writer
