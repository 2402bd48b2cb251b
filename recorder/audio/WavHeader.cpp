#include "recorder/audio/WavHeader.h"

#include <cstring>

namespace audio {

namespace {

void Put32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void Put16(std::uint8_t* at, std::uint16_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace

std::array<std::uint8_t, kWavHeaderBytes> MakeWavHeader(std::uint32_t dataBytes) {
  std::array<std::uint8_t, kWavHeaderBytes> header{};
  std::uint8_t* h = header.data();
  std::memcpy(h, "RIFF", 4);
  Put32(h + 4, dataBytes + 36);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  Put32(h + 16, 16);      // format chunk size
  Put16(h + 20, 1);       // PCM
  Put16(h + 22, 2);       // channels
  Put32(h + 24, 44100);   // samples a second
  Put32(h + 28, 176400);  // bytes a second
  Put16(h + 32, 4);       // block alignment
  Put16(h + 34, 16);      // bits a sample
  std::memcpy(h + 36, "data", 4);
  Put32(h + 40, dataBytes);
  return header;
}

}  // namespace audio
