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
  EXPECT_TRUE(check.Close().empty());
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

TEST(RawSessionCheckTest, TableOfContentsMustMatchTheTracks) {
  DiscLayout written = AudioLayout({5, 7, 4});
  DiscLayout claimed = written;
  claimed.tracks[1].index1Lba += 75;
  SubchannelEncoder toc(claimed, kLeadIn), body(written, kLeadIn);
  RawSessionCheck check(false);
  for (int lba = body.FirstLba(); lba < body.EndLba(); ++lba)
    ASSERT_EQ(check.Next(lba, lba < -150 ? toc.Frame(lba) : body.Frame(lba), false), "") << lba;
  std::vector<std::string> findings = check.Close();
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_NE(findings[0].find("track 2"), std::string::npos);
}

TEST(RawSessionCheckTest, InvertedCrcOnlyWhenConfigured) {
  SubchannelEncoder encoder(AudioLayout({5}), kLeadIn);
  SubchannelFrame f = DecodePq16(SubchannelEncoder::Pq16(encoder.Frame(encoder.FirstLba()), true).data());
  EXPECT_NE(RawSessionCheck(false).Next(encoder.FirstLba(), f, false), "");
  EXPECT_EQ(RawSessionCheck(true).Next(encoder.FirstLba(), f, false), "");
}

}  // namespace
}  // namespace testbed
