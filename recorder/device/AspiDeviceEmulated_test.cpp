// AspiDevice and the recorder selection against the test bed's emulated recorders.
#include <gtest/gtest.h>

#include <algorithm>

#include "recorder/device/AspiDevice.h"
#include "recorder/device/DeviceStartup.h"
#include "recorder/device/testing/EmulatedRecorder.h"
#include "recorder/device/testing/FakeScsiDevice.h"
#include "recorder/device/testing/TraceCapture.h"
#include "recorder/device/MmcCommands.h"

namespace {

using namespace device;
using namespace device::test;

class AspiDeviceEmulatedTest : public testing::Test {
 protected:
  EmulatedRecorder bed;
  TraceCapture trace;
};

TEST_F(AspiDeviceEmulatedTest, LayerWithoutAdaptersInitialisesAndFindsNoDrive) {
  bed.Configure("support_status = 0xE8\n");
  AspiDevice aspi;
  ASSERT_EQ(aspi.Init(), 1);
  EXPECT_EQ(aspi.ScanDrives(), 0);
  aspi.Shutdown();
  EXPECT_TRUE(trace.texts.empty());
}

TEST_F(AspiDeviceEmulatedTest, FailedInitialisationShowsItsMessage) {
  bed.Configure("no_such_key = 1\n");  // the test bed answers status 0xE4
  AspiDevice aspi;
  EXPECT_EQ(aspi.Init(), 0);
  EXPECT_EQ(trace.texts, std::vector<std::string>{"ASPI initialized Error"});
}

TEST_F(AspiDeviceEmulatedTest, LayerWithoutSendASPI32CommandIsRefused) {
  AspiDevice aspi(EmulatedRecorder::BesideProgram("noexec\\WNASPI32.DLL").c_str());
  EXPECT_EQ(aspi.Init(), 0);
  EXPECT_EQ(trace.texts, std::vector<std::string>{"ASPI Function not found"});
}

TEST_F(AspiDeviceEmulatedTest, InitSetsTheTimeoutForAllDevices) {
  bed.Configure("");
  AspiDevice aspi;
  ASSERT_EQ(aspi.Init(), 1);
  aspi.Shutdown();
  // Set (not read back) for every adapter and target: 2400 half-seconds, 20 minutes.
  const std::vector<TraceRow> rows = bed.Trace();
  const auto timeouts =
      std::find_if(rows.begin(), rows.end(), [](const TraceRow& r) { return r.command == "TIMEOUTS"; });
  ASSERT_NE(timeouts, rows.end());
  EXPECT_EQ(timeouts->target, "255:255");
  EXPECT_EQ(timeouts->length, 2400);
}

TEST_F(AspiDeviceEmulatedTest, ScanKeepsCdRomDevicesOfTheTargetsItScans) {
  bed.Configure(
      "[adapter 0]\ntargets = 7\nmax_transfer = 0x8000\n"
      "[device 0:1]\ntype = 5\nproduct = CDR-A\n"
      "[device 0:3]\ntype = 0\nproduct = DISK\n"
      "[device 0:7]\ntype = 5\nproduct = CDR-B\n"
      "[adapter 1]\ntargets = 32\nmax_transfer = 0x100000\n"
      "[device 1:2]\ntype = 5\nproduct = CDR-C\n"
      "[device 1:9]\ntype = 5\nproduct = CDR-D\n");
  AspiDevice aspi;
  ASSERT_EQ(aspi.Init(), 1);
  ASSERT_EQ(aspi.ScanDrives(), 3);
  const std::pair<int, int> expected[] = {{0, 1}, {0, 7}, {1, 2}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(aspi.DriveAdapter(i), expected[i].first) << i;
    EXPECT_EQ(aspi.DriveTarget(i), expected[i].second) << i;
  }
  EXPECT_EQ(aspi.DriveMaxTransfer(0), 0x10000u);
  EXPECT_EQ(aspi.DriveMaxTransfer(2), std::min<uint32_t>(0x100000, aspi.BufferLength()));
  ASSERT_EQ(aspi.SelectDrive(0), 0);
  EXPECT_EQ(aspi.GetTransferLimit(), 65406);
  EXPECT_STREQ(aspi.GetProduct(), "CDR-A");
  aspi.Shutdown();

  int deviceTypeRequests = 0;
  for (const TraceRow& row : bed.Trace()) {
    if (row.command != "DEV_TYPE") continue;
    ++deviceTypeRequests;
    EXPECT_LT(std::stoi(row.target.substr(row.target.find(':') + 1)), 8) << row.target;
  }
  EXPECT_EQ(deviceTypeRequests, 16);
}

TEST_F(AspiDeviceEmulatedTest, DriveTableHoldsTheFirstSixteen) {
  std::string config = "[adapter 0]\ntargets = 16\n";
  for (int t = 0; t < 16; ++t) config.append("[device 0:").append(std::to_string(t)).append("]\ntype = 5\n");
  config += "[adapter 1]\ntargets = 8\n[device 1:0]\ntype = 5\n";
  bed.Configure(config);
  AspiDevice aspi;
  ASSERT_EQ(aspi.Init(), 1);
  EXPECT_EQ(aspi.ScanDrives(), 16);
  EXPECT_EQ(aspi.DriveAdapter(15), 0);
  EXPECT_EQ(aspi.DriveTarget(15), 15);
}

TEST_F(AspiDeviceEmulatedTest, IdentityStringsLoseTheirTrailingBlanks) {
  bed.Configure(
      "[adapter 0]\n[device 0:1]\ntype = 5\nvendor = TB\nproduct = CDR-EMU\nrevision =\n"
      "vendor_specific = EMUL\n");
  AspiDevice aspi;
  ASSERT_EQ(aspi.Init(), 1);
  ASSERT_EQ(aspi.ScanDrives(), 1);
  ASSERT_EQ(aspi.SelectDrive(0), 0);
  EXPECT_STREQ(aspi.GetVendor(), "TB");
  EXPECT_STREQ(aspi.GetProduct(), "CDR-EMU");
  EXPECT_STREQ(aspi.GetRevision(), "");
  EXPECT_STREQ(aspi.GetVendorSpecific(), "EMUL");
  const std::vector<TraceRow> commands = bed.Commands();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].cdb, "120000002c00");
  EXPECT_EQ(commands[0].direction, "in");
  EXPECT_EQ(commands[0].length, 44);
}

// Waits, with a bound, for the asynchronous command to end, as the writer polls between steps.
int AwaitStatus(AspiDevice& aspi) {
  for (int i = 0; i < 10000000 && aspi.GetSrbStatus() == 0; ++i) SwitchToThread();
  return aspi.GetSrbStatus();
}

TEST_F(AspiDeviceEmulatedTest, SenseDecidesTheResultOfSynchronousAndAsynchronousCommands) {
  const struct {
    const char* fault;
    int synchronous;
    int asynchronous;
  } cases[] = {{"06 28 00", 0, 1}, {"05 24 00", 2, 2}, {"02 3A 00", 1, 1}, {"03 0C 00", 2, 2}};
  const Cdb testUnitReady = mmc::TestUnitReady();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    std::string config = "[adapter 0]\n[device 0:1]\ntype = 5\nfail = 0x00 ";
    config.append(c.fault).append("\n");
    bed.Configure(config);
    AspiDevice aspi;
    ASSERT_EQ(aspi.Init(), 1);
    ASSERT_EQ(aspi.ScanDrives(), 1);
    ASSERT_EQ(aspi.SelectDrive(0), 0);
    EXPECT_EQ(aspi.Execute(testUnitReady.data(), testUnitReady.length, nullptr, 0, nullptr, 0),
              c.synchronous);
    int length = 0;
    const uint8_t* sense = aspi.GetSense(length);
    EXPECT_EQ(length, 15);
    EXPECT_EQ(sense[2] & 0x0F, std::stoi(c.fault, nullptr, 16));

    // Started asynchronously, even a unit attention is a failure: either at once, when the
    // request has already ended as ExecuteAsync looks, or in the request status polled later.
    const int started = aspi.ExecuteAsync(testUnitReady.data(), testUnitReady.length, nullptr, 0, nullptr, 0);
    const int status = AwaitStatus(aspi);
    if (started != 0) {
      EXPECT_EQ(started, c.asynchronous);
    }
    EXPECT_NE(status, 0);
    EXPECT_NE(status, 1);
    aspi.Shutdown();
  }
  EXPECT_TRUE(trace.texts.empty());
}

TEST_F(AspiDeviceEmulatedTest, FailedInquiryShowsItsMessageAndTheDriveIsPassedOver) {
  bed.Configure(
      "[adapter 0]\n[device 0:1]\ntype = 5\nproduct = CDR-EMU\nfail = 0x12 05 24 00\n"
      "[device 0:2]\ntype = 5\nproduct = CDR-EMURIC\n");
  ScratchMachineKey machine;
  AutorunSetting autorun;
  AspiDevice aspi;
  const DeviceStart start =
      StartDevices(autorun, aspi, EmulatedRecorder::BesideProgram("driver.lst").c_str());
  EXPECT_EQ(start.driver, DriverKind::Ric);
  EXPECT_EQ(trace.texts, std::vector<std::string>{"Inquiry command failed ."});
  StopDevices(autorun, aspi, start);
}

DWORD ReadAutorun() {
  HKEY key;
  DWORD value = 0xDEAD, size = sizeof value;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Services\\Cdrom", 0, KEY_READ, &key) ==
      ERROR_SUCCESS) {
    RegQueryValueExA(key, "Autorun", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
  }
  return value;
}

TEST_F(AspiDeviceEmulatedTest, StartUpChoosesTheFirstListedRecorderAndKeepsAutorunOffUntilExit) {
  bed.Configure(
      "[adapter 0]\ntargets = 8\n"
      "[device 0:2]\ntype = 5\nproduct = UNLISTED\n"
      "[device 0:5]\ntype = 5\nvendor = TESTBED\nproduct = CDR-EMU2\nrevision = 2.00\n"
      "[adapter 1]\n[device 1:0]\ntype = 5\nproduct = CDR-EMU\n");
  ScratchMachineKey machine;
  HKEY key;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Services\\Cdrom", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const DWORD on = 1;
  RegSetValueExA(key, "Autorun", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on), sizeof on);
  RegCloseKey(key);

  AutorunSetting autorun;
  AspiDevice aspi;
  const DeviceStart start =
      StartDevices(autorun, aspi, EmulatedRecorder::BesideProgram("driver.lst").c_str());
  EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), static_cast<DWORD>(HIGH_PRIORITY_CLASS));
  EXPECT_EQ(ReadAutorun(), 0u);
  EXPECT_EQ(start.aspiReady, 1);
  EXPECT_EQ(start.driveCount, 3);
  EXPECT_EQ(start.driver, DriverKind::Mmc2);
  EXPECT_EQ(RecorderLineText(&aspi), "CD Recorder: TESTBED CDR-EMU2 2.00");
  StopDevices(autorun, aspi, start);
  EXPECT_EQ(ReadAutorun(), 1u);
  EXPECT_TRUE(trace.texts.empty());
  SetPriorityClass(GetCurrentProcess(), NORMAL_PRIORITY_CLASS);
}

}  // namespace
