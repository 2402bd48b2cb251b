#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "recorder/device/testing/FakeScsiDevice.h"
#include "recorder/device/testing/TraceCapture.h"
#include "recorder/writer/MmcRawRecorder.h"
#include "recorder/writer/RecorderFactory.h"

namespace {

using namespace device;
using namespace device::test;
using namespace writer;

using Bytes = std::vector<uint8_t>;

// Page 05h as a drive reports it: PS set, every field non-zero so that changes show.
Bytes DrivePage() {
  Bytes page(0x36 + 2);
  for (size_t i = 0; i < page.size(); ++i) page[i] = static_cast<uint8_t>(0xA0 + i);
  page[0] = 0x85;
  page[1] = 0x36;
  page[2] = 0xF5;  // bits 5-7 set, test write set, write type 5
  page[3] = 0xFF;
  page[4] = 0x0A;
  page[8] = 0x20;
  return page;
}

Bytes ModeSenseReply(const Bytes& page) {
  Bytes reply(208, 0);
  reply[1] = static_cast<uint8_t>(6 + page.size());
  std::copy(page.begin(), page.end(), reply.begin() + 8);
  return reply;
}

struct ClassCase {
  const char* name;
  DriverKind kind;
  int testWrite;
  uint8_t byte2, byte3, byte4, byte8;
};

const ClassCase kClasses[] = {
    {"MMC", DriverKind::Mmc, 0, 0xE2, 0x3F, 8, 0},
    {"MMC test", DriverKind::Mmc, 1, 0xF2, 0x3F, 8, 0},
    {"MMC2", DriverKind::Mmc2, 0, 0xE2, 0xC4, 8, 0},
    {"MMC2 test", DriverKind::Mmc2, 1, 0xF2, 0xC4, 8, 0},
    {"MMCRAW", DriverKind::MmcRaw, 0, 0xE3, 0, 1, 0},
    {"MMCRAW test", DriverKind::MmcRaw, 1, 0xF3, 0, 1, 0},
    {"RIC", DriverKind::Ric, 0, 0xE5, 0xFF, 0x0A, 0x20},
    {"RIC test", DriverKind::Ric, 1, 0xF5, 0xFF, 0x0A, 0x20},
};

TEST(WriteParameters, EachClassChangesOnlyItsFields) {
  const Bytes drivePage = DrivePage();
  for (const ClassCase& c : kClasses) {
    SCOPED_TRACE(c.name);
    FakeScsiDevice device;
    device.Answer(0x5A, 0, ModeSenseReply(drivePage));
    auto recorder = CreateRecorder(c.kind, &device, nullptr);
    recorder->SetTestWrite(c.testWrite);
    EXPECT_EQ(recorder->SetWriteParameters(), 0);

    ASSERT_EQ(device.sent.size(), 2u);
    EXPECT_EQ(device.sent[0].cdb[0], 0x5A);
    EXPECT_EQ(device.sent[0].cdb[2], 0x05);
    EXPECT_EQ(device.sent[1].cdb[0], 0x55);
    EXPECT_EQ(device.sent[1].cdb[8], 8 + drivePage.size());

    Bytes expected(8, 0);
    expected.insert(expected.end(), drivePage.begin(), drivePage.end());
    expected[8 + 0] = 0x05;  // PS cleared
    expected[8 + 2] = c.byte2;
    expected[8 + 3] = c.byte3;
    expected[8 + 4] = c.byte4;
    expected[8 + 8] = c.byte8;
    EXPECT_EQ(device.sent[1].outData, expected);
  }
}

TEST(WriteParameters, RawDataBlockTypeIsTheArgumentsLowNibble) {
  FakeScsiDevice device;
  device.Answer(0x5A, 0, ModeSenseReply(DrivePage()));
  MmcRawRecorder raw(&device, nullptr);
  for (int type : {1, 2, 3, 0x13}) {
    device.sent.clear();
    raw.SetDataBlockType(type);
    EXPECT_EQ(raw.SetWriteParameters(), 0);
    EXPECT_EQ(device.sent.at(1).outData.at(8 + 4), type & 0x0F);
  }
}

TEST(WriteParameters, OnlyTheMmcClassesExplainAFailure) {
  struct {
    DriverKind kind;
    bool explains;
  } const classes[] = {{DriverKind::Mmc, true},
                       {DriverKind::Mmc2, true},
                       {DriverKind::MmcRaw, false},
                       {DriverKind::Ric, false}};
  for (const auto& c : classes) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    FakeScsiDevice device;
    TraceCapture trace;
    auto recorder = CreateRecorder(c.kind, &device, nullptr);

    device.Answer(0x5A, 1);
    EXPECT_EQ(recorder->SetWriteParameters(), 1);
    EXPECT_EQ(trace.texts, c.explains
                               ? std::vector<std::string>{"Cannot retrieve write parameters mode page."}
                               : std::vector<std::string>{});
    EXPECT_EQ(device.sent.size(), 1u);  // no MODE SELECT after a failed MODE SENSE

    trace.texts.clear();
    device.Answer(0x5A, 0, ModeSenseReply(DrivePage()));
    device.Answer(0x55, 2);
    EXPECT_EQ(recorder->SetWriteParameters(), 1);
    EXPECT_EQ(trace.texts, c.explains ? std::vector<std::string>{"Cannot set write parameters mode page."}
                                      : std::vector<std::string>{});
  }
}

TEST(WriteParameters, PageWithoutDataShowsBothMessagesOfTheMmcClasses) {
  FakeScsiDevice device;
  TraceCapture trace;
  Bytes headerOnly(208, 0);
  headerOnly[1] = 6;
  device.Answer(0x5A, 0, headerOnly);
  auto recorder = CreateRecorder(DriverKind::Mmc, &device, nullptr);
  EXPECT_EQ(recorder->SetWriteParameters(), 1);
  EXPECT_EQ(trace.texts, (std::vector<std::string>{"No mode page data received.",
                                                   "Cannot retrieve write parameters mode page."}));
}

}  // namespace
