// hgpanel.exe on the desktop: Options opened from the main window on each of its pages, the
// password check refusing to close, the three small dialogs, with screenshots of each.
#include <windows.h>
#include <commctrl.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include "tests/e2e/E2eDriver.h"
#include "tests/hgpanel/FilterUpdateDriver.h"

namespace e2e {
namespace {

const std::string kProviders = "System\\CurrentControlSet\\control\\SecurityProviders";

struct PageCommand {
  const char* item;  // of the "&Options" menu, in the order of the pages
  int page;
  const char* screenshot;
};
const PageCommand kPageCommands[] = {
    {"E-Mail", 0, "hgpanel-options-email"},       {"Connection", 1, "hgpanel-options-connection"},
    {"Security", 2, "hgpanel-options-security"},  {"Filter Files", 3, "hgpanel-options-filterfiles"},
    {"Blocking", 4, "hgpanel-options-blocking"},
};

// Chooses the item of the "&Options" menu that opens `page` with the keyboard, as a person would:
// Alt+O, and once the menu is open, Down to the item and Enter.
bool ChooseOptionsItem(Control main, int page) {
  SetForegroundWindow(main.hwnd);
  PressKey('O', {VK_MENU});
  if (!WaitUntil([] {
        const HWND menu = FindWindowA("#32768", nullptr);
        return menu && IsWindowVisible(menu);
      }))
    return false;
  for (int i = 0; i < page; ++i) PressKey(VK_DOWN);
  PressKey(VK_RETURN);
  return true;
}

struct ChildSearch {
  std::string className, text;  // empty: any
  HWND found = nullptr;
};

BOOL CALLBACK MatchVisibleChild(HWND wnd, LPARAM lp) {
  auto& search = *reinterpret_cast<ChildSearch*>(lp);
  const Control c{wnd};
  if (!IsWindowVisible(wnd) || (!search.text.empty() && Text(c) != search.text) ||
      (!search.className.empty() && ClassName(c) != search.className))
    return TRUE;
  search.found = wnd;
  return FALSE;
}

// The first control of this class and text on the page in front: the pages hold controls of the
// same kind and caption (three have their own "Advanced").
Control VisibleChild(Control parent, const std::string& className, const std::string& text = "") {
  ChildSearch search{className, text};
  EnumChildWindows(parent.hwnd, MatchVisibleChild, reinterpret_cast<LPARAM>(&search));
  return Control{search.found};
}

const char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

std::string RunValue(const char* name) {
  char value[MAX_PATH] = {};
  DWORD size = sizeof value - 1;
  if (RegGetValueA(HKEY_LOCAL_MACHINE, kRunKey, name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
    return "(missing)";
  return value;
}

long long Dword(const std::string& key, const char* name) {
  DWORD value = 0, size = sizeof value;
  if (RegGetValueA(HKEY_LOCAL_MACHINE, key.c_str(), name, RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS)
    return -1;
  return value;
}

int ActivePage(Control options) {
  return static_cast<int>(SendMessageA(FindByClass(options, WC_TABCONTROLA).hwnd, TCM_GETCURSEL, 0, 0));
}

class OptionsE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearRegistry();
    static int counter = 0;
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    folder = std::string(temp) + "hgoptions_e2e_" + std::to_string(GetCurrentProcessId()) + "_" +
             std::to_string(++counter) + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    PrepareFilterUpdate(folder, "http://127.0.0.1:9/",
                        {"1|Hearthguard|Adult sites|adult.dll|80|http://127.0.0.1/a",
                         "0|Hearthguard|Gambling|gamble.dll|80|http://127.0.0.1/g",
                         "1|Family Net|Hate and violence|hate.dll|80|http://127.0.0.1/h"});
  }
  void TearDown() override {
    ClearRegistry();
    for (const char* name : {"wfileu.drv"}) DeleteFileA((folder + name).c_str());
    RemoveDirectoryA(folder.c_str());
  }
  static void ClearRegistry() {
    for (const char* sub : {"\\Net98", "\\Net", "\\NetSet"}) SHDeleteKeyA(HKEY_LOCAL_MACHINE, (kProviders + sub).c_str());
    SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\Fernleaf");
  }
  // Opens Options from the main window's menu on the item of `page` and waits for it.
  Control Open(const RunningProgram& program, Control main, int page) {
    EXPECT_TRUE(ChooseOptionsItem(main, page));
    return program.WaitForWindow("Options");
  }
  static bool CloseWithOk(Control options) {
    Click(FindByText(options, "OK", "Button"));
    return WaitUntil([&] { return !IsVisible(options); });
  }
  std::string folder;
};

TEST_F(OptionsE2e, OpensOnEachPageAndRefusesToCloseOnMismatchedPasswords) {
  RunningProgram program(BuiltProgram("console/hgpanel.exe"));
  const Control main = program.WaitForWindow("Hearthguard 99*");
  ASSERT_TRUE(main);
  // Without phone-book entries the first showing asks for a direct connection.
  for (const PageCommand& c : kPageCommands) {
    SCOPED_TRACE(c.item);
    const Control options = Open(program, main, c.page);
    ASSERT_TRUE(options);
    EXPECT_EQ(ActivePage(options), c.page);
    EXPECT_FALSE(IsEnabled(main));  // modal
    EXPECT_FALSE(Screenshot(options, c.screenshot).empty());
    ASSERT_TRUE(CloseWithOk(options));
  }
  for (const auto& [button, page] : {std::pair{"Options", 0}, std::pair{"Settings", 3}}) {
    Click(FindByText(main, button, "Button"));
    const Control options = program.WaitForWindow("Options");
    ASSERT_TRUE(options);
    EXPECT_EQ(ActivePage(options), page) << button;
    ASSERT_TRUE(CloseWithOk(options));
  }

  // A password typed without its confirmation keeps the dialog open on the Security page.
  const Control options = Open(program, main, 4);
  ASSERT_TRUE(options);
  TabCtrl_SetCurFocus(FindByClass(options, WC_TABCONTROLA).hwnd, 2);
  ASSERT_TRUE(WaitUntil([&] { return ActivePage(options) == 2; }));
  const Control password = VisibleChild(options, "Edit");
  Type(password, "Hearth");
  EXPECT_FALSE(Screenshot(options, "hgpanel-options-typed").empty());
  Click(FindByText(options, "OK", "Button"));
  const MessageBoxSeen refusal = WaitForMessageBox("Hearthguard Error");
  EXPECT_EQ(refusal.text, "Passwords do not match");
  Screenshot(refusal.box, "hgpanel-options-mismatch");
  ASSERT_TRUE(AnswerMessageBox(refusal, IDOK));
  EXPECT_TRUE(IsVisible(options));
  EXPECT_EQ(ActivePage(options), 2);
  EXPECT_EQ(Text(password), "");
  EXPECT_FALSE(Screenshot(options, "hgpanel-options-cleared").empty());
  ASSERT_TRUE(CloseWithOk(options));  // both empty: they agree
  EXPECT_EQ(Dword(kProviders + "\\Net", "Opt10"), 1);
  EXPECT_TRUE(program.Close(main));
}

TEST_F(OptionsE2e, SmallDialogsOpenFromTheirPages) {
  RunningProgram program(BuiltProgram("console/hgpanel.exe"));
  const Control main = program.WaitForWindow("Hearthguard 99*");
  ASSERT_TRUE(main);
  const struct {
    const char* item;
    int page;
    const char* caption;
    const char* field;  // a text the dialog shows
    const char* screenshot;
  } dialogs[] = {
      {"Security", 2, "Advanced Security", "Enter Maintenance Password", "hgpanel-advsecurity"},
      {"Filter Files", 3, "Advanced Options", "HTTP Proxy Server Name and Port", "hgpanel-httpadvanced"},
      {"Blocking", 4, "Advanced Options", "Ports to exclude from filtering:", "hgpanel-advancedoptions"},
  };
  for (const auto& d : dialogs) {
    SCOPED_TRACE(d.item);
    const Control options = Open(program, main, d.page);
    ASSERT_TRUE(options);
    ASSERT_EQ(ActivePage(options), d.page);
    // A button press as the dialog manager makes it: a mouse click here at times goes nowhere
    // on the Filter Files page under a loaded Wine, with the pointer on the button.
    PostMessageA(VisibleChild(options, "Button", "Advanced").hwnd, BM_CLICK, 0, 0);
    const Control dialog = program.WaitForWindow(d.caption);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(FindByText(dialog, d.field));
    EXPECT_FALSE(IsEnabled(options));
    EXPECT_FALSE(Screenshot(dialog, d.screenshot).empty());
    Click(FindByText(dialog, "Cancel", "Button"));
    ASSERT_TRUE(WaitUntil([&] { return !IsVisible(dialog) && IsEnabled(options); }));
    ASSERT_TRUE(CloseWithOk(options));
  }
  EXPECT_TRUE(program.Close(main));
}

// On Windows 98, with the companion programs in the program's folder (its current directory),
// the boot box shows and works, and so does the automatic-update box.
TEST_F(OptionsE2e, CompanionBoxesOnWindows98) {
  const std::string exeName = "hgoptions_e2e_" + std::to_string(GetCurrentProcessId()) + ".exe";
  const std::string exe = folder + exeName, appDefaults = "Software\\Wine\\AppDefaults\\" + exeName;
  ASSERT_TRUE(CopyFileA(BuiltProgram("console/hgpanel.exe").c_str(), exe.c_str(), FALSE));
  HKEY key;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, appDefaults.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>("win98"), 6);
  RegCloseKey(key);
  for (const char* companion : {"INITSYS.EXE", "AKEEPER.EXE"}) CopyFileA(exe.c_str(), (folder + companion).c_str(), FALSE);
  {
    RunningProgram program(exe, "", folder);
    const Control main = program.WaitForWindow("Hearthguard 99 - Windows 98");
    ASSERT_TRUE(main);
    Control options = Open(program, main, 2);
    ASSERT_TRUE(options);
    const Control boot = FindByText(options, "Hearthguard should always be active on boot up", "Button");
    ASSERT_TRUE(IsVisible(boot));
    ASSERT_TRUE(IsEnabled(boot));
    Click(boot);
    EXPECT_TRUE(WaitUntil([&] { return IsChecked(boot); }));
    EXPECT_FALSE(Screenshot(options, "hgpanel-options-security-98").empty());
    EXPECT_EQ(RunValue("CInit"), "INITSYS.EXE");
    EXPECT_EQ(Dword(kProviders + "\\Net", "Opt9"), 1);
    ASSERT_TRUE(CloseWithOk(options));

    options = Open(program, main, 1);
    ASSERT_TRUE(options);
    const Control keeper = FindByText(options, "Allow Hearthguard to automatically update filters", "Button");
    ASSERT_TRUE(IsEnabled(keeper));
    Click(keeper);
    EXPECT_TRUE(WaitUntil([&] { return IsChecked(keeper); }));
    EXPECT_EQ(RunValue("AKeeper"), "AKEEPER.EXE");
    Click(keeper);
    EXPECT_TRUE(WaitUntil([&] { return !IsChecked(keeper); }));
    EXPECT_EQ(RunValue("AKeeper"), "");
    EXPECT_FALSE(Screenshot(options, "hgpanel-options-connection-98").empty());
    ASSERT_TRUE(CloseWithOk(options));
    EXPECT_TRUE(program.Close(main));
  }
  // The boot entry stays for the next start-up; the emptied update entry is left as an empty text.
  EXPECT_EQ(RunValue("CInit"), "INITSYS.EXE");
  for (const char* name : {"CInit", "AKeeper"}) SHDeleteValueA(HKEY_LOCAL_MACHINE, kRunKey, name);
  SHDeleteKeyA(HKEY_CURRENT_USER, appDefaults.c_str());
  for (const char* name : {"INITSYS.EXE", "AKEEPER.EXE"}) DeleteFileA((folder + name).c_str());
  DeleteFileA(exe.c_str());
}

}  // namespace
}  // namespace e2e
