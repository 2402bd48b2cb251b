#include "console/filters/FilterPlaces.h"

#include "console/SystemProbes.h"

namespace filters {

FilterPlaces FilterPlaces::WithSystemFolders(const std::string& filterDir) {
  return {filterDir, probes::SystemDir(), probes::WindowsDir()};
}

}  // namespace filters
