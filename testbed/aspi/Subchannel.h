#pragma once

#include <array>
#include <cstdint>

// P and Q subchannel of one sector as a raw-mode host sends it (MMC-3 data block types 1-3).
namespace testbed {

struct SubchannelFrame {
  std::array<uint8_t, 12> q{};
  bool p = false;
};

// CRC-16 of Q bytes 0-9, polynomial 0x1021, initial value 0, most significant bit first.
uint16_t QCrc(const uint8_t* q);

// 16 bytes: Q frame, three zero bytes, P in bit 7 of byte 15.
SubchannelFrame DecodePq16(const uint8_t* bytes);
// 96 bytes, one per symbol: P in bit 7, Q in bit 6, most significant bit first.
SubchannelFrame DecodePw96(const uint8_t* bytes);

// True when bytes 10-11 hold the CRC, or its ones' complement when `inverted`.
bool QCrcOk(const SubchannelFrame& frame, bool inverted);

// 96 bytes channel after channel (12 bytes P, 12 bytes Q, R-W zero), Q's CRC complemented as
// on the disc: the CloneCD .sub layout.
std::array<uint8_t, 96> ChannelWise(const SubchannelFrame& frame);

}  // namespace testbed
