// Choosing the recorder: the first drive in scan order that driver.lst names with a known driver.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "recorder/device/ScsiDevice.h"

namespace device {

enum class DriverKind { Mmc, MmcRaw, Ric, Mmc2 };

// "MMC", "MMCRAW", "RIC" and "MMC2", compared exactly (FindDriver hands them in upper case).
std::optional<DriverKind> ParseDriverName(std::string_view name);

// Selects drives 0 ... driveCount-1 in turn and stops at the first one whose listed driver is
// known, leaving it selected. Drives whose INQUIRY fails, that are not listed or whose driver
// name is unknown are passed over.
std::optional<DriverKind> FindRecorderDrive(ScsiDevice& device, int driveCount, const char* listFile);

// The main dialog's recorder line; `recorder` is the selected drive when a recorder was found.
std::string RecorderLineText(const ScsiDevice* recorder);

}  // namespace device
