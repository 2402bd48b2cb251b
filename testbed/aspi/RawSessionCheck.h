#pragma once

#include <map>
#include <string>
#include <vector>

#include "testbed/aspi/DiscLayout.h"
#include "testbed/aspi/Subchannel.h"

// Follows the Q channel of a raw-mode session sector by sector, as a strict drive would: CRC,
// ADR, track and index sequence, relative and absolute times. The lead-in's table of contents
// is what the program area is then held to: every track, and the lead-out, must begin where
// it says.
namespace testbed {

class RawSessionCheck {
 public:
  explicit RawSessionCheck(bool pqCrcInverted) : pqCrcInverted_(pqCrcInverted) {}

  // Checks the Q frame of the sector at `lba`; `ninetySix` tells the 96-byte form (whose CRC is
  // always complemented). Returns what is wrong, or an empty string.
  std::string Next(int lba, const SubchannelFrame& frame, bool ninetySix);

  bool InProgramArea() const { return phase_ == Phase::Program; }
  // Layout of what was written so far; the lead-out LBA is the last sector + 1 until a lead-out
  // was seen.
  DiscLayout Layout() const;

  struct Closing {
    std::string unwritten;              // the table of contents announced more than was written
    std::vector<std::string> findings;  // accepted, but worth a line in the report
  };
  Closing Close() const;

 private:
  enum class Phase { LeadIn, Program, LeadOut };
  std::string LeadIn(const std::array<uint8_t, 12>& q);
  std::string Program(int lba, const std::array<uint8_t, 12>& q);
  std::string LeadOut(int lba, uint8_t index, int relative);
  std::string TocComplete() const;
  std::string StartsWhereTheTocSays(int track, int lba) const;

  bool pqCrcInverted_;
  Phase phase_ = Phase::LeadIn;
  // The table of contents as the lead-in gave it: track starts as MSF frames, POINT A0-A2.
  std::map<int, int> tocTracks_;
  int tocFirst_ = -1, tocLast_ = -1, tocLeadOut_ = -1;
  std::vector<TrackLayout> tracks_;
  int track_ = 0;
  int index_ = -1;
  int relative_ = 0;
  int leadOutLba_ = -1;
  int lastLba_ = 0;
};

}  // namespace testbed
