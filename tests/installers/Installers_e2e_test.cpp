// The two setup programs, run under Wine in a prefix of the test's own: silently, with the checks
// of what they put where, and once through every page on the desktop, with a screenshot of each.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/e2e/E2eDriver.h"
#include "tests/installers/testing/PrefixState.h"

namespace installers {
namespace {

using namespace installers::testing;
using ::testing::Contains;
using ::testing::IsEmpty;

const char kNet98Key[] = "System\\CurrentControlSet\\control\\SecurityProviders\\Net98";
const char kNetKey[] = "System\\CurrentControlSet\\control\\SecurityProviders\\Net";
const char kSecretKey[] = "System\\CurrentControlSet\\control\\SecurityProviders\\NetSet\\MSwcf";
const char kUserKey[] = "Software\\Fernleaf\\Hearthguard 97";
const char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// A program's first start in a new prefix is a cold one, on a machine that other tests share.
constexpr auto kStartWait = std::chrono::seconds(30);
const char kTunepressUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tunepress";

std::string SetupProgram(const char* name) { return e2e::BuiltProgram(std::string("packaging/") + name); }

std::vector<std::string> Lowered(const std::vector<std::string>& paths) {
  std::vector<std::string> lowered;
  for (const std::string& path : paths) lowered.push_back(Lower(path));
  return lowered;
}

// Each "NUL=" line of WININIT.INI and each deletion on the move-at-reboot list, lower-cased.
std::vector<std::string> ScheduledDeletions() {
  std::vector<std::string> deletions;
  const std::string wininit = ReadFile(WindowsDir() + "\\WININIT.INI");
  for (std::size_t start = 0; start < wininit.size();) {
    const std::size_t end = std::min(wininit.find("\r\n", start), wininit.size());
    const std::string line = wininit.substr(start, end - start);
    if (line.rfind("NUL=", 0) == 0) deletions.push_back(Lower(line.substr(4)));
    start = end + 2;
  }
  HKEY k = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Control\\Session Manager", 0, KEY_READ, &k) ==
      ERROR_SUCCESS) {
    std::vector<char> data(65536);
    DWORD size = static_cast<DWORD>(data.size());
    if (RegQueryValueExA(k, "PendingFileRenameOperations", nullptr, nullptr, reinterpret_cast<BYTE*>(data.data()),
                         &size) == ERROR_SUCCESS) {
      // Pairs of source and target; an empty target deletes the source, named as "\??\C:\...".
      std::vector<std::string> entries;
      for (std::size_t i = 0; i < size;) {
        const std::string entry(data.data() + i);
        entries.push_back(entry);
        i += entry.size() + 1;
      }
      for (std::size_t i = 0; i + 1 < entries.size(); i += 2)
        if (entries[i + 1].empty() && !entries[i].empty()) deletions.push_back(Lower(entries[i].substr(4)));
    }
    RegCloseKey(k);
  }
  return deletions;
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find(separator, start), text.size());
    if (end > start) parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// One wizard page: waits until it shows `text` and `button` can be pressed, takes its screenshot,
// then presses the button.
void Page(e2e::Control wizard, const std::string& text, const std::string& shot, const std::string& button) {
  ASSERT_TRUE(e2e::WaitUntil(
      [&] { return e2e::FindByText(wizard, text) && e2e::IsEnabled(e2e::FindByText(wizard, button, "Button")); },
      std::chrono::seconds(30)))
      << "page " << shot << ": no \"" << text << "\" with \"" << button << "\"";
  EXPECT_FALSE(e2e::Screenshot(wizard, shot).empty());
  e2e::Click(e2e::FindByText(wizard, button, "Button"));
}

// The File menu's "Uninstall HearthGuard", chosen with the keyboard as a person would.
void ChooseUninstall(e2e::Control main) {
  SetForegroundWindow(main.hwnd);
  e2e::PressKey('F', {VK_MENU});
  e2e::PressKey(VK_DOWN);
  e2e::PressKey(VK_DOWN);
  e2e::PressKey(VK_RETURN);
}

TEST(HgpanelSetup, InstallsSilentlyWhatTheConsolesUninstallThenRemoves) {
  const std::string win = WindowsDir(), sys = SystemDir();
  const std::string shortcut = win + "\\Start Menu\\Programs\\Hearthguard 99\\Hearthguard 99.lnk";
  ASSERT_FALSE(FileExists(win + "\\hgpanel.exe")) << "the prefix is not fresh";
  const auto before = FilesOnDrive();
  ASSERT_EQ(RunToEnd(SetupProgram("hgpanel-setup.exe"), "/S"), 0u);

  // The console, its help and news, the shortcut, and the test bed's engine loader.
  const auto installed = FilesOnDrive();
  const auto added = Lowered(Added(before, installed));
  for (const std::string& file : {win + "\\hgpanel.exe", win + "\\Hlpc97.hlp", win + "\\hgnews.hlp",
                                  sys + "\\mslspc.exe", shortcut})
    EXPECT_THAT(added, Contains(Lower(file)));
  const Shortcut link = ReadShortcut(shortcut);
  ASSERT_TRUE(link.read);
  EXPECT_EQ(Lower(link.target), Lower(win + "\\hgpanel.exe"));
  EXPECT_EQ(Lower(link.workingDir), Lower(win));

  // The engine set's defaults, the source tag, and no start-up entries yet.
  for (const char* name : {"E00", "E01", "E02", "LA18", "LA04", "E14", "RL"})
    EXPECT_EQ(RegDword(HKEY_LOCAL_MACHINE, kNet98Key, name), 1) << name;
  EXPECT_EQ(RegDword(HKEY_LOCAL_MACHINE, kNet98Key, "LA02"), 3);
  EXPECT_EQ(RegDword(HKEY_LOCAL_MACHINE, kNet98Key, "P01"), 0);
  for (const char* name : {"Opt1", "Opt2", "Opt3", "OptLogAll"})
    EXPECT_EQ(RegDword(HKEY_LOCAL_MACHINE, kNetKey, name), 3) << name;
  for (const char* name : {"Opt6", "Opt9", "Opt10", "Opt11"})
    EXPECT_EQ(RegDword(HKEY_LOCAL_MACHINE, kNetKey, name), 0) << name;
  EXPECT_EQ(RegDword(HKEY_LOCAL_MACHINE, kNetKey, "OptStat"), 1);
  EXPECT_EQ(RegText(HKEY_CURRENT_USER, kUserKey, "GotFrom"), "hgpanel-setup");
  EXPECT_FALSE(ValueExists(HKEY_LOCAL_MACHINE, kRunKey, "CInit"));
  EXPECT_FALSE(ValueExists(HKEY_LOCAL_MACHINE, kRunKey, "AKeeper"));

  // The installed console starts, and its own Uninstall command takes the installation away.
  {
    e2e::RunningProgram console(win + "\\hgpanel.exe", "", win);
    e2e::Control main = console.WaitForWindow("Hearthguard 99*", kStartWait);
    ASSERT_TRUE(main) << "no main window";
    EXPECT_FALSE(e2e::Screenshot(main, "installed-hgpanel").empty());
    ChooseUninstall(main);
    ASSERT_TRUE(e2e::AnswerMessageBox(e2e::WaitForMessageBox("", kStartWait), IDYES));
    ASSERT_TRUE(e2e::AnswerMessageBox(e2e::WaitForMessageBox("", kStartWait), IDOK));
    e2e::MessageBoxSeen done = e2e::WaitForMessageBox("Hearthguard Message", std::chrono::seconds(30));
    EXPECT_EQ(done.text.rfind("YOU MUST RESTART WINDOWS", 0), 0u) << done.text;
    ASSERT_TRUE(e2e::AnswerMessageBox(done, IDOK));
    ASSERT_TRUE(console.WaitForExit());
  }
  EXPECT_FALSE(FileExists(shortcut));
  EXPECT_FALSE(FolderExists(win + "\\Start Menu\\Programs\\Hearthguard 99"));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kUserKey));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kSecretKey));
  EXPECT_EQ(RegDword(HKEY_LOCAL_MACHINE, kNet98Key, "E00"), 0);
  const auto scheduled = ScheduledDeletions();
  for (const std::string& file : added) {
    if (file != Lower(shortcut)) {
      EXPECT_THAT(scheduled, Contains(file));
    }
  }

  // Windows' next start carries the deletions out; what stays is the engine loader stand-in's
  // record of its start and the system's copy of the processed WININIT.INI.
  ASSERT_TRUE(WaitForProcessesToEnd("mslspc.exe"));
  ASSERT_EQ(RunToEnd("wineboot.exe", "-r"), 0u);
  std::vector<std::string> left = Lowered(Added(before, FilesOnDrive()));
  std::erase_if(left, [&](const std::string& path) {
    return path == Lower(sys + "\\mslspc.log") || path == Lower(win + "\\wininit.bak");
  });
  EXPECT_THAT(left, IsEmpty());
}

TEST(TunepressSetup, InstallsSilentlyAndItsUninstallerLeavesNothingBehind) {
  const std::string dir = ProgramFilesDir() + "\\Tunepress";
  const std::string shortcut = CommonProgramsDir() + "\\Tunepress\\Tunepress.lnk";
  ASSERT_THAT(RegistryMentions("tunepress"), IsEmpty()) << "the prefix is not fresh";
  const auto before = FilesOnDrive();
  ASSERT_EQ(RunToEnd(SetupProgram("tunepress-setup.exe"), "/S"), 0u);

  // The program with the files it reads from its folder, the uninstaller and the shortcut.
  std::vector<std::string> expected = {Lower(shortcut), Lower(dir + "\\Uninstall.exe")};
  const char* payload = std::getenv("TUNEPRESS_PAYLOAD");  // the files the build gave the setup
  ASSERT_NE(payload, nullptr);
  for (const std::string& name : Split(payload, '|')) expected.push_back(Lower(dir + "\\" + name));
  EXPECT_THAT(Lowered(Added(before, FilesOnDrive())), ::testing::UnorderedElementsAreArray(expected));
  const Shortcut link = ReadShortcut(shortcut);
  ASSERT_TRUE(link.read);
  EXPECT_EQ(Lower(link.target), Lower(dir + "\\tunepress.exe"));
  EXPECT_EQ(Lower(link.workingDir), Lower(dir));

  // Listed among the installed programs, with the program's own version.
  const std::string version = ProductVersion(dir + "\\tunepress.exe");
  ASSERT_FALSE(version.empty());
  EXPECT_EQ(RegText(HKEY_LOCAL_MACHINE, kTunepressUninstallKey, "DisplayName"), "Tunepress " + version);
  EXPECT_EQ(RegText(HKEY_LOCAL_MACHINE, kTunepressUninstallKey, "DisplayVersion"), version);
  EXPECT_EQ(RegText(HKEY_LOCAL_MACHINE, kTunepressUninstallKey, "UninstallString"),
            "\"" + dir + "\\Uninstall.exe\"");

  // Started as its shortcut starts it, it shows its main window.
  {
    e2e::RunningProgram program(link.target, "", link.workingDir);
    // A first start with the installed tips shows the tip of the day before the main dialog.
    e2e::Control tip = program.WaitForWindow("Tip of the Day", kStartWait);
    ASSERT_TRUE(tip) << "no tip of the day";
    e2e::Click(e2e::FindById(tip, IDOK));
    e2e::Control main = program.WaitForWindow("Tunepress*", kStartWait);
    ASSERT_TRUE(main) << "no main window";
    EXPECT_FALSE(e2e::Screenshot(main, "installed-tunepress").empty());
    EXPECT_TRUE(program.Close(main));
  }

  // The uninstaller runs from a copy of itself, so its end shows in what it removes.
  EXPECT_EQ(RegText(HKEY_LOCAL_MACHINE, kTunepressUninstallKey, "QuietUninstallString"),
            "\"" + dir + "\\Uninstall.exe\" /S");
  ASSERT_EQ(RunToEnd(dir + "\\Uninstall.exe", "/S"), 0u);
  EXPECT_TRUE(e2e::WaitUntil([&] { return !FolderExists(dir) && !KeyExists(HKEY_LOCAL_MACHINE, kTunepressUninstallKey); },
                             std::chrono::seconds(30)));
  EXPECT_THAT(Added(before, FilesOnDrive()), IsEmpty());
  EXPECT_FALSE(FolderExists(CommonProgramsDir() + "\\Tunepress"));
  EXPECT_THAT(RegistryMentions("tunepress"), IsEmpty());
}

TEST(SetupPages, TunepressSetupAndUninstallerShowEachPage) {
  const std::string version = ProductVersion(e2e::BuiltProgram("recorder/app/tunepress.exe"));
  const std::string product = "Tunepress " + version;
  {
    e2e::RunningProgram setup(SetupProgram("tunepress-setup.exe"));
    e2e::Control wizard = setup.WaitForWindow(product + " Setup", kStartWait);
    ASSERT_TRUE(wizard);
    Page(wizard, "Welcome to " + product + " Setup", "tunepress-setup-1-welcome", "&Next >");
    Page(wizard, "Choose Install Location", "tunepress-setup-2-folder", "&Install");
    Page(wizard, "Installation Complete", "tunepress-setup-3-installed", "&Next >");
    ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::FindByText(wizard, "Start Tunepress", "Button").hwnd != nullptr; }));
    e2e::Click(e2e::FindByText(wizard, "Start Tunepress", "Button"));  // not started this time
    Page(wizard, "Completing " + product + " Setup", "tunepress-setup-4-finish", "&Finish");
    ASSERT_TRUE(setup.WaitForExit());
  }
  const std::string dir = ProgramFilesDir() + "\\Tunepress";
  ASSERT_TRUE(FileExists(dir + "\\tunepress.exe"));

  // The uninstaller's window belongs to the copy of itself that it starts.
  ASSERT_EQ(RunToEnd(dir + "\\Uninstall.exe"), 0u);
  e2e::Control wizard{WaitForTopWindow(product + " Uninstall")};
  ASSERT_TRUE(wizard);
  Page(wizard, "Uninstall " + product, "tunepress-uninstall-1-confirm", "&Uninstall");
  Page(wizard, "Uninstallation Complete", "tunepress-uninstall-2-done", "&Close");
  EXPECT_TRUE(e2e::WaitUntil([&] { return !FolderExists(dir); }, std::chrono::seconds(30)));
}

TEST(SetupPages, HgpanelSetupShowsEachPageAndStartsTheConsole) {
  const std::string product = "Hearthguard 99 " + ProductVersion(e2e::BuiltProgram("console/hgpanel.exe"));
  {
    e2e::RunningProgram setup(SetupProgram("hgpanel-setup.exe"), "/GOTFROM=magazine-cd");
    e2e::Control wizard = setup.WaitForWindow(product + " Setup", kStartWait);
    ASSERT_TRUE(wizard);
    Page(wizard, "Welcome to " + product + " Setup", "hgpanel-setup-1-welcome", "&Install");
    Page(wizard, "Installation Complete", "hgpanel-setup-2-installed", "&Next >");
    ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::IsChecked(e2e::FindByText(wizard, "Start the Hearthguard 99 console", "Button")); }));
    Page(wizard, "Completing " + product + " Setup", "hgpanel-setup-3-finish", "&Finish");
    ASSERT_TRUE(setup.WaitForExit());
  }
  EXPECT_EQ(RegText(HKEY_CURRENT_USER, kUserKey, "GotFrom"), "magazine-cd");
  // The finish page started the installed console.
  HWND main = WaitForTopWindow("Hearthguard 99");
  ASSERT_TRUE(main);
  EXPECT_FALSE(e2e::Screenshot(e2e::Control{main}, "hgpanel-setup-4-console").empty());
  PostMessageA(main, WM_CLOSE, 0, 0);
  EXPECT_TRUE(e2e::WaitUntil([&] { return !IsWindow(main); }));
}

}  // namespace
}  // namespace installers
