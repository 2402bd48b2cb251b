// The uninstall on a Winsock 2 system (this program runs as Windows 98 through Wine's AppDefaults).
#include <string>
#include <vector>

#include "console/SettingsStore.h"
#include "console/SystemProbes.h"
#include "console/Uninstall.h"
#include "console/testing/RecordingHost.h"
#include "console/testing/UninstallPrefix.h"

namespace {

using console::testing::CompletedRun;
using console::testing::QuestionsAsked;
using console::testing::RecordingHost;
using uninstall::SystemKind;

const char kOtherPrograms[] =
    "[boot]\r\nshell=Explorer.exe\r\n[Rename]\r\nNUL=C:\\OTHER\\OLD.TMP\r\nC:\\OTHER\\A.DLL=C:\\OTHER\\A."
    "NEW\r\n\r\n"
    "[386Enh]\r\nkey=1\r\n";

class UninstallWinsock2 : public console::testing::UninstallPrefix {
 protected:
  void SetUp() override {
    UninstallPrefix::SetUp();
    Install(SystemKind::Winsock2, false);
    ASSERT_EQ(probes::WindowsVersionText().substr(0, 2), "98");
    ASSERT_EQ(uninstall::CurrentSystemKind(), SystemKind::Winsock2);
  }

  bool Run() { return uninstall::RunUninstall(host, places.filterDir); }

  std::string OurWininitLines() const {
    const std::string win = places.windowsDir, sys = places.systemDir, filters = places.filterDir;
    std::string lines;
    for (const std::string& path :
         {win + "\\hgpanel.exe", sys + "\\mslspc.exe", sys + "\\lspcs.dll", win + "\\initsys.exe",
          win + "\\AKeeper.exe", win + "\\AKeeper.log", filters + "wfileu.drv", filters + "gdwfil.dll",
          filters + "srchin.dll", filters + "srchout.dll", filters + "adwfil.dll", filters + "lgwfil.dll",
          filters + "iawfil.dll", filters + "ltwfil.dll", win + "\\Hlpc97.hlp", win + "\\hgnews.hlp"})
      lines += "NUL=" + path + "\r\n";
    return lines;
  }

  // Nothing of the installation touched: registry, files, WININIT.INI.
  void ExpectNothingChanged(const std::string& registryBefore) {
    EXPECT_EQ(RegistryDump(), registryBefore);
    EXPECT_TRUE(FileExists(violationsFile));
    EXPECT_TRUE(FileExists(shortcut));
    EXPECT_FALSE(FileExists(WininitPath()));
  }

  RecordingHost host;
};

const std::vector<std::string> kWinsock2Steps = {"status: Shutting down filter engine.",
                                                 "wait 2000",
                                                 "status: Removing registry entries.",
                                                 "wait 2000",
                                                 "status: Removing files.",
                                                 "wait 2000"};

// Run with and without an earlier WININIT.INI of other programs.
class UninstallWinsock2Wininit : public UninstallWinsock2, public ::testing::WithParamInterface<bool> {};

TEST_P(UninstallWinsock2Wininit, YesAndOkShutTheEngineDownAndRemoveTheInstallation) {
  const bool otherRenames = GetParam();
  if (otherRenames) WriteFile(WininitPath(), kOtherPrograms);
  std::string loaderAtFirstWait;
  host.onWait = [&](int) {
    if (loaderAtFirstWait.empty()) loaderAtFirstWait = LoaderParameters();
  };

  ASSERT_TRUE(Run());

  EXPECT_EQ(host.events, CompletedRun(kWinsock2Steps));
  EXPECT_EQ(loaderAtFirstWait, places.systemDir + "\\lspcs.dll 0 " + places.windowsDir + "\\hglsplog.txt");

  // The console's own keys and start-up entries go; the engine sets and other programs' entries stay.
  const std::string secrets = settings::kSecretKey.substr(0, settings::kSecretKey.size() - 1);
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, secrets));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, settings::kUserKey));
  EXPECT_FALSE(ValueExists(HKEY_LOCAL_MACHINE, settings::kRunKey, "CInit"));
  EXPECT_FALSE(ValueExists(HKEY_LOCAL_MACHINE, settings::kRunKey, "AKeeper"));
  EXPECT_EQ(Text(HKEY_LOCAL_MACHINE, settings::kRunKey, "HgTestOther"), "other.exe");
  EXPECT_EQ(Dword(HKEY_LOCAL_MACHINE, settings::kNet98Key, "E00"), 0);
  EXPECT_EQ(Dword(HKEY_LOCAL_MACHINE, settings::kNet98Key, "E01"), 1);
  EXPECT_EQ(Dword(HKEY_LOCAL_MACHINE, settings::kNetKey, "OptStat"), 1);
  EXPECT_EQ(Text(HKEY_LOCAL_MACHINE, settings::kNetKey, "AltFile"), otherViolationsFile);

  // The engine's violations file goes at once, the installed files at the next start.
  EXPECT_FALSE(FileExists(violationsFile));
  EXPECT_TRUE(FileExists(otherViolationsFile));
  EXPECT_FALSE(FileExists(shortcut));
  EXPECT_FALSE(FolderExists(places.windowsDir + "\\Start Menu\\Programs\\Hearthguard 99"));
  EXPECT_TRUE(FileExists(places.windowsDir + "\\hgpanel.exe"));
  EXPECT_TRUE(FileExists(places.filterDir + "wfileu.drv"));
  const std::string expected = otherRenames
                                   ? "[boot]\r\nshell=Explorer.exe\r\n[Rename]\r\nNUL=C:\\OTHER\\OLD.TMP\r\n"
                                     "C:\\OTHER\\A.DLL=C:\\OTHER\\A.NEW\r\n" +
                                         OurWininitLines() + "\r\n[386Enh]\r\nkey=1\r\n"
                                   : "[rename]\r\n" + OurWininitLines();
  EXPECT_EQ(ReadFile(WininitPath()), expected);
  EXPECT_TRUE(PendingRenames().empty());
}

INSTANTIATE_TEST_SUITE_P(EarlierWininit, UninstallWinsock2Wininit, ::testing::Bool());

TEST_F(UninstallWinsock2, MissingViolationsFileIsSkipped) {
  ASSERT_TRUE(DeleteFileA(violationsFile.c_str()));
  ASSERT_TRUE(Run());
  EXPECT_EQ(host.events, CompletedRun(kWinsock2Steps));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, settings::kUserKey));
  EXPECT_EQ(ReadFile(WininitPath()), "[rename]\r\n" + OurWininitLines());
}

TEST_F(UninstallWinsock2, MissingLoaderStopsWithNothingChanged) {
  RemoveLoader();
  const std::string before = RegistryDump();
  EXPECT_FALSE(Run());
  std::vector<std::string> expected = QuestionsAsked();
  expected.insert(expected.end(), {"uninstalling",
                                   "error: A required file was not found. You must reinstall from \n\ryour "
                                   "original disk or file, then re-run the Uninstall",
                                   "normal state"});
  EXPECT_EQ(host.events, expected);
  ExpectNothingChanged(before);
}

TEST_F(UninstallWinsock2, NoOrCancelChangesNothing) {
  const std::string before = RegistryDump();
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "Yes, then Cancel" : "No");
    host.events.clear();
    host.answerYes = yes;
    host.answerOk = false;
    EXPECT_FALSE(Run());
    std::vector<std::string> expected = QuestionsAsked();
    expected.resize(yes ? 2 : 1);
    EXPECT_EQ(host.events, expected);
    ExpectNothingChanged(before);
    EXPECT_FALSE(LoaderStarted());
  }
}

}  // namespace
