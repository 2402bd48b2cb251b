#pragma once
// Removal of files at the next start of Windows: the WININIT.INI "[rename]" section on
// Windows 95 and 98, the move-at-reboot list on Windows NT.
#include <string>
#include <vector>

#include "console/RemovalPlan.h"

namespace uninstall {

// Adds the lines to the "[rename]" section of the WININIT.INI at `path`, keeping everything
// else in it. The file is replaced whole through a temporary file beside it, so a failure leaves
// it as it was; an unreadable or unwritable file is a std::runtime_error.
void AddToWininit(const std::string& path, const std::vector<std::string>& lines);

// Puts one removal on the move-at-reboot list; false when the system refuses it.
bool ScheduleAtReboot(const PendingRemoval& removal);

}  // namespace uninstall
