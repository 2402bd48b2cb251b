// Driver "MMC": session at once; the drive frames the session and writes the lead-out itself.
#pragma once

#include "recorder/writer/CdRecorder.h"

namespace writer {

class MmcRecorder : public CdRecorder {
 public:
  using CdRecorder::CdRecorder;

 protected:
  void EditWriteParameters(uint8_t* page) override;
  bool ReportsWriteParameterFailures() const override { return true; }
};

}  // namespace writer
