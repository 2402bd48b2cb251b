#include "console/filters/FilterPlaces.h"

#include "console/RunState.h"
#include "console/SystemProbes.h"

namespace filters {

FilterPlaces FilterPlaces::Current() { return {console::FilterDir(), probes::SystemDir(), probes::WindowsDir()}; }

}  // namespace filters
