#include "recorder/device/DeviceStartup.h"

namespace device {

DeviceStart StartDevices(AutorunSetting& autorun, AspiDevice& aspi, const char* listFile) {
  autorun.Suppress();
  // Writing must not starve behind other programs.
  SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS);
  DeviceStart start;
  start.aspiReady = aspi.Init();
  if (!start.aspiReady) return start;
  start.driveCount = aspi.ScanDrives();
  start.driver = FindRecorderDrive(aspi, start.driveCount, listFile);
  return start;
}

void StopDevices(AutorunSetting& autorun, AspiDevice& aspi, const DeviceStart& start) {
  if (start.aspiReady) aspi.Shutdown();
  autorun.Restore();
}

}  // namespace device
