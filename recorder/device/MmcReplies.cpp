#include "recorder/device/MmcReplies.h"

#include "recorder/device/BigEndian.h"

namespace device {

ModePageLocation LocateModePage(std::span<const uint8_t> reply, size_t bufferSize) {
  ModePageLocation none;
  if (reply.size() < 8) return none;
  const size_t modeDataLength = GetBe16(&reply[0]);
  const size_t blockDescriptorLength = GetBe16(&reply[6]);
  if (modeDataLength <= blockDescriptorLength + 6) return none;
  // A descriptor or page length pointing past the reply must not be followed.
  const size_t offset = 8 + blockDescriptorLength;
  if (offset + 2 > reply.size()) return none;
  const size_t length = reply[offset + 1] + 2u;
  if (offset + length > reply.size()) return none;
  if (length > bufferSize) return {ModePageStatus::TooLarge, offset, length};
  return {ModePageStatus::Found, offset, length};
}

DiscInfo ParseDiscInfo(std::span<const uint8_t> reply) {
  DiscInfo info;
  if (reply.size() < 20) return info;
  info.status = reply[2] & 0x03;
  info.leadInStart = MsfTime::FromMsf(reply[17], reply[18], reply[19]);
  return info;
}

bool LeadInStartPlausible(const MsfTime& leadInStart) {
  return leadInStart.minute >= 90 && leadInStart.minute <= 99 && leadInStart.second < 60 && leadInStart.frame < 75;
}

int LeadInSectors(const MsfTime& leadInStart) { return kLeadInEndFrames - leadInStart.frames; }

GapLengths ParseGapLengths(std::span<const uint8_t> reply) {
  if (reply.size() < 4) return {};
  return {static_cast<int>(GetBe16(&reply[0])), static_cast<int>(GetBe16(&reply[2]))};
}

namespace {

std::string TrimmedField(std::span<const uint8_t> reply, size_t offset, size_t size) {
  std::string field;
  for (size_t i = offset; i < offset + size && i < reply.size() && reply[i] != 0; ++i) {
    field.push_back(static_cast<char>(reply[i]));
  }
  while (!field.empty() && field.back() == ' ') field.pop_back();
  return field;
}

}  // namespace

InquiryIdentity ParseInquiryIdentity(std::span<const uint8_t> reply) {
  return {TrimmedField(reply, 8, 8), TrimmedField(reply, 16, 16), TrimmedField(reply, 32, 4),
          TrimmedField(reply, 36, 8)};
}

}  // namespace device
