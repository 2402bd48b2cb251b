#pragma once

#include <map>
#include <string>
#include <vector>

#include "testbed/aspi/DiscLayout.h"
#include "testbed/aspi/Subchannel.h"

// Follows the Q channel of a raw-mode session sector by sector, as a strict drive would: CRC,
// ADR, track and index sequence, relative and absolute times. The disc's layout is what the Q
// channel says; the lead-in's table of contents is compared with it at the end.
namespace testbed {

class RawSessionCheck {
 public:
  explicit RawSessionCheck(bool pqCrcInverted) : pqCrcInverted_(pqCrcInverted) {}

  // Checks the Q frame of the sector at `lba`; `ninetySix` tells the 96-byte form (whose CRC is
  // always complemented). Returns what is wrong, or an empty string.
  std::string Next(int lba, const SubchannelFrame& frame, bool ninetySix);

  // True once the sector checked last lies in the lead-out.
  bool InLeadOut() const { return phase_ == Phase::LeadOut; }
  bool InProgramArea() const { return phase_ == Phase::Program; }
  // Layout of what was written so far; the lead-out LBA is the last sector + 1 until a lead-out
  // was seen.
  DiscLayout Layout() const;
  // Findings about the session as a whole (table of contents, lead-out length).
  std::vector<std::string> Close() const;

 private:
  enum class Phase { LeadIn, Program, LeadOut };
  struct TocItem {
    int ctl, min, sec, frame;
  };
  std::string Program(int lba, const std::array<uint8_t, 12>& q);

  bool pqCrcInverted_;
  Phase phase_ = Phase::LeadIn;
  std::map<int, TocItem> toc_;
  std::vector<TrackLayout> tracks_;
  int track_ = 0;
  int index_ = -1;
  int relative_ = 0;
  int leadOutLba_ = -1;
  int lastLba_ = 0;
};

}  // namespace testbed
