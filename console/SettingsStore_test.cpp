#include "console/SettingsStore.h"

#include <gtest/gtest.h>

#include <fstream>

#include "console/SystemProbes.h"
#include "console/testing/ConsoleFixture.h"

namespace settings {
namespace {

const HKEY HKLM = HKEY_LOCAL_MACHINE;
const std::string kKey = "Software\\Scratch";

using SettingsStore = console::testing::ConsoleFixture;

TEST_F(SettingsStore, TypedValuesAndTheirDefaults) {
  EXPECT_EQ(ReadRegValue(HKLM, kKey, "Missing", 7), 7);
  EXPECT_EQ(ReadRegValue(HKLM, kKey, "Missing", true), true);
  EXPECT_EQ(ReadRegValue(HKLM, kKey, "Missing", "dflt"), "dflt");
  WriteRegValue(HKLM, kKey, "Int", 42);
  WriteRegValue(HKLM, kKey, "Bool", true);
  WriteRegValue(HKLM, kKey, "Text", "hello");
  WriteRegValue(HKLM, kKey, "Empty", "");
  EXPECT_EQ(Dword(HKLM, kKey, "Int"), 42);
  EXPECT_EQ(Dword(HKLM, kKey, "Bool"), 1);
  EXPECT_EQ(ReadRegValue(HKLM, kKey, "Int", 0), 42);
  EXPECT_EQ(ReadRegValue(HKLM, kKey, "Text", ""), "hello");
  EXPECT_EQ(ReadRegValue(HKLM, kKey, "Empty", "x"), "");
  SetDword(HKLM, kKey, "Five", 5);
  EXPECT_TRUE(ReadRegValue(HKLM, kKey, "Five", false));  // any value but 0 is true
  // A root that is not a registry root stands for HKCU.
  WriteRegValue(reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(12)), kKey, "Rooted", 3);
  EXPECT_EQ(Dword(HKEY_CURRENT_USER, kKey, "Rooted"), 3);
}

TEST_F(SettingsStore, WrongTypeIsAnErrorAndChangesNothing) {
  SetText(HKLM, kKey, "Number", "12");
  SetDword(HKLM, kKey, "Words", 12);
  EXPECT_THROW(ReadRegValue(HKLM, kKey, "Number", 0), RegistryError);
  EXPECT_THROW(ReadRegValue(HKLM, kKey, "Number", false), RegistryError);
  EXPECT_THROW(ReadRegValue(HKLM, kKey, "Words", ""), RegistryError);
  EXPECT_EQ(Text(HKLM, kKey, "Number"), "12");
  EXPECT_EQ(Dword(HKLM, kKey, "Words"), 12);
}

TEST_F(SettingsStore, RefusedWriteIsAnError) {
  WriteRegValue(HKLM, kNetKey, "OptStat", 1);
  DenyWrites(HKLM, kNetKey);
  EXPECT_THROW(WriteRegValue(HKLM, kNetKey, "NTCheck", 1), RegistryError);
  EXPECT_EQ(ReadRegValue(HKLM, kNetKey, "OptStat", 0), 1);  // reading still works
  AllowWrites(HKLM, kNetKey);
  DenyWrites(HKLM, kSecretKey + "EMP");
  EXPECT_THROW(WriteSecret("EMP", "x"), RegistryError);
  AllowWrites(HKLM, kSecretKey + "EMP");
}

TEST_F(SettingsStore, SecretsAreEncipheredEachFromTheKey) {
  WriteSecret("EMP", "Secret");
  WriteSecret("EMM", "Secret");
  const std::string stored = Text(HKLM, kSecretKey + "EMP", "Value");
  EXPECT_EQ(stored.size(), 12u);
  EXPECT_EQ(stored.find("Secret"), std::string::npos);
  EXPECT_EQ(Text(HKLM, kSecretKey + "EMM", "Value"), stored);
  EXPECT_EQ(ReadSecret("EMP"), "Secret");
  EXPECT_EQ(ReadSecret("EMM"), "Secret");

  WriteSecret("EMA", "");
  EXPECT_TRUE(Exists(HKLM, kSecretKey + "EMA", "Value"));
  EXPECT_EQ(Text(HKLM, kSecretKey + "EMA", "Value"), "");
  EXPECT_EQ(ReadSecret("EMA"), "");
  EXPECT_EQ(ReadSecret("PDC"), "");  // never written

  const std::string longest(256, 'z');
  WriteSecret("EMS", longest);
  EXPECT_EQ(ReadSecret("EMS"), longest);
}

TEST_F(SettingsStore, EngineSetFollowsWinsock2AtEachUse) {
  EXPECT_EQ(EngineKey(), kNetKey);
  SetWinsock2(true);
  EXPECT_EQ(EngineKey(), kNet98Key);
  SetWinsock2(false);
  EXPECT_EQ(EngineKey(), kNetKey);
}

TEST_F(SettingsStore, WindowPlaceIsWrittenInOrder) {
  SaveWindowPlace(10, 20, 300, 200, "OP");
  for (const auto& [name, value] : {std::pair{"Top", 10}, {"Left", 20}, {"Width", 300}, {"Height", 200}})
    EXPECT_EQ(Dword(HKLM, kSecretKey + "OP", name), value) << name;
}

TEST_F(SettingsStore, StoredDateTimesReadBack) {
  const std::string now = NowAsStoredDateTime();
  const auto parsed = ParseStoredDateTime(now);
  ASSERT_TRUE(parsed.has_value()) << now;
  EXPECT_GT(*parsed, 40000.0);  // after 2009
  EXPECT_FALSE(DateTimeDisplayText(*parsed).empty());
  EXPECT_FALSE(ParseStoredDateTime("").has_value());
  EXPECT_FALSE(ParseStoredDateTime("soon").has_value());
}

TEST(SystemProbes, WindowsVersionTexts) {
  const struct {
    DWORD platform, major, minor;
    const char* csd;
    char separator;
    const char* expected;
  } cases[] = {
      {VER_PLATFORM_WIN32_WINDOWS, 4, 0, "", '.', "95 v4.0 "},
      {VER_PLATFORM_WIN32_WINDOWS, 4, 10, " A ", '.', "98 v4.10  A "},
      {VER_PLATFORM_WIN32_WINDOWS, 4, 90, "", ',', "98 v4,90 "},
      {VER_PLATFORM_WIN32_NT, 4, 0, "Service Pack 6a", '.', "NT v4.0 Service Pack 6a"},
  };
  for (const auto& c : cases) {
    OSVERSIONINFOA info{};
    info.dwPlatformId = c.platform;
    info.dwMajorVersion = c.major;
    info.dwMinorVersion = c.minor;
    lstrcpyA(info.szCSDVersion, c.csd);
    EXPECT_EQ(probes::FormatWindowsVersion(info, c.separator), c.expected);
    probes::OverrideVersion(info);
    EXPECT_EQ(probes::IsWindows98(), std::string(c.expected).rfind("98", 0) == 0);
  }
  probes::OverrideVersion(std::nullopt);
}

TEST_F(SettingsStore, FileVersionsFilesAndFolders) {
  char exe[MAX_PATH];
  GetModuleFileNameA(nullptr, exe, MAX_PATH);
  const std::string dir = std::string(exe).substr(0, std::string(exe).find_last_of('\\'));
  EXPECT_EQ(probes::FileVersionText(dir + "\\wsock_v410.exe"), "4.10.1998");
  EXPECT_EQ(probes::FileVersionText(SysDir() + "\\missing.dll"), "");
  AddSystemFile("plain.txt", "no resources here");
  EXPECT_EQ(probes::FileVersionText(SysDir() + "\\plain.txt"), "Unknown");

  EXPECT_TRUE(probes::FileIsPresent(SysDir() + "\\plain.txt"));
  EXPECT_FALSE(probes::FileIsPresent(SysDir()));  // a folder is not a file
  const std::string readOnly = SysDir() + "\\plain.txt";
  SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_TRUE(probes::ForceDeleteFile(readOnly));
  EXPECT_FALSE(probes::FileIsPresent(readOnly));
  EXPECT_FALSE(probes::ForceDeleteFile(readOnly));

  probes::OverrideSystemDir(std::nullopt);
  for (const std::string& folder : {probes::SystemDir(), probes::WindowsDir(), probes::TempDir()}) {
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), '\\') << folder;
    EXPECT_NE(GetFileAttributesA(folder.c_str()), INVALID_FILE_ATTRIBUTES) << folder;
  }
}

}  // namespace
}  // namespace settings
