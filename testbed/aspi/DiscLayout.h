#pragma once

#include <climits>
#include <vector>

// The tracks of a session as the drive laid them out, in LBAs.
namespace testbed {

constexpr int kNoIndex = INT_MIN;  // a track whose index 1 has not been seen

struct TrackLayout {
  int number = 0;
  int index0Lba = 0;  // start of the pre-gap; equals index1Lba when there is none
  int index1Lba = 0;
};

struct DiscLayout {
  std::vector<TrackLayout> tracks;
  int leadOutLba = 0;
};

}  // namespace testbed
