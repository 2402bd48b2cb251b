#include "testbed/aspi/RawSessionCheck.h"

#include <gtest/gtest.h>

#include "testbed/aspi/SubchannelEncoder.h"
#include "testbed/aspi/TestDiscs.h"

namespace testbed {
namespace {

constexpr Msf kLeadIn{97, 26, 66};

// Runs a whole session through the check; `edit` may spoil the frame of one sector.
std::string RunSession(const DiscLayout& layout, int spoiledLba, void (*edit)(SubchannelFrame&),
                       RawSessionCheck& check) {
  SubchannelEncoder encoder(layout, kLeadIn);
  for (int lba = encoder.FirstLba(); lba < encoder.EndLba(); ++lba) {
    SubchannelFrame f = encoder.Frame(lba);
    if (lba == spoiledLba) edit(f);
    std::string error = check.Next(lba, f, false);
    if (!error.empty()) return error;
  }
  return {};
}

TEST(RawSessionCheckTest, AGoodSessionGivesItsLayout) {
  RawSessionCheck check(false);
  ASSERT_EQ(RunSession(
                AudioLayout({5, 7, 4}), 0, [](SubchannelFrame&) {}, check),
            "");
  DiscLayout layout = check.Layout();
  ASSERT_EQ(layout.tracks.size(), 3u);
  EXPECT_EQ(layout.tracks[0].index0Lba, -150);
  EXPECT_EQ(layout.tracks[0].index1Lba, 0);
  EXPECT_EQ(layout.tracks[1].index1Lba, 375);
  EXPECT_EQ(layout.tracks[2].index1Lba, 900);
  EXPECT_EQ(layout.leadOutLba, 1200);
  EXPECT_EQ(check.Close().unwritten, "");
  EXPECT_TRUE(check.Close().findings.empty());
}

// Recomputes the CRC after an edit, so that only the edited field is wrong.
void Recrc(SubchannelFrame& f) {
  uint16_t crc = QCrc(f.q.data());
  f.q[10] = static_cast<uint8_t>(crc >> 8);
  f.q[11] = static_cast<uint8_t>(crc);
}

TEST(RawSessionCheckTest, RefusesBrokenFrames) {
  const struct {
    const char* name;
    int lba;
    void (*edit)(SubchannelFrame&);
    const char* expected;
  } cases[] = {
      {"CRC", 100, [](SubchannelFrame& f) { f.q[11] ^= 1; }, "CRC"},
      {"absolute time", 100,
       [](SubchannelFrame& f) {
         f.q[9] = 0x01;
         Recrc(f);
       },
       "absolute time"},
      {"relative time", 100,
       [](SubchannelFrame& f) {
         f.q[5] = 0x02;
         Recrc(f);
       },
       "relative time"},
      {"track skipped", 375,
       [](SubchannelFrame& f) {
         f.q[1] = 0x03;
         Recrc(f);
       },
       "follows track 1"},
      {"pre-gap not counting down", -100,
       [](SubchannelFrame& f) {
         f.q[5] = 0x00;
         Recrc(f);
       },
       "relative time"},
      {"lead-in frame with a track number", -1000,
       [](SubchannelFrame& f) {
         f.q[1] = 0x01;
         Recrc(f);
       },
       "TNO"},
      {"ADR 0", 10,
       [](SubchannelFrame& f) {
         f.q[0] = 0x00;
         Recrc(f);
       },
       "ADR"},
      {"BCD", 10,
       [](SubchannelFrame& f) {
         f.q[8] = 0x1A;
         Recrc(f);
       },
       "BCD"},
  };
  for (const auto& c : cases) {
    RawSessionCheck check(false);
    std::string error = RunSession(AudioLayout({5, 7, 4}), c.lba, c.edit, check);
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << " gave: " << error;
    EXPECT_NE(error.find("LBA " + std::to_string(c.lba)), std::string::npos) << c.name << " gave: " << error;
  }
}

// The lead-in announces the layout; the program area is refused where it departs from it.
TEST(RawSessionCheckTest, ProgramAreaIsHeldToTheTableOfContents) {
  const struct {
    const char* name;
    DiscLayout announced;
    Msf leadInStart;
    int refusedLba;
    const char* expected;
  } cases[] = {
      {"track 2 announced a second late",
       [] {
         DiscLayout l = AudioLayout({5, 7, 4});
         l.tracks[1].index1Lba += 75;
         return l;
       }(),
       kLeadIn, 375, "track 2 starts at 00:07:00 where the table of contents puts it at 00:08:00"},
      {"lead-out announced a second late",
       [] {
         DiscLayout l = AudioLayout({5, 7, 4});
         l.leadOutLba += 75;
         return l;
       }(),
       kLeadIn, 1200, "lead-out starts at 00:18:00 where the table of contents puts it at 00:19:00"},
      {"a track the lead-in does not name", AudioLayout({5, 7}), kLeadIn, 900,
       "at or after the lead-out the table of contents puts at 00:14:00"},
      {"lead-in too short for the whole table", AudioLayout({5, 7, 4}), Msf{99, 59, 69}, -150,
       "table of contents lacks"},
  };
  for (const auto& c : cases) {
    SubchannelEncoder toc(c.announced, c.leadInStart), body(AudioLayout({5, 7, 4}), c.leadInStart);
    RawSessionCheck check(false);
    std::string error;
    int lba = body.FirstLba();
    for (; lba < body.EndLba() && error.empty(); ++lba)
      error = check.Next(lba, lba < -150 ? toc.Frame(lba) : body.Frame(lba), false);
    EXPECT_EQ(lba - 1, c.refusedLba) << c.name << " gave: " << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << " gave: " << error;
  }
}

TEST(RawSessionCheckTest, ClosingBeforeTheLeadOutLeavesTheLayoutUnwritten) {
  SubchannelEncoder encoder(AudioLayout({5, 7}), kLeadIn);
  RawSessionCheck stopped(false), shortLeadOut(false);
  for (int lba = encoder.FirstLba(); lba < 500; ++lba)
    ASSERT_EQ(stopped.Next(lba, encoder.Frame(lba), false), "");
  EXPECT_EQ(stopped.Close().unwritten,
            "session closed at LBA 500, before the lead-out the table of contents puts at 00:14:00");
  EXPECT_EQ(stopped.Layout().leadOutLba, 500);  // the disc ends where the writing stopped
  for (int lba = encoder.FirstLba(); lba < 900 + 75; ++lba)
    ASSERT_EQ(shortLeadOut.Next(lba, encoder.Frame(lba), false), "");
  RawSessionCheck::Closing closing = shortLeadOut.Close();
  EXPECT_EQ(closing.unwritten, "");
  EXPECT_EQ(closing.findings, std::vector<std::string>{"lead-out of 75 sectors (6750 needed)"});
}

TEST(RawSessionCheckTest, InvertedCrcOnlyWhenConfigured) {
  SubchannelEncoder encoder(AudioLayout({5}), kLeadIn);
  SubchannelFrame f = DecodePq16(SubchannelEncoder::Pq16(encoder.Frame(encoder.FirstLba()), true).data());
  EXPECT_NE(RawSessionCheck(false).Next(encoder.FirstLba(), f, false), "");
  EXPECT_EQ(RawSessionCheck(true).Next(encoder.FirstLba(), f, false), "");
}

}  // namespace
}  // namespace testbed
