#pragma once

#include <cstdint>
#include <vector>

#include "testbed/aspi/CdAddress.h"
#include "testbed/aspi/DiscLayout.h"
#include "testbed/aspi/Subchannel.h"

// Writes the P and Q subchannel of a whole audio session (lead-in with its table of contents,
// pre-gaps, tracks, lead-out), as a raw-mode host must send it. Used to drive the emulated
// recorder in raw mode from tests.
namespace testbed {

class SubchannelEncoder {
 public:
  SubchannelEncoder(DiscLayout layout, Msf leadInStart)
      : layout_(std::move(layout)), leadInStart_(leadInStart) {}

  int FirstLba() const { return LeadInStartLba(leadInStart_); }
  int EndLba() const { return layout_.leadOutLba + kLeadOutSectors; }
  SubchannelFrame Frame(int lba) const;

  static std::vector<uint8_t> Pq16(const SubchannelFrame& f, bool invertCrc);
  static std::vector<uint8_t> Pw96(const SubchannelFrame& f);

 private:
  DiscLayout layout_;
  Msf leadInStart_;
};

}  // namespace testbed
