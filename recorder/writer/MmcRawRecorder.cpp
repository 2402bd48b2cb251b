#include "recorder/writer/MmcRawRecorder.h"

#include <cstring>
#include <new>

#include "recorder/audio/TrackList.h"
#include "recorder/device/Messages.h"
#include "recorder/device/MmcReplies.h"
#include "recorder/device/ShowTrace.h"
#include "recorder/writer/PqSubchannel.h"
#include "recorder/writer/PwSubchannel.h"

namespace writer {

namespace messages = device::messages;

void MmcRawRecorder::EditWriteParameters(uint8_t* page) {
  page[2] = static_cast<uint8_t>((page[2] & 0xE0) | TestWriteBit() | 0x03);  // raw
  page[3] = 0;
  page[4] = static_cast<uint8_t>(dataBlockType & 0x0F);
  page[8] = 0;  // CD-DA
}

bool MmcRawRecorder::ChooseDataBlockType() {
  for (int type : {1, 3, 2}) {
    SetDataBlockType(type);
    if (SetWriteParameters() != 0) continue;
    encoder.reset();
    if (type == 1) {
      encoder = std::make_unique<PqSubchannel>();
    } else {
      encoder = std::make_unique<PwSubchannel>();
    }
    return true;
  }
  // Without a word the user would only see the disc come out again.
  device::ShowTrace(messages::kCannotSetWriteParameters);
  return false;
}

int MmcRawRecorder::Prepare() {
  if (ReadDiscInfo() != 0 || !ChooseDataBlockType()) return 1;
  rawSectorSize = kSectorSize + encoder->GetSize();
  bufferSectorSize = kSectorSize;
  sectorsPerWrite = device->GetTransferLimit() / rawSectorSize;
  if (sectorsPerWrite < 1) sectorsPerWrite = 1;
  if (!AllocateBuffers()) return 1;
  encodeBuffer.reset(new (std::nothrow) uint8_t[static_cast<size_t>(sectorsPerWrite) * rawSectorSize]);
  if (!encodeBuffer) {
    FreeBuffers();
    device::ShowTrace(messages::kNoMoreMemory);
    return 1;
  }
  StartSession();
  const int length = trackList->BuildCueSheet();
  const auto kind = encoder->ComplementsCrc() ? SubchannelPlan::Encoder::Pw96 : SubchannelPlan::Encoder::Pq16;
  return plan.Build(kind, 0, trackList->cueSheet, length, leadInStart) != 0 ? 1 : 0;
}

int MmcRawRecorder::WriteLeadIn() {
  layoutSent = true;
  // The whole lead-in and track 1's pause; the data phase then starts at LBA 0.
  int lba = leadInStart.frames - device::kLeadInWrapFrames;
  return WriteSilence(lba, leadInLength + 150);
}

int MmcRawRecorder::WriteSectors(int& lba, const uint8_t* data, int count) {
  const int subchannelSize = encoder->GetSize();
  for (int i = 0; i < count; ++i) {
    uint8_t* sector = encodeBuffer.get() + static_cast<size_t>(i) * rawSectorSize;
    std::memcpy(sector, data + static_cast<size_t>(i) * kSectorSize, kSectorSize);
    encoder->Encode(plan.Next(lba + i));
    std::memcpy(sector + kSectorSize, encoder->GetBytes(), static_cast<size_t>(subchannelSize));
  }
  if (StartWrite(lba, encodeBuffer.get(), count, rawSectorSize) != 0) return 1;
  lba += count;
  return 0;
}

int MmcRawRecorder::Finish() {
  if (layoutSent) {
    WriteSilence(currentLba, leadOutLength);
    SyncCache();
  }
  layoutSent = false;
  FreeBuffers();
  currentLba = 0;
  return 0;
}

void MmcRawRecorder::FreeBuffers() {
  CdRecorder::FreeBuffers();
  encodeBuffer.reset();
}

}  // namespace writer
