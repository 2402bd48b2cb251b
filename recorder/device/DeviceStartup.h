// The device side of tunepress's start-up and exit, in their order: auto-run off, high priority,
// ASPI bound, drives scanned and the recorder's drive chosen; at exit ASPI released and auto-run
// put back.
#pragma once

#include <optional>

#include "recorder/device/AspiDevice.h"
#include "recorder/device/AutorunSetting.h"
#include "recorder/device/RecorderSelection.h"

namespace device {

struct DeviceStart {
  int aspiReady = 0;
  int driveCount = 0;
  // The driver of the chosen drive, which is left selected; none when no recorder was found.
  std::optional<DriverKind> driver;
};

DeviceStart StartDevices(AutorunSetting& autorun, AspiDevice& aspi, const char* listFile);
void StopDevices(AutorunSetting& autorun, AspiDevice& aspi, const DeviceStart& start);

}  // namespace device
