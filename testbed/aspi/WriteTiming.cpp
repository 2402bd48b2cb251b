#include "testbed/aspi/WriteTiming.h"

#include <algorithm>

#include "testbed/aspi/CdAddress.h"

namespace testbed {

int64_t WriteTiming::Duration(int sectors) const {
  if (speed_ == 0) return 0;
  return static_cast<int64_t>(sectors) * 1000000 / (static_cast<int64_t>(speed_) * kSectorsPerSecond);
}

WriteTiming::Accepted WriteTiming::Accept(int64_t now, int sectors) {
  Accepted a;
  if (speed_ == 0) {
    a.completeAt = now;
    return a;
  }
  if (burnEnd_ >= 0 && burnEnd_ < now) a.dryFor = now - burnEnd_;
  int64_t start = std::max(burnEnd_, now);
  burnEnd_ = start + Duration(sectors);
  a.completeAt = std::max(now, burnEnd_ - Duration(bufferSectors_));
  return a;
}

}  // namespace testbed
