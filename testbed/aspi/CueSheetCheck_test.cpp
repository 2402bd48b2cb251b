#include "testbed/aspi/CueSheetCheck.h"

#include <gtest/gtest.h>

#include "testbed/aspi/TestDiscs.h"

namespace testbed {
namespace {

constexpr Msf kCapacity{79, 59, 74};

TEST(CueSheetCheckTest, ThreeTracksGiveTheirLayout) {
  CueSheetResult r = CheckCueSheet(AudioCueSheet({180, 200, 95}), kCapacity);
  ASSERT_EQ(r.error, "");
  ASSERT_EQ(r.layout.tracks.size(), 3u);
  EXPECT_EQ(r.layout.tracks[0].index0Lba, -150);
  EXPECT_EQ(r.layout.tracks[0].index1Lba, 0);
  EXPECT_EQ(r.layout.tracks[1].index1Lba, 13500);
  EXPECT_EQ(r.layout.tracks[2].index1Lba, 28500);
  EXPECT_EQ(r.layout.leadOutLba, 35625);
  EXPECT_TRUE(r.notes.empty());
}

TEST(CueSheetCheckTest, ShortTrackIsNotedNotRefused) {
  CueSheetResult r = CheckCueSheet(AudioCueSheet({3, 10}), kCapacity);
  EXPECT_EQ(r.error, "");
  ASSERT_EQ(r.notes.size(), 1u);
  EXPECT_NE(r.notes[0].find("track 1"), std::string::npos);
}

TEST(CueSheetCheckTest, RefusesWhatAStrictDriveRefuses) {
  using Edit = void (*)(std::vector<uint8_t>&);
  const struct {
    const char* name;
    Edit edit;
    const char* expected;
  } cases[] = {
      {"torn entry", [](auto& c) { c.pop_back(); }, "8-byte entries"},
      {"lead-in not first", [](auto& c) { std::swap_ranges(c.begin(), c.begin() + 8, c.begin() + 8); },
       "lead-in"},
      {"lead-out not last", [](auto& c) { c.resize(c.size() - 8); }, "lead-out"},
      {"gap in track numbers", [](auto& c) { c[3 * 8 + 1] = 3; }, "jumps"},
      {"time going back", [](auto& c) { c[3 * 8 + 5] = 0; }, "does not rise"},
      {"seconds out of range", [](auto& c) { c[2 * 8 + 6] = 60; }, "out of range"},
      {"first track late", [](auto& c) { c[8 + 7] = 1; }, "00:00:00"},
      {"short pre-gap", [](auto& c) { c[2 * 8 + 6] = 1; }, "pre-gap"},
      {"data track", [](auto& c) { c[2 * 8 + 3] = 0x10; }, "data form"},
      {"data track claimed for audio", [](auto& c) { c[2 * 8] = 0x41; },
       "control nibble 4 contradicts data form 0"},
      {"data track claimed for the lead-out", [](auto& c) { c[c.size() - 8] = 0x41; },
       "contradicts data form 1"},
      {"lead-in with another CTL than track 1", [](auto& c) { c[0] = 0x21; }, "lead-in's control nibble"},
      {"first track not 1",
       [](auto& c) {
         for (size_t e = 8; e + 8 < c.size(); e += 8) c[e + 1] += 1;
       },
       "must be track 1, not 2"},
      {"lead-out beyond the disc", [](auto& c) { c[c.size() - 3] = 80; }, "beyond"},
      {"ADR 0", [](auto& c) { c[2 * 8] = 0x00; }, "ADR 0"},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> sheet = AudioCueSheet({60, 60, 60});
    c.edit(sheet);
    CueSheetResult r = CheckCueSheet(sheet, kCapacity);
    EXPECT_NE(r.error.find(c.expected), std::string::npos) << c.name << " gave: " << r.error;
  }
}

TEST(CueSheetCheckTest, LongDiscCountsMinutesPastFiftyNine) {
  CueSheetResult r = CheckCueSheet(AudioCueSheet({4919}), Msf{99, 59, 74});
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.layout.leadOutLba, 4919 * 75);
}

}  // namespace
}  // namespace testbed
