#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace audio {

// The MPEG audio frame header test and the length rules of the recorder. Only MPEG-1 Layer III
// at 44 100 Hz with a table bit rate is accepted: every other stream would need resampling, or
// would be measured with the wrong bit-rate table.
namespace mp3 {

constexpr int kSampleRate = 44100;
constexpr int kSamplesPerFrame = 1152;
constexpr std::size_t kHeaderBytes = 4;

struct FrameHeader {
  int bitRate = 0;  // bit/s
  bool mono = false;
};

// The header at the start of `bytes`, or nothing when the file is to be refused.
std::optional<FrameHeader> ParseFrameHeader(std::span<const std::uint8_t> bytes);

// The frame count of a "Xing" or "VBRI" header in the first frame, when it carries one. An "Info"
// header marks a constant bit rate file and gives nothing: the size rule stands for it.
std::optional<std::uint32_t> VbrFrameCount(std::span<const std::uint8_t> firstFrame,
                                           const FrameHeader& header);

// Whole seconds of `audioBytes` at `bitRate`, truncated. 64-bit: files over 268 MB would wrap
// a 32-bit byte count × 8 to a small, plausible length.
std::int64_t LengthFromSize(std::uint64_t audioBytes, int bitRate);

// Whether `audioBytes` can hold `frames` frames at all: even at 32 kbit/s a Layer III frame at
// 44 100 Hz takes 104 bytes. A count beyond that is a damaged or crafted header, not a length.
bool FrameCountFits(std::uint32_t frames, std::uint64_t audioBytes);

// Whole seconds of `frames` Layer III frames at 44 100 Hz, truncated.
std::int64_t LengthFromFrames(std::uint32_t frames);

}  // namespace mp3

}  // namespace audio
