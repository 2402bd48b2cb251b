#include "recorder/audio/Mp3Source.h"

#include <gtest/gtest.h>

#include "recorder/audio/testing/AudioTestFiles.h"

namespace {

using namespace audio;

using audio::test::Bytes;
using audio::test::Fixture;
using audio::test::ReadAll;
using audio::test::ReadFile;
using audio::test::SamePcm;

TEST(Mp3SourceTest, OpenAcceptsMpeg1LayerThreeAt44100AndMeasuresIt) {
  struct {
    const char* file;
    int seconds;  // 0: refused
  } const cases[] = {
      {"cbr32.mp3", 3},       {"cbr128.mp3", 3},        {"cbr192.mp3", 3},
      {"cbr320.mp3", 3},      {"cbr128-noinfo.mp3", 3}, {"cbr128-tag.mp3", 3},
      {"mono.mp3", 3},        {"vbr-xing.mp3", 6},  // by its frame count; the size rule would say 11
      {"slow-start.mp3", 31},                       // no Xing header: the first frame's rate stands
      {"fast-start.mp3", 1},  {"truncated.mp3", 1},     {"garbage.mp3", 33},
      {"id3v2.mp3", 0},       {"r48.mp3", 0},           {"mpeg2-22.mp3", 0},
      {"mpeg2-24.mp3", 0},    {"mpeg25-11.mp3", 0},     {"layer2.mp2", 0},
      {"free.mp3", 0},        {"no-such-file.mp3", 0},
  };
  Mp3Source source;
  for (const auto& c : cases) {
    EXPECT_EQ(source.Open(Fixture(c.file).c_str()), c.seconds ? 1 : 0) << c.file;
    EXPECT_EQ(source.GetLength(), c.seconds) << c.file;
    EXPECT_EQ(source.GetSampleRate(), c.seconds ? 44100 : 0) << c.file;
  }
}

TEST(Mp3SourceTest, LengthComesFromTheSizeInSixtyFourBitsLessTheTagTrailer) {
  audio::test::ScratchDir scratch;
  struct {
    std::uint64_t size;
    bool tag;
    int seconds;  // 0: refused
  } const cases[] = {
      {1600128, true, 100},
      {1600100, true, 99},  // the trailer is not audio
      {1600100, false, 100},
      {15999, false, 0},  // 0 seconds would make a track no drive accepts
      {16127, true, 0},
      {537000000, false, 33562},   // over 268 MB: bytes × 8 wraps 32 bits
      {4294983296, true, 268436},  // over 4 GB
      {3, false, 0},               // shorter than a header
  };
  Mp3Source source;
  for (const auto& c : cases) {
    const std::string path = scratch.MakeSized("sized.mp3", c.size, c.tag);
    EXPECT_EQ(source.Open(path.c_str()), c.seconds ? 1 : 0) << c.size;
    EXPECT_EQ(source.GetLength(), c.seconds) << c.size;
    source.Close();
  }
}

TEST(Mp3SourceTest, PiecesOfAnySizeGiveTheSameStream) {
  for (const char* file : {"cbr128.mp3", "mono.mp3", "vbr-xing.mp3"}) {
    Mp3Source source;
    ASSERT_EQ(source.Open(Fixture(file).c_str()), 1);
    const Bytes whole = ReadAll(source, 44100);
    ASSERT_GT(whole.size(), 100000u) << file;
    for (int piece : {1, 4096, 4608, 4609}) {
      ASSERT_EQ(source.Open(Fixture(file).c_str()), 1);
      EXPECT_EQ(ReadAll(source, piece), whole) << file << " in pieces of " << piece;
      EXPECT_EQ(source.Read(nullptr, 0), 0);
      Bytes more(16);
      EXPECT_EQ(source.Read(more.data(), 16), 0) << "after the end";
    }
  }
}

// The mpg123 program decodes the same files with the same library: the streams must match.
TEST(Mp3SourceTest, DecodesAsTheMpg123ProgramDoes) {
  const char* files[] = {"cbr32", "cbr128",   "cbr320",     "cbr128-noinfo", "cbr128-tag",
                         "mono",  "vbr-xing", "slow-start", "fast-start",    "truncated"};
  for (const auto& [gapless, suffix] : {std::pair{Mp3Decoder::Gapless::On, ".gapless.raw"},
                                        std::pair{Mp3Decoder::Gapless::Off, ".nogapless.raw"}}) {
    Mp3Source source(gapless);
    for (const std::string file : files) {
      ASSERT_EQ(source.Open(Fixture(file + ".mp3").c_str()), 1) << file;
      EXPECT_TRUE(SamePcm(ReadAll(source, 4096), ReadFile(Fixture(file + suffix)))) << file << suffix;
    }
  }
}

TEST(Mp3SourceTest, MonoIsSpreadToBothChannels) {
  Mp3Source source;
  ASSERT_EQ(source.Open(Fixture("mono.mp3").c_str()), 1);
  const Bytes pcm = ReadAll(source, 4096);
  ASSERT_EQ(pcm.size(), 3u * 176400);
  int audible = 0;
  for (std::size_t i = 0; i < pcm.size(); i += 4) {
    ASSERT_EQ(pcm[i], pcm[i + 2]) << "at byte " << i;
    ASSERT_EQ(pcm[i + 1], pcm[i + 3]) << "at byte " << i;
    audible += pcm[i + 1] != 0 && pcm[i + 1] != 0xFF;
  }
  EXPECT_GT(audible, 10000);
}

TEST(Mp3SourceTest, CloseResetsAndTheSourceOpensAgain) {
  Mp3Source source;
  ASSERT_EQ(source.Open(Fixture("cbr320.mp3").c_str()), 1);
  Bytes some(1000);
  ASSERT_EQ(source.Read(some.data(), 1000), 1000);  // leaves part of a frame in the carry-over
  source.Close();
  EXPECT_EQ(source.GetLength(), 0);
  EXPECT_EQ(source.Read(some.data(), 1000), 0);

  // Reopened mid-stream or after a refusal, a source starts afresh on the new file.
  ASSERT_EQ(source.Open(Fixture("cbr320.mp3").c_str()), 1);
  ASSERT_EQ(source.Read(some.data(), 1000), 1000);
  EXPECT_EQ(source.Open(Fixture("id3v2.mp3").c_str()), 0);
  EXPECT_EQ(source.Read(some.data(), 1000), 0);
  ASSERT_EQ(source.Open(Fixture("track2.mp3").c_str()), 1);
  const Bytes again = ReadAll(source, 4096);
  Mp3Source fresh;
  ASSERT_EQ(fresh.Open(Fixture("track2.mp3").c_str()), 1);
  EXPECT_EQ(again, ReadAll(fresh, 4096));
}

// Nothing resampled or misread gets into the track: the audio ends where the rate changes.
TEST(Mp3SourceTest, AudioEndsWhereTheStreamTurnsIntoAnotherRate) {
  Mp3Source source;
  ASSERT_EQ(source.Open(Fixture("rate-change.mp3").c_str()), 1);
  EXPECT_EQ(source.GetLength(), 4);
  EXPECT_TRUE(SamePcm(ReadAll(source, 4096), ReadFile(Fixture("cbr128-noinfo.gapless.raw"))));
}

// A Xing header whose frame count no file of this size can hold is not believed: 64 KiB at
// 128 kbit/s is 4 seconds, not the 2612 seconds of 100 000 frames.
TEST(Mp3SourceTest, FrameCountTheFileCannotHoldFallsBackToTheSizeRule) {
  audio::test::ScratchDir scratch;
  Bytes file(65536, 0);
  const std::uint8_t header[] = {0xFF, 0xFB, 0x90, 0x64};
  std::copy(header, header + 4, file.begin());
  const std::uint8_t xing[] = {'X', 'i', 'n', 'g', 0, 0, 0, 1, 0x00, 0x01, 0x86, 0xA0};
  std::copy(xing, xing + 12, file.begin() + 36);
  Mp3Source source;
  ASSERT_EQ(source.Open(scratch.Write("crafted.mp3", file).c_str()), 1);
  EXPECT_EQ(source.GetLength(), 4);
}

// Three seconds of audio, then damage: a block of noise and, behind it, the audio once more (a),
// or megabytes of zeros (b). The stream ends at the damage for good, and finding that out reads
// no more than a bounded stretch of the file.
TEST(Mp3SourceTest, DamageMidFileEndsTheStreamForGoodAndBoundsTheWork) {
  audio::test::ScratchDir scratch;
  const Bytes audio = ReadFile(Fixture("cbr128.mp3"));
  Bytes noise(100000);
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint8_t>(i * 2654435761u >> 13);
  Bytes damagedThenAudio = audio;
  damagedThenAudio.insert(damagedThenAudio.end(), noise.begin(), noise.end());
  damagedThenAudio.insert(damagedThenAudio.end(), audio.begin(), audio.end());
  Bytes thenZeros = audio;
  thenZeros.resize(audio.size() + 32 * 1024 * 1024, 0);
  const struct {
    const char* name;
    const Bytes& file;
  } cases[] = {{"noise, then audio", damagedThenAudio}, {"zeros", thenZeros}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Mp3Source source;
    ASSERT_EQ(source.Open(scratch.Write("damaged.mp3", c.file).c_str()), 1);
    Bytes buffer(30576);
    std::size_t total = 0;
    int got = 0;
    do {
      got = source.Read(buffer.data(), static_cast<int>(buffer.size()));
      total += static_cast<std::size_t>(got);
    } while (got == static_cast<int>(buffer.size()));
    EXPECT_LE(total, 4 * 176400u);  // the first part's audio, not the second
    EXPECT_LE(source.GetInputBytesRead(), static_cast<std::int64_t>(audio.size()) + 256 * 1024);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(source.Read(buffer.data(), static_cast<int>(buffer.size())), 0) << i;
  }
}

}  // namespace
