// Driver "MMCRAW": raw writing. The drive writes exactly what it is sent, so the host sends every
// sector from the lead-in start to the end of the lead-out, each followed by its P and Q
// subchannel from the session's SubchannelPlan.
#pragma once

#include <memory>

#include "recorder/writer/CdRecorder.h"
#include "recorder/writer/SubchannelEncoder.h"
#include "recorder/writer/SubchannelPlan.h"

namespace writer {

class MmcRawRecorder : public CdRecorder {
 public:
  using CdRecorder::CdRecorder;

  // Raw data block type sent with the write parameters (MMC-3 Table 6.132): 1 for 16 bytes of
  // P-Q subchannel, 2 for packed and 3 for raw P-W subchannel after each 2352-byte sector.
  void SetDataBlockType(int type) { dataBlockType = type; }
  int DataBlockType() const { return dataBlockType; }
  int RawSectorSize() const { return rawSectorSize; }

  int Prepare() override;
  int WriteLeadIn() override;
  int WriteSectors(int& lba, const uint8_t* data, int count) override;
  int Finish() override;

 protected:
  void EditWriteParameters(uint8_t* page) override;
  void FreeBuffers() override;

 private:
  // Tries the data block types 1, 3 and 2 in turn and makes the matching encoder.
  bool ChooseDataBlockType();

  int dataBlockType = 1;
  SubchannelPlan plan;
  std::unique_ptr<uint8_t[]> encodeBuffer;
  std::unique_ptr<SubchannelEncoder> encoder;
  int rawSectorSize = kSectorSize + 16;
};

}  // namespace writer
