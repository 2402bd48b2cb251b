#include "recorder/writer/CdRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "recorder/device/testing/FakeScsiDevice.h"
#include "recorder/device/testing/TraceCapture.h"
#include "recorder/writer/MmcRecorder.h"
#include "recorder/writer/RicRecorder.h"
#include "recorder/writer/testing/RecorderOperations.h"

namespace {

using namespace device;
using namespace device::test;
using namespace writer;
using namespace writer::test;

using Bytes = std::vector<uint8_t>;

class CdRecorderTest : public testing::Test {
 protected:
  CdRecorderTest() { SetTrackSeconds(tracks, {180, 200, 95}); }

  FakeScsiDevice device;
  audio::TrackList tracks;
  MmcRecorder mmc{&device, &tracks};
  RicRecorder ric{&device, &tracks};
  TraceCapture trace;
};

TEST_F(CdRecorderTest, EachOperationSendsItsBlockAndReportsItsFailureOnce) {
  for (const OperationCase& c : RecorderOperations()) {
    SCOPED_TRACE(c.name);
    device.sent.clear();
    device.Answer(c.cdb[0], 0, c.reply);
    EXPECT_EQ(c.run(mmc, ric), 0);
    ASSERT_EQ(device.sent.size(), 1u);
    const SentCommand& sent = device.sent[0];
    EXPECT_EQ(sent.cdb, c.cdb);
    EXPECT_EQ(sent.direction, c.direction);
    EXPECT_EQ(sent.length, c.length);
    EXPECT_EQ(sent.async, c.async);
    if (!c.outData.empty()) {
      EXPECT_EQ(sent.outData, c.outData);
    }

    // The drive fails with sense data.
    trace.texts.clear();
    device.Answer(c.cdb[0], 2);
    EXPECT_EQ(c.run(mmc, ric), c.failedResult);
    if (c.failedMessage) {
      EXPECT_EQ(trace.texts, std::vector<std::string>{c.failedMessage});
    } else {
      EXPECT_TRUE(trace.texts.empty());
    }
    trace.texts.clear();
  }
  EXPECT_TRUE(trace.texts.empty());
}

TEST_F(CdRecorderTest, SetSpeedSends177KilobytesPerMultiple) {
  const std::pair<int, uint16_t> cases[] = {{1, 177},     {2, 354},      {4, 708},
                                            {6, 1062},    {8, 0x0588},   {0, 0xFFFF},
                                            {370, 65490}, {371, 0xFFFF}, {-1, 0xFFFF}};
  for (auto [multiple, speed] : cases) {
    device.sent.clear();
    EXPECT_EQ(mmc.SetSpeed(0, multiple), 0);
    const Bytes& cdb = device.sent.at(0).cdb;
    EXPECT_EQ(cdb[4] << 8 | cdb[5], speed) << multiple;
    EXPECT_EQ(cdb[2] << 8 | cdb[3], 0xFFFF) << multiple;
  }
}

TEST_F(CdRecorderTest, WriteSectorsAdvancesTheAddressOnlyWhenStarted) {
  int lba = -150;
  EXPECT_EQ(mmc.WriteSectors(lba, kAudio.data(), 13), 0);
  EXPECT_EQ(lba, -137);
  device.Answer(0x2A, 1);
  EXPECT_EQ(mmc.WriteSectors(lba, kAudio.data(), 13), 1);
  EXPECT_EQ(lba, -137);
}

// A MODE SENSE(10) reply: header with the given lengths, then a page 05h of pageLength + 2 bytes.
Bytes ModeSenseReply(uint16_t modeDataLength, uint16_t blockDescriptorLength, uint8_t pageLength) {
  Bytes reply(208, 0);
  reply[0] = static_cast<uint8_t>(modeDataLength >> 8);
  reply[1] = static_cast<uint8_t>(modeDataLength);
  reply[6] = static_cast<uint8_t>(blockDescriptorLength >> 8);
  reply[7] = static_cast<uint8_t>(blockDescriptorLength);
  const size_t page = 8 + blockDescriptorLength;
  for (size_t i = page; i < reply.size(); ++i) reply[i] = static_cast<uint8_t>(i);
  if (page + 1 < reply.size()) {
    reply[page] = 0x85;
    reply[page + 1] = pageLength;
  }
  return reply;
}

TEST_F(CdRecorderTest, ModeSenseCopiesOnlyAPageThatArrivedAndFits) {
  struct {
    const char* name;
    Bytes reply;
    int result;
    const char* message;
  } const cases[] = {
      {"header only", ModeSenseReply(6, 0, 0x36), 1, "No mode page data received."},
      {"56-byte page", ModeSenseReply(62, 0, 0x36), 0, nullptr},
      {"56-byte page after a block descriptor", ModeSenseReply(70, 8, 0x36), 0, nullptr},
      {"58-byte page", ModeSenseReply(64, 0, 0x38), 2, "Requested mode page exceeds provided buffer size."},
      {"block descriptor past the reply", ModeSenseReply(0x2000, 0x1000, 0x36), 1,
       "No mode page data received."},
      {"page past the reply", ModeSenseReply(0xFF, 180, 0x36), 1, "No mode page data received."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    trace.texts.clear();
    device.Answer(0x5A, 0, c.reply);
    uint8_t buffer[56];
    std::fill_n(buffer, 56, 0xEE);
    EXPECT_EQ(mmc.ModeSense(5, buffer, 56), c.result);
    if (c.message) {
      EXPECT_EQ(trace.texts, std::vector<std::string>{c.message});
      EXPECT_EQ(Bytes(buffer, buffer + 56), Bytes(56, 0));
    } else {
      EXPECT_TRUE(trace.texts.empty());
      const size_t offset = 8 + (c.reply[6] << 8 | c.reply[7]);
      EXPECT_EQ(Bytes(buffer, buffer + 56), Bytes(c.reply.begin() + offset, c.reply.begin() + offset + 56));
    }
  }
}

Bytes DiscInfoReply(uint8_t status, uint8_t minute, uint8_t second, uint8_t frame) {
  Bytes reply(42, 0);
  reply[0] = 0;
  reply[1] = 32;
  reply[2] = static_cast<uint8_t>(0x0C | status);  // last session state bits set too
  reply[17] = minute;
  reply[18] = second;
  reply[19] = frame;
  return reply;
}

TEST_F(CdRecorderTest, ReadDiscInfoAcceptsOnlyAnEmptyDiscAndTakesItsLeadIn) {
  for (uint8_t status : {1, 2, 3}) {
    device.Answer(0x51, 0, DiscInfoReply(status, 97, 26, 66));
    EXPECT_EQ(mmc.ReadDiscInfo(), 1) << int(status);
    EXPECT_EQ(mmc.LeadInLength(), 0);
  }
  // A lead-in start no disc can have is no proof of a blank disc.
  const uint8_t impossible[][3] = {{0, 0, 0}, {89, 59, 74}, {100, 0, 0}, {255, 0, 0}, {97, 60, 0}, {97, 0, 75}};
  for (const auto& msf : impossible) {
    device.Answer(0x51, 0, DiscInfoReply(0, msf[0], msf[1], msf[2]));
    EXPECT_EQ(mmc.ReadDiscInfo(), 1) << int(msf[0]);
    EXPECT_EQ(mmc.LeadInLength(), 0);
  }
  device.Answer(0x51, 0, DiscInfoReply(0, 97, 26, 66));
  EXPECT_EQ(mmc.ReadDiscInfo(), 0);
  EXPECT_EQ(mmc.LeadInStart().frames, 97 * 4500 + 26 * 75 + 66);
  EXPECT_EQ(mmc.LeadInLength(), 11484);
  EXPECT_EQ(mmc.LeadOutLength(), 6750);
}

TEST_F(CdRecorderTest, RicTakesItsGapLengthsFromTheVendorCommandNotFromTheDiscInfo) {
  device.Answer(0xEE, 0, {0x2C, 0xDC, 0x1A, 0x5E});
  EXPECT_EQ(ric.ReadGapLengths(), 0);
  device.Answer(0x51, 0, DiscInfoReply(0, 97, 26, 66));
  EXPECT_EQ(ric.ReadDiscInfo(), 0);
  EXPECT_EQ(ric.LeadInLength(), 0x2CDC);
  EXPECT_EQ(ric.LeadOutLength(), 0x1A5E);
  device.Answer(0x51, 0, DiscInfoReply(2, 97, 26, 66));
  EXPECT_EQ(ric.ReadDiscInfo(), 1);
}

}  // namespace

// Reaches the ring of an MMC recorder.
class RingProbe : public MmcRecorder {
 public:
  using MmcRecorder::MmcRecorder;
  using CdRecorder::FillSlot;
  using CdRecorder::Prepare;
  using CdRecorder::TakeSlot;
  uint8_t* Slot(int index) { return ring.get() + static_cast<size_t>(index) * SlotBytes(); }
  int SlotSize() const { return SlotBytes(); }
};

// The WRITE of a slot reads its bytes until it ends, and the next slot is taken only then: filling
// the ring in the meantime must leave the bytes handed out as they were, on every lap of the ring.
TEST_F(CdRecorderTest, FillingTheRingLeavesTheSlotBeingWrittenAlone) {
  RingProbe probe(&device, &tracks);
  ASSERT_EQ(probe.Prepare(), 0);
  for (int lap = 0; lap < 3 * CdRecorder::kRingSlots; ++lap) {
    while (probe.FillSlot() == 0) {
    }
    int length = 0;
    const uint8_t* taken = probe.TakeSlot(length);
    ASSERT_NE(taken, nullptr);
    ASSERT_EQ(length, probe.SlotSize());
    // Mark the bytes in flight; silence would refill them with the same zeros unseen.
    std::fill_n(const_cast<uint8_t*>(taken), length, static_cast<uint8_t>(lap | 1));
    while (probe.FillSlot() == 0) {
    }
    const Bytes expected(static_cast<size_t>(length), static_cast<uint8_t>(lap | 1));
    ASSERT_EQ(Bytes(taken, taken + length), expected) << "lap " << lap;
  }
}
