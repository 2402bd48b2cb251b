// Driver "MMCRAW": raw writing, the host supplies lead-in, pre-gap, audio and lead-out sectors
// together with their subchannel.
#pragma once

#include "recorder/writer/CdRecorder.h"

namespace writer {

class MmcRawRecorder : public CdRecorder {
 public:
  using CdRecorder::CdRecorder;

  // Raw data block type sent with the write parameters (MMC-3 Table 6.132): 1 for 16 bytes of
  // P-Q subchannel, 2 for packed and 3 for raw P-W subchannel after each 2352-byte sector.
  void SetDataBlockType(int type) { dataBlockType = type; }

 protected:
  void EditWriteParameters(uint8_t* page) override;

  int dataBlockType = 1;
};

}  // namespace writer
