#pragma once

#include <cstdint>
#include <string>

// CD addressing (Red Book): 75 sectors a second, MSF frames = LBA + 150.
namespace testbed {

constexpr int kSectorsPerSecond = 75;
constexpr int kAudioSectorBytes = 2352;
constexpr int kLeadOutSectors = 6750;  // 01:30:00, the first session's lead-out
// Lead-in positions as MSF frames: from 90:00:00 up to 100:00:00, which is LBA -150.
constexpr int kLeadInAreaStart = 405000;
constexpr int kLeadInAreaEnd = 450000;

struct Msf {
  int minute = 0;
  int second = 0;
  int frame = 0;
};

constexpr int MsfToFrames(int m, int s, int f) { return m * 4500 + s * 75 + f; }
constexpr int MsfToFrames(Msf msf) { return MsfToFrames(msf.minute, msf.second, msf.frame); }
constexpr Msf FramesToMsf(int frames) { return {frames / 4500, (frames / 75) % 60, frames % 75}; }
// LBA of a lead-in start given as MSF: lead-in positions are the frames below 450000, shown as
// negative addresses (MMC-3 §6.1.12: 90:00:00 and above map to LBA - 450150).
constexpr int LeadInStartLba(Msf msf) { return MsfToFrames(msf) - 450150; }

constexpr uint8_t ToBcd(int v) { return static_cast<uint8_t>((v / 10) << 4 | (v % 10)); }
constexpr bool IsBcd(uint8_t b) { return (b >> 4) < 10 && (b & 0x0F) < 10; }
constexpr int FromBcd(uint8_t b) { return (b >> 4) * 10 + (b & 0x0F); }

std::string MsfText(int frames);  // "mm:ss:ff"

}  // namespace testbed
