// The uninstall of the older engine on Windows NT (this program runs as NT 4.0 through Wine's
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

// The move-at-reboot list as the system keeps it: source, then target ("!" for replace
// existing), an empty target for a deletion.
std::vector<std::string> Deletion(const std::string& path) { return {"\\??\\" + path, ""}; }
std::vector<std::string> Replacement(const std::string& target, const std::string& source) {
  return {"\\??\\" + source, "!\\??\\" + target};
}

class UninstallWindowsNT : public console::testing::UninstallPrefix,
                           public ::testing::WithParamInterface<bool> {
 protected:
  RecordingHost host;
};

TEST_P(UninstallWindowsNT, SchedulesTheOlderEngineForRemovalAtTheRestart) {
  const bool winsockSaved = GetParam();
  Install(SystemKind::WindowsNT, winsockSaved);
  ASSERT_EQ(probes::WindowsVersionText().substr(0, 2), "NT");
  ASSERT_EQ(uninstall::CurrentSystemKind(), SystemKind::WindowsNT);
  ASSERT_FALSE(places.commonPrograms.empty());

  ASSERT_TRUE(uninstall::RunUninstall(host, places.filterDir));

  EXPECT_EQ(host.events, CompletedRun({"status: Removing registry entries.", "wait 2000"}));
  EXPECT_FALSE(LoaderStarted());
  EXPECT_EQ(Dword(HKEY_LOCAL_MACHINE, settings::kNetKey, "OptStat"), 0);
  EXPECT_FALSE(ValueExists(HKEY_LOCAL_MACHINE, settings::kRunKey, "CInit"));
  EXPECT_FALSE(ValueExists(HKEY_LOCAL_MACHINE, settings::kRunKey, "AKeeper"));
  EXPECT_FALSE(FileExists(violationsFile));
  EXPECT_FALSE(FileExists(shortcut));
  EXPECT_FALSE(FolderExists(places.commonPrograms + "\\Hearthguard 99"));
  EXPECT_FALSE(FileExists(WininitPath()));

  const std::string sys = places.systemDir, win = places.windowsDir;
  std::vector<std::string> expected;
  const auto add = [&](const std::vector<std::string>& entry) {
    expected.insert(expected.end(), entry.begin(), entry.end());
  };
  if (winsockSaved) {
    add(Replacement(sys + "\\WSOCK32.DLL", sys + "\\WSOCKC97.DLL"));
    add(Deletion(sys + "\\stcp.dll"));
  }
  for (const char* name : {"\\wfileu.drv", "\\adwfil.dll", "\\lgwfil.dll", "\\iawfil.dll", "\\ltwfil.dll"})
    add(Deletion(sys + name));
  add(Deletion(win + "\\hg97.exe"));
  add(Deletion(win + "\\initsys.exe"));
  EXPECT_EQ(PendingRenames(), expected);
  // Still there until the restart.
  EXPECT_TRUE(FileExists(sys + "\\wfileu.drv"));
}

INSTANTIATE_TEST_SUITE_P(SavedWinsock, UninstallWindowsNT, ::testing::Bool());

}  // namespace
