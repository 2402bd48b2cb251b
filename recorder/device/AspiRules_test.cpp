#include "recorder/device/AspiRules.h"

#include <gtest/gtest.h>

namespace {

using namespace device;

struct CompletionCase {
  const char* name;
  uint8_t srbStatus;
  uint8_t targetStatus;
  uint8_t senseByte2;
  int synchronous;
  int asynchronous;
};

constexpr uint8_t kSsErr = 0x04;

const CompletionCase kCompletionCases[] = {
    {"done", kSsComp, 0, 0, 0, 0},
    {"still running", kSsPending, 0, 0, 1, 0},
    {"error without check condition", kSsErr, 0x08, 0x05, 1, 1},
    {"unit attention", kSsErr, kCheckCondition, 0x06, 0, 1},
    {"illegal request", kSsErr, kCheckCondition, 0x05, 2, 2},
    {"not ready", kSsErr, kCheckCondition, 0x02, 1, 1},
    {"illegal request with ILI", kSsErr, kCheckCondition, 0x25, 2, 2},
    {"unit attention with ILI is no unit attention", kSsErr, kCheckCondition, 0x26, 1, 1},
};

TEST(CompletionResult, ClassifiesStatusAndSenseForBothModes) {
  for (const CompletionCase& c : kCompletionCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CompletionResult(c.srbStatus, c.targetStatus, c.senseByte2, ExecMode::Synchronous),
              c.synchronous);
    EXPECT_EQ(CompletionResult(c.srbStatus, c.targetStatus, c.senseByte2, ExecMode::Asynchronous),
              c.asynchronous);
  }
}

TEST(SupportInfo, StatusAndAdapterCountComeFromTheirBytes) {
  const SupportInfo ready = DecodeSupportInfo(0x0102);
  EXPECT_EQ(ready.status, kSsComp);
  EXPECT_EQ(ready.adapterCount, 2);
  EXPECT_TRUE(SupportInfoUsable(ready));
  EXPECT_TRUE(SupportInfoUsable(DecodeSupportInfo(0xE800)));
  EXPECT_FALSE(SupportInfoUsable(DecodeSupportInfo(0xE301)));
  EXPECT_FALSE(SupportInfoUsable(DecodeSupportInfo(0x0001)));
}

TEST(ScanRules, TargetCountsOtherThan8Or16AreScannedAs8) {
  const std::pair<uint8_t, int> cases[] = {{0, 8}, {7, 8}, {8, 8}, {15, 8}, {16, 16}, {32, 8}, {255, 8}};
  for (auto [reported, scanned] : cases) EXPECT_EQ(TargetsToScan(reported), scanned) << int(reported);
}

TEST(ScanRules, MaximumTransferIsBoundedByBufferAndRaisedTo64K) {
  struct {
    uint32_t adapter, buffer, expected;
  } const cases[] = {
      {0x8000, 0x80000, 0x10000},  {0x20000, 0x80000, 0x20000}, {0x100000, 0x80000, 0x80000},
      {0x20000, 0x10000, 0x10000}, {0, 0x80000, 0x10000},       {0xFFFFFFFF, 0x40000, 0x40000},
  };
  for (const auto& c : cases) EXPECT_EQ(DriveMaxTransfer(c.adapter, c.buffer), c.expected) << c.adapter;
  EXPECT_EQ(static_cast<int>(DriveMaxTransfer(0x8000, 0x80000)) - kTransferLimitReserve, 65406);
}

}  // namespace
