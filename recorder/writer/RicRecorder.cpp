#include "recorder/writer/RicRecorder.h"

#include <array>

#include "recorder/audio/TrackList.h"
#include "recorder/device/MmcCommands.h"
#include "recorder/device/MmcReplies.h"
#include "recorder/device/Messages.h"
#include "recorder/device/ShowTrace.h"

namespace writer {

namespace messages = device::messages;

using device::Cdb;
using device::ShowTrace;
using namespace device;
namespace mmc = device::mmc;

void RicRecorder::EditWriteParameters(uint8_t* page) {
  page[2] = static_cast<uint8_t>((page[2] & ~0x10) | TestWriteBit());
}

int RicRecorder::ReadDiscInfo() {
  std::array<uint8_t, kDiscInfoLength> reply{};
  const Cdb cdb = mmc::ReadDiscInformation(reply.size());
  if (Run(cdb, device::Direction::In, reply.data(), static_cast<int>(reply.size())) != 0) return 1;
  return ParseDiscInfo(reply).status != 0 ? 1 : 0;
}

int RicRecorder::WriteSectors(int& lba, const uint8_t* data, int count) {
  // The drive writes sequentially; the address field stays 0.
  if (StartWrite(0, data, count, kSectorSize) != 0) return 1;
  lba += count;
  return 0;
}

int RicRecorder::SendTrackTable() {
  const int length = trackList->BuildTrackTable();
  const Cdb cdb = mmc::SendTrackTable(static_cast<uint16_t>(length));
  if (Run(cdb, Direction::Out, trackList->trackTable, length) != 0) {
    ShowTrace(messages::kCannotWriteTrackTable);
    return 1;
  }
  return 0;
}

int RicRecorder::ReadGapLengths() {
  std::array<uint8_t, 4> reply{};
  const Cdb cdb = mmc::ReadGapLengths();
  if (Run(cdb, device::Direction::In, reply.data(), static_cast<int>(reply.size())) != 0) return 1;
  const GapLengths gaps = ParseGapLengths(reply);
  leadInLength = gaps.leadIn;
  leadOutLength = gaps.leadOut;
  return 0;
}


int RicRecorder::Prepare() {
  bufferSectorSize = kSectorSize;
  sectorsPerWrite = device->GetTransferLimit() / kSectorSize;
  if (sectorsPerWrite < 1) sectorsPerWrite = 1;
  if (!AllocateBuffers()) return 1;
  StartSession();
  if (SetWriteParameters() != 0 || ReadGapLengths() != 0) return 1;
  // Some of these drives take the page only once the gaps are known; the block size follows it.
  SetWriteParameters();
  SetBlockSize(kSectorSize);
  return 0;
}

int RicRecorder::WriteLeadIn() {
  if (SendTrackTable() != 0) return 1;
  layoutSent = true;
  int lba = 0;
  if (WriteSilence(lba, leadInLength + 150) != 0) return CloseAfterFailure();
  return 0;
}

int RicRecorder::Finish() {
  int result = 0;
  if (layoutSent) {
    int lba = 0;
    if (WriteSilence(lba, leadOutLength) != 0) {
      result = CloseAfterFailure();
    } else {
      SyncCache();
    }
  }
  layoutSent = false;
  FreeBuffers();
  currentLba = 0;
  return result;
}

int RicRecorder::CloseAfterFailure() {
  SyncCache();
  AwaitRequest();
  layoutSent = false;
  return 1;
}

}  // namespace writer
