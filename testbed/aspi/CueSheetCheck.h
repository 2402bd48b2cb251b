#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "testbed/aspi/CdAddress.h"
#include "testbed/aspi/DiscLayout.h"

// Session-at-once cue sheet (MMC-3 §5.10.3, 8-byte entries) checked as a strict drive checks it.
namespace testbed {

struct CueSheetResult {
  DiscLayout layout;
  std::string error;               // why the drive refuses it; empty when accepted
  std::vector<std::string> notes;  // accepted, but worth a line in the report
};

CueSheetResult CheckCueSheet(const std::vector<uint8_t>& sheet, Msf lastLeadOut);

}  // namespace testbed
