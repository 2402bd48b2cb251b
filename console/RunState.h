#pragma once
// Values that live for the whole run and that several windows read.
#include <string>

namespace console {

// True when the user logged in with the maintenance password; fixed for the run.
bool MaintenanceMode();
void SetMaintenanceMode(bool on);

// The folder of the filter files, ending in a backslash; set when the main window is created.
const std::string& FilterDir();
void SetFilterDir(const std::string& dir);

}  // namespace console
