// Driver "RIC": drives that take a track table and report their gap lengths through two vendor
// commands, and write sequentially without addresses.
#pragma once

#include "recorder/writer/CdRecorder.h"

namespace writer {

class RicRecorder : public CdRecorder {
 public:
  using CdRecorder::CdRecorder;

  // The blank test only: this drive reports its lead-in and lead-out through ReadGapLengths.
  int ReadDiscInfo() override;
  int WriteSectors(int& lba, const uint8_t* data, int count) override;
  int SendTrackTable(const uint8_t* table, int length);
  int ReadGapLengths();

 protected:
  void EditWriteParameters(uint8_t* page) override;
};

}  // namespace writer
