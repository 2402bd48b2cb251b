#include "console/RunState.h"

namespace console {
namespace {
bool maintenanceMode = false;
std::string filterDir;
}  // namespace

bool MaintenanceMode() { return maintenanceMode; }
void SetMaintenanceMode(bool on) { maintenanceMode = on; }
const std::string& FilterDir() { return filterDir; }
void SetFilterDir(const std::string& dir) { filterDir = dir; }

}  // namespace console
