// Reading device replies. A reply is outside input: every offset and length it carries is checked
// against the bytes that were asked for before it is followed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "recorder/device/MsfTime.h"

namespace device {

// Where the page of a MODE SENSE(10) reply lies (SPC-3 7.4.3: 8-byte header, block descriptors,
// then the page with its length in page byte 1).
enum class ModePageStatus { Found, NoPage, TooLarge };

struct ModePageLocation {
  ModePageStatus status = ModePageStatus::NoPage;
  size_t offset = 0;
  size_t length = 0;
};

ModePageLocation LocateModePage(std::span<const uint8_t> reply, size_t bufferSize);

// READ DISC INFORMATION (MMC-3 6.1.18).
struct DiscInfo {
  int status = 0;  // 0 empty, 1 incomplete, 2 complete, 3 other
  MsfTime leadInStart;
};

constexpr size_t kDiscInfoLength = 42;
// Sectors from 100:00:00 back to the start of the lead-in reach the first pre-gap sector (LBA -150).
constexpr int kLeadInEndFrames = 450000;
// MSF 100:00:00 wraps to LBA -150: a lead-in address is its frames less this.
constexpr int kLeadInWrapFrames = 450150;
constexpr int kLeadOutLength = 6750;  // 01:30:00

DiscInfo ParseDiscInfo(std::span<const uint8_t> reply);
// A lead-in starts in the last ten minutes before 100:00:00 (which is LBA -150) and is a valid
// MSF; anything else no disc can have.
bool LeadInStartPlausible(const MsfTime& leadInStart);
int LeadInSectors(const MsfTime& leadInStart);

// Reply of the "RIC" vendor command 0xEE: lead-in and lead-out lengths in sectors.
struct GapLengths {
  int leadIn = 0;
  int leadOut = 0;
};

GapLengths ParseGapLengths(std::span<const uint8_t> reply);

// Standard INQUIRY identity fields, each cut at a NUL and freed of trailing blanks.
struct InquiryIdentity {
  std::string vendor;          // bytes 8-15
  std::string product;         // bytes 16-31
  std::string revision;        // bytes 32-35
  std::string vendorSpecific;  // bytes 36-43
};

constexpr size_t kInquiryLength = 44;

InquiryIdentity ParseInquiryIdentity(std::span<const uint8_t> reply);

}  // namespace device
