// The uninstall of the older engine on Windows 95 (this program runs as Windows 95 through Wine's
// AppDefaults; its system folder has no Winsock 2).
#include <string>
#include <vector>

#include "console/SettingsStore.h"
#include "console/SystemProbes.h"
#include "console/Uninstall.h"
#include "console/testing/RecordingHost.h"
#include "console/testing/UninstallPrefix.h"

namespace {

using console::testing::CompletedRun;
using console::testing::RecordingHost;
using uninstall::SystemKind;

class UninstallWindows95 : public console::testing::UninstallPrefix {
 protected:
  void Prepare(bool winsockSaved) {
    Install(SystemKind::Windows95, winsockSaved);
    ASSERT_EQ(probes::WindowsVersionText().substr(0, 2), "95");
    ASSERT_EQ(uninstall::CurrentSystemKind(), SystemKind::Windows95);
  }

  bool Run() { return uninstall::RunUninstall(host, places.filterDir); }

  RecordingHost host;
};

// With and without the system's own Winsock library saved as WSOCKC97.DLL.
class UninstallWindows95Winsock : public UninstallWindows95, public ::testing::WithParamInterface<bool> {};

TEST_P(UninstallWindows95Winsock, RemovesTheOlderEngineAndPutsWinsockBack) {
  const bool winsockSaved = GetParam();
  Prepare(winsockSaved);

  ASSERT_TRUE(Run());

  EXPECT_EQ(host.events, CompletedRun({"status: Removing registry entries.", "wait 2000"}));
  EXPECT_FALSE(LoaderStarted());
  EXPECT_EQ(Dword(HKEY_LOCAL_MACHINE, settings::kNetKey, "OptStat"), 0);
  EXPECT_EQ(Dword(HKEY_LOCAL_MACHINE, settings::kNet98Key, "E00"), 1);
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, settings::kUserKey));
  // The older engine looks for its run entries: they stay, empty.
  for (const char* name : {"CInit", "AKeeper"}) {
    EXPECT_TRUE(ValueExists(HKEY_LOCAL_MACHINE, settings::kRunKey, name)) << name;
    EXPECT_EQ(Text(HKEY_LOCAL_MACHINE, settings::kRunKey, name), "") << name;
  }
  EXPECT_FALSE(FileExists(violationsFile));
  EXPECT_TRUE(FileExists(otherViolationsFile));
  EXPECT_FALSE(FileExists(shortcut));
  EXPECT_FALSE(FolderExists(places.windowsDir + "\\Start Menu\\Programs\\Hearthguard 97"));

  const std::string win = places.windowsDir, sys = places.systemDir, filters = places.filterDir;
  std::string expected = "[rename]\r\n";
  for (const std::string& path :
       {win + "\\hg97.exe", win + "\\initsys.exe", win + "\\AKeeper.exe", win + "\\AKeeper.log",
        filters + "wfileu.drv", filters + "adwfil.dll", filters + "lgwfil.dll", filters + "iawfil.dll",
        filters + "ltwfil.dll", win + "\\Hlpc97.hlp", win + "\\hgnews.hlp"})
    expected += "NUL=" + path + "\r\n";
  if (winsockSaved)
    expected += "NUL=" + sys + "\\stcp.dll\r\n" + sys + "\\WSOCK32.DLL=" + sys + "\\WSOCKC97.DLL\r\n";
  EXPECT_EQ(ReadFile(WininitPath()), expected);
  EXPECT_TRUE(PendingRenames().empty());
}

INSTANTIATE_TEST_SUITE_P(SavedWinsock, UninstallWindows95Winsock, ::testing::Bool());

TEST_F(UninstallWindows95, RegistryErrorEndsTheSequenceWhereItOccurs) {
  Prepare(true);
  // A number where the engine keeps the path of its violations file.
  const DWORD number = 7;
  HKEY net = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, settings::kNetKey.c_str(), 0, KEY_SET_VALUE, &net),
            ERROR_SUCCESS);
  RegSetValueExA(net, "AltFile", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
  RegCloseKey(net);

  EXPECT_THROW(Run(), settings::RegistryError);

  std::vector<std::string> expected = console::testing::QuestionsAsked();
  expected.insert(expected.end(), {"uninstalling", "normal state"});
  EXPECT_EQ(host.events, expected);
  EXPECT_EQ(Dword(HKEY_LOCAL_MACHINE, settings::kNetKey, "OptStat"), 0);
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, settings::kUserKey));
  EXPECT_EQ(Text(HKEY_LOCAL_MACHINE, settings::kRunKey, "CInit"), "INITSYS.EXE");
  EXPECT_TRUE(FileExists(shortcut));
  EXPECT_FALSE(FileExists(WininitPath()));
}

TEST_F(UninstallWindows95, WininitHeldByAnotherProgramEndsTheSequenceAndKeepsItsContent) {
  Prepare(false);
  const std::string others = "[rename]\r\nNUL=C:\\OTHER\\OLD.TMP\r\n";
  WriteFile(WininitPath(), others);
  const HANDLE held = CreateFileA(WininitPath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);

  EXPECT_THROW(Run(), std::runtime_error);
  CloseHandle(held);

  EXPECT_EQ(host.events.back(), "normal state");
  EXPECT_EQ(ReadFile(WininitPath()), others);
  WIN32_FIND_DATAA found;
  const HANDLE leftover = FindFirstFileA((places.windowsDir + "\\hgw*.tmp").c_str(), &found);
  EXPECT_EQ(leftover, INVALID_HANDLE_VALUE) << found.cFileName;
  if (leftover != INVALID_HANDLE_VALUE) FindClose(leftover);
}

}  // namespace
