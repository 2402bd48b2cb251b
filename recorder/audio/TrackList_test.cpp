#include "recorder/audio/TrackList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "recorder/audio/testing/AudioTestFiles.h"

namespace {

using namespace audio;

using audio::test::Bytes;
using audio::test::FitTo;
using audio::test::Fixture;
using audio::test::ReadAll;
using audio::test::ReadFile;
using audio::test::SamePcm;

constexpr std::size_t kSecond = 176400;

// The list is large (its path slots and the source's buffers); keep it off the test's stack.
std::unique_ptr<TrackList> ListOf(std::initializer_list<std::string> paths) {
  auto list = std::make_unique<TrackList>();
  for (const std::string& path : paths) EXPECT_EQ(list->AddTrack(path.c_str()), 1) << path;
  list->Rewind();
  return list;
}

// Each track is its length × 176 400 bytes: the mpg123 program's decoding, cut or padded.
TEST(TrackListTest, EveryTrackIsTheDecodedAudioCutOrPaddedToItsSeconds) {
  struct {
    const char* file;
    int seconds;
  } const cases[] = {
      {"cbr128", 3},         // exactly 3 seconds of audio
      {"cbr128-noinfo", 3},  // 3.03 seconds: cut
      {"slow-start", 31},    // 4 seconds of audio: padded with silence
      {"fast-start", 1},     // cut
      {"truncated", 1},     {"vbr-xing", 6}, {"mono", 3},
  };
  for (const auto& c : cases) {
    auto list = ListOf({Fixture(std::string(c.file) + ".mp3")});
    EXPECT_EQ(list->trackSeconds[0], c.seconds) << c.file;
    EXPECT_EQ(list->trackBytes[0], c.seconds * 176400) << c.file;
    const Bytes expected =
        FitTo(ReadFile(Fixture(std::string(c.file) + ".gapless.raw")), c.seconds * kSecond);
    EXPECT_TRUE(SamePcm(ReadAll(*list, 44100), expected)) << c.file;
  }
}

TEST(TrackListTest, UndecodableBytesStillGiveExactlyTheTrackLength) {
  auto list = ListOf({Fixture("garbage.mp3")});
  EXPECT_EQ(ReadAll(*list, 65536).size(), 33 * kSecond);
}

TEST(TrackListTest, ReadsAcrossTracksInPiecesOfAnySize) {
  const std::string first = Fixture("cbr128.mp3");
  const std::string second = Fixture("track2.mp3");
  Bytes expected = FitTo(ReadFile(Fixture("cbr128.gapless.raw")), 3 * kSecond);
  auto one = ListOf({second});
  const Bytes secondPcm = ReadAll(*one, 44100);
  ASSERT_EQ(secondPcm.size(), 2 * kSecond);
  expected.insert(expected.end(), secondPcm.begin(), secondPcm.end());

  // 529 200 ends a request exactly at the end of the first track.
  for (int piece : {1, 4096, 44100, 529200, 1000000}) {
    auto list = ListOf({first, second});
    EXPECT_EQ(list->totalSeconds, 5);
    EXPECT_EQ(list->totalBytes, 882000);
    EXPECT_TRUE(SamePcm(ReadAll(*list, piece), expected)) << "pieces of " << piece;
    Bytes more(4096);
    EXPECT_EQ(list->Read(more.data(), 4096), 0);
    EXPECT_EQ(list->cursor, 2);
  }
}

TEST(TrackListTest, RewindGivesTheSameStreamAgain) {
  auto list = ListOf({Fixture("track2.mp3"), Fixture("mono.mp3")});
  const Bytes once = ReadAll(*list, 10000);
  list->Rewind();
  EXPECT_EQ(ReadAll(*list, 7777), once);
}

TEST(TrackListTest, AFileGoneAfterItWasAddedGivesSilenceOfItsLength) {
  audio::test::ScratchDir scratch;
  const std::string gone = scratch.Write("gone.mp3", ReadFile(Fixture("cbr320.mp3")));
  auto list = std::make_unique<TrackList>();
  ASSERT_EQ(list->AddTrack(gone.c_str()), 1);
  ASSERT_EQ(list->AddTrack(Fixture("track2.mp3").c_str()), 1);
  std::filesystem::remove(gone);
  list->Rewind();
  const Bytes pcm = ReadAll(*list, 44100);
  ASSERT_EQ(pcm.size(), 5 * kSecond);
  EXPECT_EQ(Bytes(pcm.begin(), pcm.begin() + 3 * kSecond), Bytes(3 * kSecond, 0));
  EXPECT_NE(Bytes(pcm.begin() + 3 * kSecond, pcm.end()), Bytes(2 * kSecond, 0));
}

TEST(TrackListTest, TheTagExampleIsOneHundredSecondsAndSevenThousandFiveHundredSectors) {
  audio::test::ScratchDir scratch;
  auto list = ListOf({scratch.MakeSized("tagged.mp3", 1600128, true)});
  EXPECT_EQ(list->trackSeconds[0], 100);
  EXPECT_EQ(ReadAll(*list, 2352 * 13).size(), 7500u * 2352);
}

TEST(TrackListTest, HoldsNinetyNineTracks) {
  audio::test::ScratchDir scratch;
  const std::string second = scratch.MakeSized("one.mp3", 16000, false);
  auto list = std::make_unique<TrackList>();
  for (int i = 0; i < 99; ++i) ASSERT_EQ(list->AddTrack(second.c_str()), 1) << i;
  EXPECT_EQ(list->AddTrack(second.c_str()), 0);
  EXPECT_EQ(list->count, 99);
  EXPECT_EQ(list->totalSeconds, 99);
}

TEST(TrackListTest, HoldsUpTo4919Seconds) {
  audio::test::ScratchDir scratch;
  const std::string long4000 = scratch.MakeSized("4000.mp3", 4000 * 16000, false);
  const std::string s919 = scratch.MakeSized("919.mp3", 919 * 16000, false);
  const std::string s920 = scratch.MakeSized("920.mp3", 920 * 16000, false);
  const std::string s1 = scratch.MakeSized("1.mp3", 16000, false);

  auto full = ListOf({long4000, s919});
  EXPECT_EQ(full->totalSeconds, 4919);
  EXPECT_EQ(full->totalBytes, 4919 * 176400);
  EXPECT_EQ(full->AddTrack(s1.c_str()), 0);
  EXPECT_EQ(full->count, 2);

  auto over = ListOf({long4000});
  EXPECT_EQ(over->AddTrack(s920.c_str()), 0);
  EXPECT_EQ(over->count, 1);
  EXPECT_EQ(over->totalSeconds, 4000);
  EXPECT_EQ(over->totalBytes, 4000 * 176400);
}

TEST(TrackListTest, RefusedFilesLeaveTheListAsItWas) {
  auto list = ListOf({Fixture("track2.mp3")});
  for (const char* file : {"id3v2.mp3", "r48.mp3", "no-such-file.mp3"}) {
    EXPECT_EQ(list->AddTrack(Fixture(file).c_str()), 0) << file;
  }
  EXPECT_EQ(list->AddTrack(nullptr), 0);
  EXPECT_EQ(list->count, 1);
  EXPECT_EQ(list->totalSeconds, 2);
  EXPECT_EQ(list->totalBytes, 2 * 176400);
}

// A path is stored whole or refused: one that does not fit its slot is never cut to another name.
TEST(TrackListTest, PathsUpToTheSlotAreStoredWholeLongerOnesRefused) {
  audio::test::ScratchDir scratch;
  const std::string base = scratch.Path("");
  const std::size_t slot = TrackList::kPathSlot;
  ASSERT_LT(base.size() + 20, slot);
  // A folder whose name brings the file's path to exactly slot - 1 characters.
  const std::string folder = base + std::string(slot - 1 - base.size() - 6, 'd');
  std::filesystem::create_directories(folder);
  const Bytes mp3 = ReadFile(Fixture("track2.mp3"));
  const std::string fits = scratch.Write(folder + "/a.mp3", mp3);
  ASSERT_EQ(fits.size(), slot - 1);
  const std::string tooLong = scratch.Write(folder + "/ab.mp3", mp3);

  auto list = std::make_unique<TrackList>();
  EXPECT_EQ(list->AddTrack(fits.c_str()), 1);
  EXPECT_EQ(std::string(list->trackPath[0]), fits);
  EXPECT_EQ(list->AddTrack(tooLong.c_str()), 0);
  EXPECT_EQ(list->count, 1);
}

TEST(TrackListTest, ClearEmptiesTheList) {
  auto list = ListOf({Fixture("track2.mp3")});
  list->Clear();
  EXPECT_EQ(list->count, 0);
  EXPECT_EQ(list->totalBytes, 0);
  list->Rewind();
  Bytes buffer(100);
  EXPECT_EQ(list->Read(buffer.data(), 100), 0);
  EXPECT_EQ(list->AddTrack(Fixture("cbr128.mp3").c_str()), 1);
  EXPECT_EQ(list->totalSeconds, 3);
}

}  // namespace
