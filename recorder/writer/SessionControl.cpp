#include "recorder/writer/SessionControl.h"

#include "recorder/device/Messages.h"
#include "recorder/device/ShowTrace.h"

namespace writer {

int CheckBlankDisc(CdRecorder& recorder) {
  if (recorder.ReadDiscInfo() == 0) return 0;
  device::ShowTrace(device::messages::kNotBlank);
  return 1;
}

int SetUpSession(CdRecorder& recorder, int speedMultiple) {
  recorder.TestUnitReady();
  if (recorder.LoadUnload(1) != 0) return 0;
  // A drive that has just loaded reports the new medium to the first commands.
  recorder.TestUnitReady();
  recorder.TestUnitReady();
  recorder.Rezero();
  // The read speed is the drive's fastest whatever is asked.
  recorder.SetSpeed(2, speedMultiple);
  return CheckBlankDisc(recorder) == 0 ? CdRecorder::kPrepare : CdRecorder::kDone;
}

void ReleaseDrive(CdRecorder& recorder) {
  recorder.PreventRemoval(0);
  recorder.Rezero();
  recorder.LoadUnload(0);
}

}  // namespace writer
