#include "recorder/device/RecorderSelection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "recorder/device/testing/FakeScsiDevice.h"
#include "recorder/device/testing/TraceCapture.h"

namespace {

using namespace device;
using namespace device::test;

namespace fs = std::filesystem;

TEST(ParseDriverName, OnlyTheFourNamesExactly) {
  EXPECT_EQ(ParseDriverName("MMC"), DriverKind::Mmc);
  EXPECT_EQ(ParseDriverName("MMCRAW"), DriverKind::MmcRaw);
  EXPECT_EQ(ParseDriverName("RIC"), DriverKind::Ric);
  EXPECT_EQ(ParseDriverName("MMC2"), DriverKind::Mmc2);
  for (const char* unknown : {"", "mmc", "MMC3", "MMC ", "RICOH"})
    EXPECT_FALSE(ParseDriverName(unknown)) << unknown;
}

class FindRecorderDriveTest : public testing::Test {
 protected:
  void SetUp() override {
    list = (fs::temp_directory_path() /
            ("recorder-selection-" +
             std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".lst"))
               .string();
    std::ofstream(list) << "; shipped list\nFOO ODD-400\nMMC2 (CDR-100)\nMMC CDW-200\n";
  }
  void TearDown() override { fs::remove(list); }

  std::string list;
  FakeScsiDevice device;
};

TEST_F(FindRecorderDriveTest, FirstListedDriveWithAKnownDriverIsChosenAndStaysSelected) {
  device.drives = {{"ACME", "CDW-200", "1.0", true},    // INQUIRY fails
                   {"ACME", "DVD-ROM", "1.0", false},   // not listed
                   {"ACME", "ODD-400", "1.0", false},   // unknown driver name
                   {"ACME", "CDR-100", "2.1", false},   // listed
                   {"ACME", "CDW-200", "1.0", false}};  // listed, found later
  EXPECT_EQ(FindRecorderDrive(device, 5, list.c_str()), DriverKind::Mmc2);
  EXPECT_EQ(device.selected, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_STREQ(device.GetProduct(), "CDR-100");
  EXPECT_EQ(RecorderLineText(&device), "CD Recorder: ACME CDR-100 2.1");
}

TEST_F(FindRecorderDriveTest, NoListedDriveLeavesTheLastProbedSelected) {
  device.drives = {{"ACME", "DVD-ROM", "1.0", false}, {"ACME", "ODD-400", "1.0", false}};
  EXPECT_FALSE(FindRecorderDrive(device, 2, list.c_str()));
  EXPECT_EQ(device.selected, (std::vector<int>{0, 1}));
  EXPECT_FALSE(FindRecorderDrive(device, 0, list.c_str()));
  EXPECT_EQ(RecorderLineText(nullptr), "No CDR driver found.");
}

}  // namespace
