// Driver "RIC": drives that take a track table and report their gap lengths through two vendor
// commands, and write sequentially without addresses: lead-in and pause, the tracks, the
// lead-out, all sent by the host.
#pragma once

#include "recorder/writer/CdRecorder.h"

namespace writer {

class RicRecorder : public CdRecorder {
 public:
  using CdRecorder::CdRecorder;

  // The blank test only: this drive reports its lead-in and lead-out through ReadGapLengths.
  int ReadDiscInfo() override;
  int WriteSectors(int& lba, const uint8_t* data, int count) override;
  int Prepare() override;
  int WriteLeadIn() override;
  int Finish() override;
  // Builds the track table from the track list and sends it.
  int SendTrackTable();
  int ReadGapLengths();

 protected:
  void EditWriteParameters(uint8_t* page) override;

 private:
  // After a failed write the drive is told to close what it has, and awaited, so that the
  // dialog's release commands find the request block free.
  int CloseAfterFailure();
};

}  // namespace writer
