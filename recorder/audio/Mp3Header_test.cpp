#include "recorder/audio/Mp3Header.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using namespace audio;

struct HeaderCase {
  const char* what;
  std::array<std::uint8_t, 4> bytes;
  int bitRate;  // 0: refused
};

const HeaderCase kHeaderCases[] = {
    {"128 kbit/s stereo", {0xFF, 0xFB, 0x90, 0x64}, 128000},
    {"32 kbit/s", {0xFF, 0xFB, 0x10, 0x00}, 32000},
    {"320 kbit/s", {0xFF, 0xFB, 0xE0, 0x00}, 320000},
    {"with CRC", {0xFF, 0xFA, 0xB0, 0x00}, 192000},
    {"mono, padding, private, copyright, emphasis", {0xFF, 0xFB, 0x53, 0xCF}, 64000},
    {"first byte not FF", {0xFE, 0xFB, 0x90, 0x64}, 0},
    {"ID3v2 tag", {'I', 'D', '3', 0x03}, 0},
    // Version 10 passes a test of the top four bits only, and its rate index 0 means 22 050 Hz.
    {"MPEG-2 at 22 050 Hz", {0xFF, 0xF3, 0x90, 0x64}, 0},
    {"MPEG-2.5", {0xFF, 0xE3, 0x90, 0x64}, 0},
    {"reserved version", {0xFF, 0xEB, 0x90, 0x64}, 0},
    {"Layer I", {0xFF, 0xFF, 0x90, 0x64}, 0},
    {"Layer II", {0xFF, 0xFD, 0x90, 0x64}, 0},
    {"reserved layer", {0xFF, 0xF9, 0x90, 0x64}, 0},
    {"free format", {0xFF, 0xFB, 0x00, 0x64}, 0},
    {"bit rate index 15", {0xFF, 0xFB, 0xF0, 0x64}, 0},
    {"48 000 Hz", {0xFF, 0xFB, 0x94, 0x64}, 0},
    {"32 000 Hz", {0xFF, 0xFB, 0x98, 0x64}, 0},
    {"reserved rate", {0xFF, 0xFB, 0x9C, 0x64}, 0},
};

TEST(Mp3HeaderTest, AcceptsOnlyMpeg1LayerThreeAt44100WithTableRate) {
  for (const HeaderCase& c : kHeaderCases) {
    const auto header = mp3::ParseFrameHeader(c.bytes);
    EXPECT_EQ(header ? header->bitRate : 0, c.bitRate) << c.what;
  }
  EXPECT_TRUE(mp3::ParseFrameHeader(kHeaderCases[4].bytes)->mono);
  EXPECT_FALSE(mp3::ParseFrameHeader(kHeaderCases[0].bytes)->mono);
  const std::array<std::uint8_t, 3> shortInput = {0xFF, 0xFB, 0x90};
  EXPECT_FALSE(mp3::ParseFrameHeader(shortInput));
}

TEST(Mp3HeaderTest, LengthFromSizeTruncatesAndDoesNotWrap) {
  struct {
    std::uint64_t bytes;
    int bitRate;
    std::int64_t seconds;
  } const cases[] = {
      {1600000, 128000, 100},
      {15999, 128000, 0},
      {16000, 128000, 1},
      {12121, 32000, 3},
      // audio bytes × 8 would wrap 32 bits to 1 032 704 and give 8 seconds
      {537000000, 128000, 33562},
      {4294983296, 128000, 268436},
      {0, 320000, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mp3::LengthFromSize(c.bytes, c.bitRate), c.seconds) << c.bytes << " bytes at " << c.bitRate;
  }
}

TEST(Mp3HeaderTest, LengthFromFramesTruncates) {
  EXPECT_EQ(mp3::LengthFromFrames(0), 0);
  EXPECT_EQ(mp3::LengthFromFrames(38), 0);  // 43 776 samples
  EXPECT_EQ(mp3::LengthFromFrames(39), 1);  // 44 928 samples
  EXPECT_EQ(mp3::LengthFromFrames(231), 6);
  EXPECT_EQ(mp3::LengthFromFrames(0xFFFFFFFF), 112195064);
}

TEST(Mp3HeaderTest, FrameCountMustFitTheFileAtTheSmallestFrameSize) {
  EXPECT_TRUE(mp3::FrameCountFits(231, 231 * 104));
  EXPECT_FALSE(mp3::FrameCountFits(231, 231 * 104 - 1));
  EXPECT_FALSE(mp3::FrameCountFits(100000, 1024));
  EXPECT_FALSE(mp3::FrameCountFits(0xFFFFFFFF, 0xFFFFFFFF));
  EXPECT_TRUE(mp3::FrameCountFits(0, 0));
}

// A first frame of 417 bytes with `tag` written at `at`, followed by flags and a frame count.
std::vector<std::uint8_t> FirstFrame(bool mono, const char* tag, std::size_t at, std::uint32_t flags,
                                     std::uint32_t frames, std::size_t framesAt) {
  std::vector<std::uint8_t> frame(417, 0);
  frame[0] = 0xFF;
  frame[1] = 0xFB;
  frame[2] = 0x90;
  frame[3] = mono ? 0xC4 : 0x64;
  for (std::size_t i = 0; i < 4; ++i) frame[at + i] = static_cast<std::uint8_t>(tag[i]);
  for (std::size_t i = 0; i < 4; ++i) {
    frame[at + 4 + i] = static_cast<std::uint8_t>(flags >> (24 - 8 * i));
    frame[framesAt + i] = static_cast<std::uint8_t>(frames >> (24 - 8 * i));
  }
  return frame;
}

TEST(Mp3HeaderTest, VbrFrameCountComesFromXingOrVbriOnly) {
  struct {
    const char* what;
    std::vector<std::uint8_t> frame;
    std::optional<std::uint32_t> frames;
  } const cases[] = {
      {"Xing, stereo", FirstFrame(false, "Xing", 36, 0x0F, 231, 44), 231},
      {"Xing, mono", FirstFrame(true, "Xing", 21, 0x01, 77, 29), 77},
      {"Xing without a frame count", FirstFrame(false, "Xing", 36, 0x0E, 231, 44), std::nullopt},
      {"Info marks constant bit rate", FirstFrame(false, "Info", 36, 0x0F, 231, 44), std::nullopt},
      {"Xing where a mono frame has it, in a stereo frame", FirstFrame(false, "Xing", 21, 0x01, 77, 29),
       std::nullopt},
      {"VBRI", FirstFrame(false, "VBRI", 36, 0x00010000, 5000, 50), 5000},
      {"no tag", FirstFrame(false, "\0\0\0\0", 36, 0x0F, 231, 44), std::nullopt},
  };
  for (const auto& c : cases) {
    const auto header = mp3::ParseFrameHeader(c.frame);
    ASSERT_TRUE(header) << c.what;
    EXPECT_EQ(mp3::VbrFrameCount(c.frame, *header), c.frames) << c.what;
  }
  // A frame cut off before its frame count gives none rather than reading past the end.
  const auto cut = FirstFrame(false, "Xing", 36, 0x0F, 231, 44);
  const std::span<const std::uint8_t> shortFrame(cut.data(), 46);
  EXPECT_EQ(mp3::VbrFrameCount(shortFrame, *mp3::ParseFrameHeader(cut)), std::nullopt);
}

}  // namespace
