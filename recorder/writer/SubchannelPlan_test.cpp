#include "recorder/writer/SubchannelPlan.h"

#include <gtest/gtest.h>

#include <vector>

#include "recorder/audio/TrackList.h"
#include "recorder/writer/PqSubchannel.h"
#include "recorder/writer/PwSubchannel.h"
#include "recorder/writer/testing/RecorderOperations.h"

namespace {

using namespace writer;
using writer::test::Bytes;
using writer::test::kExampleCueSheet;

const device::MsfTime kLeadInStart = device::MsfTime::FromMsf(97, 26, 66);
constexpr int kLeadInLba = 97 * 4500 + 26 * 75 + 66 - 450150;  // -11634

// Every frame of the 180, 200 and 95-second disc from the lead-in start to `lastLba`.
std::vector<QFrame> FramesUpTo(int lastLba, SubchannelPlan::Encoder encoder = SubchannelPlan::Encoder::Pw96) {
  SubchannelPlan plan;
  EXPECT_EQ(plan.Build(encoder, 0, kExampleCueSheet.data(), static_cast<int>(kExampleCueSheet.size()),
                       kLeadInStart),
            0);
  std::vector<QFrame> frames;
  for (int lba = kLeadInLba; lba <= lastLba; ++lba) frames.push_back(plan.Next(lba));
  return frames;
}

const QFrame& At(const std::vector<QFrame>& frames, int lba) { return frames.at(lba - kLeadInLba); }

TEST(SubchannelPlan, BuildRefusesCueSheetsThatMakeNoDisc) {
  struct Case {
    const char* name;
    int at;  // byte changed, -1 none
    uint8_t value;
    int format;
    int length;
  } const cases[] = {
      {"session format 0x30", -1, 0, 0x30, 48},
      {"length not a multiple of 8", -1, 0, 0, 47},
      {"empty", -1, 0, 0, 0},
      {"lead-in not first", 1, 0x01, 0, 48},
      {"lead-out not last", 41, 0x04, 0, 48},
      {"track number skips one", 25, 0x04, 0, 48},
      {"track number 100", 33, 100, 0, 48},
      {"times not rising", 29, 0x00, 0, 48},
      {"second 60", 22, 60, 0, 48},
      {"frame 75", 23, 75, 0, 48},
      {"minute 90", 21, 90, 0, 48},
  };
  for (const Case& c : cases) {
    Bytes cue = kExampleCueSheet;
    if (c.at >= 0) cue[c.at] = c.value;
    SubchannelPlan plan;
    EXPECT_NE(plan.Build(SubchannelPlan::Encoder::Pq16, c.format, cue.data(), c.length, kLeadInStart), 0)
        << c.name;
  }
  SubchannelPlan plan;
  for (int format : {0x00, 0x10, 0x20}) {
    EXPECT_EQ(plan.Build(SubchannelPlan::Encoder::Pq16, format, kExampleCueSheet.data(), 48, kLeadInStart), 0);
  }
  EXPECT_EQ(plan.FirstTrack(), 1);
  EXPECT_EQ(plan.LastTrack(), 3);
  EXPECT_EQ(plan.CurrentLba(), kLeadInLba);
}

TEST(SubchannelPlan, LeadInRepeatsEachTableOfContentsItemThreeTimes) {
  const std::vector<QFrame> frames = FramesUpTo(-151);
  const uint8_t points[] = {0x01, 0x02, 0x03, 0xA0, 0xA1, 0xA2};
  for (size_t i = 0; i < 21; ++i) {
    SCOPED_TRACE(i);
    const QFrame& f = frames[i];
    EXPECT_EQ(f.bytes[0], 0x01);  // CTL 0, ADR 1
    EXPECT_EQ(f.bytes[1], 0x00);
    EXPECT_EQ(f.bytes[2], points[i / 3 % 6]);
    EXPECT_FALSE(f.p);
  }
  // MIN SEC FRAME count the lead-in's sectors; the points carry their own times, in BCD.
  EXPECT_EQ(frames[100].bytes[3], 0x00);
  EXPECT_EQ(frames[100].bytes[4], 0x01);
  EXPECT_EQ(frames[100].bytes[5], 0x25);
  const uint8_t track2[] = {0x01, 0x00, 0x02, 0x00, 0x00, 0x03, 0x00, 0x03, 0x02, 0x00};
  EXPECT_TRUE(std::equal(track2, track2 + 10, frames[3].bytes)) << "point 02 at 03:02:00";
  const uint8_t a0[] = {0x01, 0x00, 0xA0, 0x00, 0x00, 0x09, 0x00, 0x01, 0x00, 0x00};
  EXPECT_TRUE(std::equal(a0, a0 + 10, frames[9].bytes)) << "first track 1, format 0";
  EXPECT_EQ(frames[12].bytes[7], 0x03);  // A1: last track
  EXPECT_EQ(frames[15].bytes[7], 0x07);  // A2: lead-out at 07:57:00
  EXPECT_EQ(frames[15].bytes[8], 0x57);
  EXPECT_EQ(frames[15].bytes[9], 0x00);
  EXPECT_EQ(frames.back().bytes[2], points[(frames.size() - 1) / 3 % 6]);
}

struct PositionCase {
  int lba;
  uint8_t tno, index;
  uint8_t min, sec, frame;  // relative, BCD
  bool p;
};

TEST(SubchannelPlan, ProgramAreaFramesCarryTrackIndexTimesAndPause) {
  const std::vector<QFrame> frames = FramesUpTo(35625 + 300);
  const PositionCase cases[] = {
      {-150, 0x01, 0x00, 0x00, 0x02, 0x00, true},  // pause of track 1 counts down
      {-1, 0x01, 0x00, 0x00, 0x00, 0x01, true},
      {0, 0x01, 0x01, 0x00, 0x00, 0x00, true},
      {1, 0x01, 0x01, 0x00, 0x00, 0x01, false},
      {13349, 0x01, 0x01, 0x02, 0x57, 0x74, false},
      {13350, 0x01, 0x01, 0x02, 0x58, 0x00, true},  // last 150 sectors before track 2
      {13499, 0x01, 0x01, 0x02, 0x59, 0x74, true},
      {13500, 0x02, 0x01, 0x00, 0x00, 0x00, true},
      {13501, 0x02, 0x01, 0x00, 0x00, 0x01, false},
      {35474, 0x03, 0x01, 0x01, 0x32, 0x74, false},
      {35475, 0x03, 0x01, 0x01, 0x33, 0x00, true},
      {35625, 0xAA, 0x01, 0x00, 0x00, 0x00, true},  // first lead-out sector
      {35626, 0xAA, 0x01, 0x00, 0x00, 0x01, false},
      {35774, 0xAA, 0x01, 0x00, 0x01, 0x74, false},
      {35775, 0xAA, 0x01, 0x00, 0x02, 0x00, true},  // then 19 on, 19 off
      {35793, 0xAA, 0x01, 0x00, 0x02, 0x18, true},
      {35794, 0xAA, 0x01, 0x00, 0x02, 0x19, false},
      {35812, 0xAA, 0x01, 0x00, 0x02, 0x37, false},
      {35813, 0xAA, 0x01, 0x00, 0x02, 0x38, true},
  };
  for (const PositionCase& c : cases) {
    SCOPED_TRACE(c.lba);
    const QFrame& f = At(frames, c.lba);
    EXPECT_EQ(f.bytes[0], 0x01);
    EXPECT_EQ(f.bytes[1], c.tno);
    EXPECT_EQ(f.bytes[2], c.index);
    EXPECT_EQ(f.bytes[3], c.min);
    EXPECT_EQ(f.bytes[4], c.sec);
    EXPECT_EQ(f.bytes[5], c.frame);
    EXPECT_EQ(f.bytes[6], 0x00);
    EXPECT_EQ(f.p, c.p);
  }
  // Absolute time: LBA 0 is 00:02:00, the lead-out 07:57:00.
  EXPECT_EQ(At(frames, 0).bytes[7], 0x00);
  EXPECT_EQ(At(frames, 0).bytes[8], 0x02);
  EXPECT_EQ(At(frames, 35625).bytes[7], 0x07);
  EXPECT_EQ(At(frames, 35625).bytes[8], 0x57);
  EXPECT_EQ(At(frames, 35625).bytes[9], 0x00);
}

TEST(QFrame, CrcIsCcittMsbFirstFromZeroAndComplementedOnlyForTheDisc) {
  const uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  EXPECT_EQ(QCrc(check, 9), 0x31C3);  // CRC-16/XMODEM check value

  const QFrame plain = FramesUpTo(0, SubchannelPlan::Encoder::Pq16).back();
  const QFrame complemented = FramesUpTo(0, SubchannelPlan::Encoder::Pw96).back();
  const uint16_t crc = QCrc(plain.bytes, 10);
  EXPECT_EQ(plain.bytes[10] << 8 | plain.bytes[11], crc);
  EXPECT_EQ(complemented.bytes[10], static_cast<uint8_t>(~plain.bytes[10]));
  EXPECT_EQ(complemented.bytes[11], static_cast<uint8_t>(~plain.bytes[11]));
}

TEST(QFrame, KindFixesAdrAndNumbersAreBcdExceptPoints) {
  const std::pair<int, int> kinds[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {7, 1}};
  for (auto [kind, adr] : kinds) EXPECT_EQ(QFrame(kind).Adr(), adr) << kind;
  QFrame frame;
  frame.SetNumber(2, 0xA0);
  frame.SetNumber(7, 1);
  frame.SetNumber(8, 59);
  frame.SetNumber(9, 0xAA);
  EXPECT_EQ(frame.bytes[2], 0xA0);
  EXPECT_EQ(frame.bytes[7], 0x01);
  EXPECT_EQ(frame.bytes[8], 0x59);
  EXPECT_EQ(frame.bytes[9], 0xAA);
}

TEST(SubchannelEncoders, PqPacksTheFrameAndThePauseFlag) {
  QFrame frame;
  for (int i = 0; i < 12; ++i) frame.bytes[i] = static_cast<uint8_t>(0x10 + i);
  PqSubchannel pq;
  pq.Encode(frame);
  EXPECT_EQ(pq.GetSize(), 16);
  EXPECT_TRUE(std::equal(frame.bytes, frame.bytes + 12, pq.GetBytes()));
  EXPECT_EQ(Bytes(pq.GetBytes() + 12, pq.GetBytes() + 16), (Bytes{0, 0, 0, 0}));
  frame.p = true;
  pq.Encode(frame);
  EXPECT_EQ(pq.GetBytes()[15], 0x80);
}

TEST(SubchannelEncoders, PwPutsQInBit6MostSignificantFirstAndPInBit7) {
  QFrame frame;
  frame.bytes[0] = 0x41;
  frame.bytes[11] = 0x80;
  PwSubchannel pw;
  pw.Encode(frame);
  EXPECT_EQ(pw.GetSize(), 96);
  Bytes expected(96, 0);
  expected[1] = expected[7] = 0x40;
  expected[88] = 0x40;
  EXPECT_EQ(Bytes(pw.GetBytes(), pw.GetBytes() + 96), expected);
  frame.p = true;
  pw.Encode(frame);
  for (int i = 0; i < 96; ++i) EXPECT_EQ(pw.GetBytes()[i] & 0xBF, 0x80) << i;
  EXPECT_EQ(pw.GetBytes()[7], 0xC0);
}

TEST(DiscLayout, LongestListPutsTheLeadOutAt82Minutes1Second) {
  auto list = std::make_unique<audio::TrackList>();
  writer::test::SetTrackSeconds(*list, {4919});
  EXPECT_EQ(list->BuildCueSheet(), 32);
  const uint8_t leadOut[] = {0x01, 0xAA, 0x01, 0x01, 0x00, 82, 1, 0};
  EXPECT_TRUE(std::equal(leadOut, leadOut + 8, list->cueSheet + 24));
  EXPECT_EQ(list->BuildTrackTable(), 20);
  EXPECT_EQ(list->trackTable[16] << 24 | list->trackTable[17] << 16 | list->trackTable[18] << 8 |
                list->trackTable[19],
            4919 * 75 - 1);
}

}  // namespace
