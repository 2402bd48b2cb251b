#include "recorder/device/FindDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace device;

namespace fs = std::filesystem;

class FindDriverTest : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("find-driver-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    list = (dir / "driver.lst").string();
  }
  void TearDown() override { fs::remove_all(dir); }

  void WriteList(const std::string& content) { std::ofstream(list, std::ios::binary) << content; }

  fs::path dir;
  std::string list;
};

TEST_F(FindDriverTest, MatchesTheLineShapesOfTheList) {
  // CR LF line ends, as the list is shipped.
  WriteList(
      "; MMC ACME CDR-100 in a comment is no assignment\r\n"
      "MMC2(ACME CDR-100)\r\n"
      "  mmcraw: acme raw-200\r\n"
      "RIC\tACME RIC-300 (vendor commands)\r\n"
      "FOO ACME ODD-400\r\n"
      "MMC ACME CDW-4260X\r\n"
      "MMC\r\n");
  struct {
    const char* product;
    int found;
    const char* driver;
  } const cases[] = {
      {"ACME CDR-100", 1, "MMC2"}, {"ACME RAW-200", 1, "MMCRAW"},
      {"acme ric-300", 1, "RIC"},  {"ACME ODD-400", 1, "FOO"},
      {"ACME CDW-42", 1, "MMC"},   {"ACME CDW-4260X", 1, "MMC"},
      {"ACME NONE-1", 0, ""},      {"", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.product);
    std::string driver = "stale";
    EXPECT_EQ(FindDriver("ACME", c.product, driver, list.c_str()), c.found);
    EXPECT_EQ(driver, c.driver);
  }
}

TEST_F(FindDriverTest, FirstMatchingLineWinsAndVendorIsIgnored) {
  WriteList("RIC CDR-100X\nMMC CDR-100\n");
  std::string driver;
  EXPECT_EQ(FindDriver("OTHER", "CDR-100", driver, list.c_str()), 1);
  EXPECT_EQ(driver, "RIC");
}

TEST_F(FindDriverTest, LongLineIsMatchedWhole) {
  // A product past column 255 must not be read as a line of its own.
  WriteList("MMC2 " + std::string(300, 'x') + " ACME LONG-1\nMMC ACME LONG-1\n");
  std::string driver;
  EXPECT_EQ(FindDriver("", "ACME LONG-1", driver, list.c_str()), 1);
  EXPECT_EQ(driver, "MMC2");
}

TEST_F(FindDriverTest, MissingListFindsNothing) {
  std::string driver = "stale";
  EXPECT_EQ(FindDriver("ACME", "CDR-100", driver, (dir / "absent.lst").string().c_str()), 0);
  EXPECT_EQ(driver, "");
}

}  // namespace
