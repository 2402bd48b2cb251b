#include "recorder/audio/Mp3Header.h"

#include <array>

namespace audio {

namespace mp3 {
namespace {

// ISO/IEC 11172-3, 2.4.2.3: MPEG-1 Layer III bit rates in kbit/s, indexes 1 to 14.
constexpr std::array<int, 15> kLayer3KiloBits = {0,   32,  40,  48,  56,  64,  80, 96,
                                                 112, 128, 160, 192, 224, 256, 320};

std::uint32_t BigEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
         std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

bool HasTagAt(std::span<const std::uint8_t> bytes, std::size_t at, const char (&tag)[5]) {
  if (bytes.size() < at + 4) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    if (bytes[at + i] != static_cast<std::uint8_t>(tag[i])) return false;
  }
  return true;
}

}  // namespace

std::optional<FrameHeader> ParseFrameHeader(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kHeaderBytes) return std::nullopt;
  if (bytes[0] != 0xFF) return std::nullopt;
  // Frame sync (3 bits) and the whole version field: 11 is MPEG-1; 10 (MPEG-2) and 00
  // (MPEG-2.5) would be measured with the wrong table and rate.
  if ((bytes[1] & 0xF8) != 0xF8) return std::nullopt;
  const int layer = (bytes[1] >> 1) & 0x3;
  if (layer != 0x1) return std::nullopt;  // 01 is Layer III
  const int bitRateIndex = bytes[2] >> 4;
  if (bitRateIndex == 0 || bitRateIndex == 15) return std::nullopt;  // free format, invalid
  const int rateIndex = (bytes[2] >> 2) & 0x3;
  if (rateIndex != 0) return std::nullopt;  // 00 is 44 100 Hz
  FrameHeader header;
  header.bitRate = kLayer3KiloBits[bitRateIndex] * 1000;
  header.mono = (bytes[3] >> 6) == 0x3;
  return header;
}

std::optional<std::uint32_t> VbrFrameCount(std::span<const std::uint8_t> firstFrame,
                                           const FrameHeader& header) {
  // The Xing tag follows the side information (32 bytes, 17 for mono) whether or not the frame
  // carries a CRC; its flag bit 0 announces the frame count that comes next.
  const std::size_t xing = kHeaderBytes + (header.mono ? 17 : 32);
  if (HasTagAt(firstFrame, xing, "Xing") && firstFrame.size() >= xing + 12) {
    const std::uint32_t flags = BigEndian32(firstFrame, xing + 4);
    if (flags & 0x1) return BigEndian32(firstFrame, xing + 8);
    return std::nullopt;
  }
  // Fraunhofer's VBRI header sits at a fixed 32 bytes after the header: tag, version, delay,
  // quality (2 bytes each after the tag), stream bytes, then the frame count.
  const std::size_t vbri = kHeaderBytes + 32;
  if (HasTagAt(firstFrame, vbri, "VBRI") && firstFrame.size() >= vbri + 18) {
    return BigEndian32(firstFrame, vbri + 14);
  }
  return std::nullopt;
}

std::int64_t LengthFromSize(std::uint64_t audioBytes, int bitRate) {
  if (bitRate <= 0) return 0;
  // Every table rate is a multiple of 8 bit/s, so dividing by the byte rate is exact and
  // cannot overflow where audioBytes × 8 would.
  return static_cast<std::int64_t>(audioBytes / static_cast<std::uint64_t>(bitRate / 8));
}

bool FrameCountFits(std::uint32_t frames, std::uint64_t audioBytes) {
  constexpr std::uint64_t kSmallestFrameBytes = 144 * 32000 / kSampleRate;  // 104
  return static_cast<std::uint64_t>(frames) * kSmallestFrameBytes <= audioBytes;
}

std::int64_t LengthFromFrames(std::uint32_t frames) {
  return static_cast<std::int64_t>(frames) * kSamplesPerFrame / kSampleRate;
}

}  // namespace mp3

}  // namespace audio
