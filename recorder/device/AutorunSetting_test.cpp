#include "recorder/device/AutorunSetting.h"

#include <gtest/gtest.h>
#include <shlwapi.h>

#include <string>

namespace {

using namespace device;

constexpr char kCdromKey[] = "SYSTEM\\CurrentControlSet\\Services\\Cdrom";

// HKEY_LOCAL_MACHINE mapped to a scratch key of this test process.
class AutorunSettingTest : public testing::Test {
 protected:
  void SetUp() override {
    scratchName = "Software\\tunepress-tests\\autorun-" + std::to_string(GetCurrentProcessId());
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, scratchName.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &scratch, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegOverridePredefKey(HKEY_LOCAL_MACHINE, scratch), ERROR_SUCCESS);
  }
  void TearDown() override {
    RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    RegCloseKey(scratch);
    SHDeleteKeyA(HKEY_CURRENT_USER, scratchName.c_str());
  }

  LONG Query(DWORD& type, std::string& data) {
    HKEY key;
    LONG status = RegOpenKeyExA(HKEY_LOCAL_MACHINE, kCdromKey, 0, KEY_READ, &key);
    if (status != ERROR_SUCCESS) return status;
    char buffer[64] = {};
    DWORD size = sizeof buffer;
    status = RegQueryValueExA(key, "Autorun", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    data.assign(buffer, status == ERROR_SUCCESS ? size : 0);
    RegCloseKey(key);
    return status;
  }
  void Store(DWORD type, const std::string& data) {
    HKEY key;
    ASSERT_EQ(
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, kCdromKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    RegSetValueExA(key, "Autorun", 0, type, reinterpret_cast<const BYTE*>(data.data()),
                   static_cast<DWORD>(data.size()));
    RegCloseKey(key);
  }
  void ExpectOff() {
    DWORD type = 0;
    std::string data;
    ASSERT_EQ(Query(type, data), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(data, std::string(4, '\0'));
  }

  std::string scratchName;
  HKEY scratch = nullptr;
};

TEST_F(AutorunSettingTest, OffWhileSuppressedThenTheSavedValueComesBackByteForByte) {
  const struct {
    DWORD type;
    std::string data;
  } cases[] = {{REG_DWORD, std::string("\x01\0\0\0", 4)},
               {REG_DWORD, std::string("\x95\0\0\0", 4)},
               {REG_BINARY, std::string("\x01\0\0\0", 4)},
               {REG_SZ, std::string(40, 'x') + '\0'}};
  for (const auto& c : cases) {
    Store(c.type, c.data);
    {
      AutorunSetting autorun;
      autorun.Suppress();
      ExpectOff();
      autorun.Restore();
    }
    DWORD type = 0;
    std::string data;
    ASSERT_EQ(Query(type, data), ERROR_SUCCESS);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(data, c.data);
  }
}

TEST_F(AutorunSettingTest, MissingValueAndKeyAreCreatedAsOffThenRemovedAgain) {
  {
    AutorunSetting autorun;
    autorun.Suppress();
    ExpectOff();
  }  // restored when it goes out of scope
  DWORD type = 0;
  std::string data;
  EXPECT_EQ(Query(type, data), ERROR_FILE_NOT_FOUND);
}

}  // namespace
