// The 44-byte RIFF header of a WAV file of CD audio: PCM, two channels, 44 100 samples a second,
// 16 bits a sample; all numbers little-endian.
#pragma once

#include <array>
#include <cstdint>

namespace audio {

constexpr int kWavHeaderBytes = 44;

std::array<std::uint8_t, kWavHeaderBytes> MakeWavHeader(std::uint32_t dataBytes);

}  // namespace audio
