#include "recorder/device/AspiDevice.h"

#include <gtest/gtest.h>

#include "recorder/device/testing/FakeScsiDevice.h"
#include "recorder/device/testing/TraceCapture.h"

namespace {

using namespace device;
using namespace device::test;

TEST(AspiDeviceInit, MissingLibraryIsSilent) {
  TraceCapture trace;
  AspiDevice aspi("tunepress-no-such-aspi-library");
  EXPECT_EQ(aspi.Init(), 0);
  EXPECT_TRUE(trace.texts.empty());
  EXPECT_EQ(aspi.ScanDrives(), 0);
}

TEST(AspiDeviceInit, LibraryWithoutTheEntryPointsIsRefusedWithItsMessage) {
  TraceCapture trace;
  AspiDevice aspi("version");  // loads, but exports nothing of ASPI
  EXPECT_EQ(aspi.Init(), 0);
  EXPECT_EQ(trace.texts, std::vector<std::string>{"ASPI Function not found"});
}

TEST(AspiDeviceInit, CommandsOfAnUnboundDeviceFail) {
  AspiDevice aspi("tunepress-no-such-aspi-library");
  const uint8_t cdb[6] = {};
  EXPECT_EQ(aspi.Execute(cdb, 6, nullptr, 0, nullptr, 0), 1);
  EXPECT_EQ(aspi.ExecuteAsync(cdb, 6, nullptr, 0, nullptr, 0), 1);
  EXPECT_EQ(aspi.SelectDrive(0), 1);
}

}  // namespace
