#pragma once

#include <cstdint>
#include <vector>

#include "testbed/aspi/DiscLayout.h"

// Layouts of the audio discs the test bed's own tests write: tracks of whole seconds, back to
// back, track 1 with a 2-second pre-gap from LBA -150.
namespace testbed {

// Session-at-once cue sheet (MMC-3 §5.10.3) for tracks of these lengths in seconds.
std::vector<uint8_t> AudioCueSheet(const std::vector<int>& seconds);
DiscLayout AudioLayout(const std::vector<int>& seconds);
// Vendor track table: 20 bytes a track, start and end frame big-endian at bytes 12 and 16.
std::vector<uint8_t> AudioTrackTable(const std::vector<int>& seconds);
// Distinct, recognisable PCM for sector `lba` of a test disc.
void FillTestSector(uint8_t* sector, int lba);

}  // namespace testbed
