#include "recorder/device/MmcReplies.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

using namespace device;

using Reply = std::array<uint8_t, 208>;

// A MODE SENSE(10) reply with the given header fields and a page of `pageLength` + 2 bytes.
Reply ModeSenseReply(uint16_t modeDataLength, uint16_t blockDescriptorLength, uint8_t pageLength) {
  Reply reply{};
  reply[0] = static_cast<uint8_t>(modeDataLength >> 8);
  reply[1] = static_cast<uint8_t>(modeDataLength);
  reply[6] = static_cast<uint8_t>(blockDescriptorLength >> 8);
  reply[7] = static_cast<uint8_t>(blockDescriptorLength);
  const size_t page = 8 + blockDescriptorLength;
  if (page + 1 < reply.size()) {
    reply[page] = 0x05;
    reply[page + 1] = pageLength;
  }
  return reply;
}

struct ModePageCase {
  const char* name;
  uint16_t modeDataLength;
  uint16_t blockDescriptorLength;
  uint8_t pageLength;
  ModePageStatus status;
  size_t offset;
};

const ModePageCase kModePageCases[] = {
    {"header only", 6, 0, 0x36, ModePageStatus::NoPage, 0},
    {"header only after a block descriptor", 14, 8, 0x36, ModePageStatus::NoPage, 0},
    {"56-byte page fits", 62, 0, 0x36, ModePageStatus::Found, 8},
    {"page after a block descriptor", 70, 8, 0x36, ModePageStatus::Found, 16},
    {"58-byte page exceeds the buffer", 64, 0, 0x38, ModePageStatus::TooLarge, 8},
    {"block descriptor past the reply", 0xFFFF, 0xFFF0, 0x36, ModePageStatus::NoPage, 0},
    {"page length byte past the reply", 0xFFFF, 199, 0x36, ModePageStatus::NoPage, 0},
    {"page running past the reply", 0xFFFF, 160, 0x36, ModePageStatus::NoPage, 0},
    {"page ending at the last byte", 0xFFFF, 144, 0x36, ModePageStatus::Found, 152},
};

TEST(LocateModePage, FollowsOnlyLengthsThatStayInsideTheReply) {
  for (const ModePageCase& c : kModePageCases) {
    SCOPED_TRACE(c.name);
    const Reply reply = ModeSenseReply(c.modeDataLength, c.blockDescriptorLength, c.pageLength);
    const ModePageLocation page = LocateModePage(reply, 56);
    EXPECT_EQ(page.status, c.status);
    if (c.status == ModePageStatus::Found) {
      EXPECT_EQ(page.offset, c.offset);
      EXPECT_EQ(page.length, c.pageLength + 2u);
    }
  }
}

TEST(LocateModePage, ShortReplyHoldsNoPage) {
  const Reply reply = ModeSenseReply(62, 0, 0x36);
  EXPECT_EQ(LocateModePage(std::span(reply).first(7), 56).status, ModePageStatus::NoPage);
  EXPECT_EQ(LocateModePage(std::span(reply).first(40), 56).status, ModePageStatus::NoPage);
}

TEST(ParseDiscInfo, ReadsStatusBitsAndLeadInStart) {
  std::array<uint8_t, kDiscInfoLength> reply{};
  reply[17] = 97;
  reply[18] = 26;
  reply[19] = 66;
  for (uint8_t byte2 : {0x00, 0x01, 0x02, 0x03, 0x0E, 0x1D}) {
    reply[2] = byte2;
    EXPECT_EQ(ParseDiscInfo(reply).status, byte2 & 3) << int(byte2);
  }
  const DiscInfo info = ParseDiscInfo(reply);
  EXPECT_EQ(info.leadInStart.frames, 97 * 4500 + 26 * 75 + 66);
  EXPECT_EQ(LeadInSectors(info.leadInStart), 11484);
}

TEST(ParseGapLengths, TwoBigEndianLengths) {
  const std::array<uint8_t, 4> reply{0x2C, 0xDC, 0x1A, 0x5E};
  const GapLengths gaps = ParseGapLengths(reply);
  EXPECT_EQ(gaps.leadIn, 0x2CDC);
  EXPECT_EQ(gaps.leadOut, 0x1A5E);
}

TEST(ParseInquiryIdentity, TrimsTrailingBlanksOnly) {
  std::array<uint8_t, kInquiryLength> reply{};
  std::memcpy(&reply[8], "TUNE    ", 8);
  std::memcpy(&reply[16], "CDR-100         ", 16);
  std::memcpy(&reply[32], "    ", 4);
  std::memcpy(&reply[36], " A B    ", 8);
  const InquiryIdentity id = ParseInquiryIdentity(reply);
  EXPECT_EQ(id.vendor, "TUNE");
  EXPECT_EQ(id.product, "CDR-100");
  EXPECT_EQ(id.revision, "");
  EXPECT_EQ(id.vendorSpecific, " A B");
}

TEST(ParseInquiryIdentity, FieldEndsAtNulAndShortReplyGivesEmptyFields) {
  std::array<uint8_t, kInquiryLength> reply{};
  std::memcpy(&reply[16], "CDR\0XYZ         ", 16);
  EXPECT_EQ(ParseInquiryIdentity(reply).product, "CDR");
  const InquiryIdentity truncated = ParseInquiryIdentity(std::span(reply).first(20));
  EXPECT_EQ(truncated.product, "CDR");
  EXPECT_EQ(truncated.revision, "");
}

}  // namespace
