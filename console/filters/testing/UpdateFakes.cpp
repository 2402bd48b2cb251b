#include "console/filters/testing/UpdateFakes.h"

#include <algorithm>

namespace filters::testing {

void FakeProgress::SetStatus(const std::string& text) {
  if (statuses.empty() || statuses.back() != text) statuses.push_back(text);
  if (onStatus) onStatus(text);
}

bool FakeProgress::Saw(const std::string& status) const {
  return std::find(statuses.begin(), statuses.end(), status) != statuses.end();
}

}  // namespace filters::testing
