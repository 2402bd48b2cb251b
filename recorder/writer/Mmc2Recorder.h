// Driver "MMC2": as "MMC", with byte 3 of the write parameters page set as MMC-2 drives want it.
#pragma once

#include "recorder/writer/CdRecorder.h"

namespace writer {

class Mmc2Recorder : public CdRecorder {
 public:
  using CdRecorder::CdRecorder;

 protected:
  void EditWriteParameters(uint8_t* page) override;
  bool ReportsWriteParameterFailures() const override { return true; }
};

}  // namespace writer
