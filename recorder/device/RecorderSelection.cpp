#include "recorder/device/RecorderSelection.h"

#include "recorder/device/FindDriver.h"

namespace device {

std::optional<DriverKind> ParseDriverName(std::string_view name) {
  if (name == "MMC") return DriverKind::Mmc;
  if (name == "MMCRAW") return DriverKind::MmcRaw;
  if (name == "RIC") return DriverKind::Ric;
  if (name == "MMC2") return DriverKind::Mmc2;
  return std::nullopt;
}

std::optional<DriverKind> FindRecorderDrive(ScsiDevice& device, int driveCount, const char* listFile) {
  for (int index = 0; index < driveCount; ++index) {
    if (device.SelectDrive(index) != 0) continue;
    std::string driverName;
    if (!FindDriver(device.GetVendor(), device.GetProduct(), driverName, listFile)) continue;
    if (auto kind = ParseDriverName(driverName)) return kind;
  }
  return std::nullopt;
}

std::string RecorderLineText(const ScsiDevice* recorder) {
  if (!recorder) return "No CDR driver found.";
  return std::string("CD Recorder: ") + recorder->GetVendor() + " " + recorder->GetProduct() + " " +
         recorder->GetRevision();
}

}  // namespace device
