#include "recorder/audio/TrackExport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>

#include "recorder/audio/testing/AudioTestFiles.h"
#include "recorder/audio/TrackList.h"
#include "recorder/audio/WavHeader.h"

namespace {

using audio::test::Bytes;
using audio::test::ScratchDir;

std::uint32_t Le32(const Bytes& bytes, int at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}
std::uint16_t Le16(const Bytes& bytes, int at) { return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8); }
std::string Tag(const Bytes& bytes, int at) { return std::string(bytes.begin() + at, bytes.begin() + at + 4); }

TEST(WavHeader, EveryFieldOfAHundredSecondTrack) {
  const auto array = audio::MakeWavHeader(17640000);
  const Bytes header(array.begin(), array.end());
  EXPECT_EQ(Tag(header, 0), "RIFF");
  EXPECT_EQ(Le32(header, 4), 17640036u);
  EXPECT_EQ(Tag(header, 8), "WAVE");
  EXPECT_EQ(Tag(header, 12), "fmt ");
  EXPECT_EQ(Le32(header, 16), 16u);
  EXPECT_EQ(Le16(header, 20), 1);
  EXPECT_EQ(Le16(header, 22), 2);
  EXPECT_EQ(Le32(header, 24), 44100u);
  EXPECT_EQ(Le32(header, 28), 176400u);
  EXPECT_EQ(Le16(header, 32), 4);
  EXPECT_EQ(Le16(header, 34), 16);
  EXPECT_EQ(Tag(header, 36), "data");
  EXPECT_EQ(Le32(header, 40), 17640000u);
}

class TrackExportTest : public testing::Test {
 protected:
  ScratchDir dir;
};

// 1 600 000 bytes at 128 kbit/s measure 100 seconds: 7500 sectors of CD audio.
TEST_F(TrackExportTest, AHundredSecondFileGivesExactSizes) {
  const std::string mp3 = dir.MakeSized("hundred.mp3", 1600000, false);
  ASSERT_EQ(audio::ExportTrack(mp3.c_str(), dir.Path("out.wav").c_str(), audio::ExportFormat::Wav),
            audio::ExportResult::Written);
  ASSERT_EQ(audio::ExportTrack(mp3.c_str(), dir.Path("out.bin").c_str(), audio::ExportFormat::Raw),
            audio::ExportResult::Written);
  const Bytes wav = audio::test::ReadFile(dir.Path("out.wav"));
  const Bytes raw = audio::test::ReadFile(dir.Path("out.bin"));
  ASSERT_EQ(wav.size(), 17640044u);
  EXPECT_EQ(raw.size(), 17640000u);
  EXPECT_EQ(raw.size() % 2352, 0u);
  const auto header = audio::MakeWavHeader(17640000);
  EXPECT_TRUE(std::equal(header.begin(), header.end(), wav.begin()));
  EXPECT_TRUE(std::equal(raw.begin(), raw.end(), wav.begin() + 44));
}

// The same bytes the writer reads for the file as a track, decoded audio and padding alike.
TEST_F(TrackExportTest, RawTrackIsWhatTheTrackListDelivers) {
  const std::string mp3 = audio::test::Fixture("cbr128.mp3");
  ASSERT_EQ(audio::ExportTrack(mp3.c_str(), dir.Path("t.bin").c_str(), audio::ExportFormat::Raw),
            audio::ExportResult::Written);
  audio::TrackList list;
  ASSERT_EQ(list.AddTrack(mp3.c_str()), 1);
  list.cursor = 0;
  list.OpenTrack(0);
  EXPECT_EQ(audio::test::ReadFile(dir.Path("t.bin")), audio::test::ReadAll(list, 4096));
}

TEST_F(TrackExportTest, AVanishedSourceGivesAnEmptyTrack) {
  const std::string gone = dir.Path("gone.mp3");
  ASSERT_EQ(audio::ExportTrack(gone.c_str(), dir.Path("g.wav").c_str(), audio::ExportFormat::Wav),
            audio::ExportResult::Written);
  ASSERT_EQ(audio::ExportTrack(gone.c_str(), dir.Path("g.bin").c_str(), audio::ExportFormat::Raw),
            audio::ExportResult::Written);
  const Bytes wav = audio::test::ReadFile(dir.Path("g.wav"));
  ASSERT_EQ(wav.size(), 44u);
  EXPECT_EQ(Le32(wav, 4), 36u);
  EXPECT_EQ(Le32(wav, 40), 0u);
  EXPECT_TRUE(audio::test::ReadFile(dir.Path("g.bin")).empty());
}

TEST_F(TrackExportTest, AnOutputThatCannotBeCreatedWritesNothing) {
  const std::string mp3 = dir.MakeSized("one.mp3", 16000, false);
  const std::string output = dir.Path("no-such-folder/out.wav");
  EXPECT_EQ(audio::ExportTrack(mp3.c_str(), output.c_str(), audio::ExportFormat::Wav),
            audio::ExportResult::CreateFailed);
  EXPECT_FALSE(std::filesystem::exists(output));
}

TEST_F(TrackExportTest, ReplacesAnExistingFile) {
  const std::string mp3 = dir.MakeSized("one.mp3", 16000, false);  // 1 second
  const std::string output = dir.Write("old.bin", Bytes(500000, 0x77));
  ASSERT_EQ(audio::ExportTrack(mp3.c_str(), output.c_str(), audio::ExportFormat::Raw), audio::ExportResult::Written);
  EXPECT_EQ(audio::test::ReadFile(output).size(), 176400u);
}

#ifndef _WIN32
// A full disk is told apart from success.
TEST_F(TrackExportTest, AFullDiskIsAWriteFailure) {
  const std::string mp3 = dir.MakeSized("hundred.mp3", 1600000, false);
  EXPECT_EQ(audio::ExportTrack(mp3.c_str(), "/dev/full", audio::ExportFormat::Raw), audio::ExportResult::WriteFailed);
}
#endif

}  // namespace
