// hgpanel.exe on the desktop: single instance, the password gate, the administrator check, the
// switches of the main window written to the registry, and what closing stores. Each test runs
// its own copy of the program under a name of its own, so that its Windows version setting and
// its single-instance mutex are its alone; the registry values are the program's real ones and
// are cleared before and after each test.
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <fstream>

#include "console/filters/TextCipher.h"
#include "console/testing/KeyAccess.h"
#include "tests/e2e/E2eDriver.h"

namespace e2e {
namespace {

const char kProviders[] = "System\\CurrentControlSet\\control\\SecurityProviders";
const std::string kNet98 = std::string(kProviders) + "\\Net98";
const std::string kNet = std::string(kProviders) + "\\Net";
const std::string kSecrets = std::string(kProviders) + "\\NetSet\\MSwcf\\";
const char kUserKey[] = "Software\\Fernleaf\\Hearthguard 97";
const char kUserParent[] = "Software\\Fernleaf";
const char kWinsock2Provider[] = "Software\\Winsock2\\tcprov";

void SetDword(HKEY root, const std::string& key, const char* name, DWORD value) {
  HKEY k;
  ASSERT_EQ(RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(k, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(k);
}

void SetText(HKEY root, const std::string& key, const char* name, const std::string& value) {
  HKEY k;
  ASSERT_EQ(RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>(value.size() + 1));
  RegCloseKey(k);
}

long long Dword(HKEY root, const std::string& key, const char* name) {
  DWORD value = 0, size = sizeof value, type = 0;
  if (RegGetValueA(root, key.c_str(), name, RRF_RT_ANY, &type, &value, &size) != ERROR_SUCCESS ||
      type != REG_DWORD)
    return -1;
  return value;
}

std::string Text(HKEY root, const std::string& key, const char* name) {
  char value[512] = {};
  DWORD size = sizeof value - 1, type = 0;
  if (RegGetValueA(root, key.c_str(), name, RRF_RT_ANY, &type, value, &size) != ERROR_SUCCESS ||
      type != REG_SZ)
    return {};
  return value;
}

void StoreSecret(const char* name, const std::string& plain) {
  cipher::CipherState state;
  SetText(HKEY_LOCAL_MACHINE, kSecrets + name, "Value", state.Encrypt(plain));
}

std::string SystemDir() {
  char dir[MAX_PATH];
  GetSystemDirectoryA(dir, MAX_PATH);
  return dir;
}

class HgPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearRegistry();
    static int counter = 0;
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string id = std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++counter);
    folder_ = std::string(temp) + "hgpanel_e2e_" + id;
    CreateDirectoryA(folder_.c_str(), nullptr);
    exeName_ = "hgpanel_e2e_" + id + ".exe";
    exe_ = folder_ + "\\" + exeName_;
    ASSERT_TRUE(CopyFileA(BuiltProgram("console/hgpanel.exe").c_str(), exe_.c_str(), FALSE));
  }

  void TearDown() override {
    SHDeleteKeyA(HKEY_CURRENT_USER, AppDefaults().c_str());
    ClearRegistry();
    if (providerFileAdded_) DeleteFileA((SystemDir() + "\\lspcs.dll").c_str());
    DeleteFileA(exe_.c_str());
    RemoveDirectoryA(folder_.c_str());
  }

  std::string AppDefaults() const { return "Software\\Wine\\AppDefaults\\" + exeName_; }
  void SetWindowsVersion(const char* version) {
    SetText(HKEY_CURRENT_USER, AppDefaults(), "Version", version);
  }

  // The Winsock 2 engine as installed: its catalogue entry and its provider file.
  void InstallProvider() {
    SetDword(HKEY_LOCAL_MACHINE, kWinsock2Provider, "Installed", 1);
    const std::string file = SystemDir() + "\\lspcs.dll";
    if (GetFileAttributesA(file.c_str()) == INVALID_FILE_ATTRIBUTES) {
      std::ofstream(file) << "provider";
      providerFileAdded_ = true;
    }
  }

  static void ClearRegistry() {
    for (const char* sub : {"\\Net98", "\\Net", "\\NetSet"}) {
      const std::string key = std::string(kProviders) + sub;
      console::testing::SetEveryoneAccess(HKEY_LOCAL_MACHINE, key, KEY_ALL_ACCESS);
      SHDeleteKeyA(HKEY_LOCAL_MACHINE, key.c_str());
    }
    SHDeleteKeyA(HKEY_CURRENT_USER, kUserParent);
    SHDeleteKeyA(HKEY_LOCAL_MACHINE, kWinsock2Provider);
  }

  // Logs in through the password box with `typed` and presses OK.
  Control LogIn(RunningProgram& program, const std::string& typed, const char* screenshot = nullptr) {
    Control login = program.WaitForWindow("Password  Required");
    if (!login) return login;
    Control edit = FindByClass(login, "Edit");
    if (!typed.empty()) Type(edit, typed);
    EXPECT_TRUE(WaitUntil(
        [&] { return SendMessageA(edit.hwnd, EM_LINELENGTH, 0, 0) == static_cast<LRESULT>(typed.size()); }));
    if (screenshot) Screenshot(login, screenshot);
    Click(FindByText(login, "OK", "Button"));
    return login;
  }

  std::string folder_, exeName_, exe_;
  bool providerFileAdded_ = false;
};

TEST_F(HgPanel, SecondCopyEndsWithoutAWindow) {
  RunningProgram first(exe_);
  Control main = first.WaitForWindow("Hearthguard 99*");
  ASSERT_TRUE(main);
  RunningProgram second(exe_);
  bool secondShowedWindow = false;
  EXPECT_TRUE(WaitUntil([&] {
    secondShowedWindow = secondShowedWindow || !second.TopWindows().empty();
    return second.WaitForExit(std::chrono::milliseconds(0));
  }));
  EXPECT_FALSE(secondShowedWindow);
  EXPECT_EQ(second.ExitCode(), 0u);
  EXPECT_TRUE(IsWindowVisible(main.hwnd));  // the first copy runs on
  EXPECT_TRUE(first.Close(main));
}

TEST_F(HgPanel, PasswordGate) {
  StoreSecret("EMP", "Hearth");
  StoreSecret("EMM", "Fixer");
  const struct {
    const char* typed;
    bool loggedIn, maintenance;
  } cases[] = {
      {"wrong", false, false},
      {"", false, false},
      {"hEARTH", true, false},
      {"FIXER", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    RunningProgram program(exe_);
    const bool shoot = std::string(c.typed) == "hEARTH";
    ASSERT_TRUE(LogIn(program, c.typed, shoot ? "hgpanel-login" : nullptr));
    if (!c.loggedIn) {
      MessageBoxSeen box = WaitForMessageBox("Hearthguard Error");
      EXPECT_EQ(box.text, "Invalid Password... Aborting.");
      // While the refusal is on screen, the program has shown no main window.
      EXPECT_FALSE(program.WaitForWindow("Hearthguard 99*", std::chrono::milliseconds(0)));
      EXPECT_TRUE(AnswerMessageBox(box, IDOK));
      EXPECT_TRUE(program.WaitForExit());
      continue;
    }
    Control main = program.WaitForWindow("Hearthguard 99*");
    ASSERT_TRUE(main);
    EXPECT_EQ(IsEnabled(FindByText(main, "&Custom", "Button")), !c.maintenance);
    EXPECT_TRUE(IsEnabled(FindByText(main, "&Update", "Button")));
    EXPECT_TRUE(program.Close(main));
  }
}

TEST_F(HgPanel, RefusedAdministratorCheckEndsTheProgram) {
  console::testing::SetEveryoneAccess(HKEY_LOCAL_MACHINE, kNet, KEY_READ | READ_CONTROL | WRITE_DAC);
  RunningProgram program(exe_);
  MessageBoxSeen box = WaitForMessageBox("Hearthguard Error");
  EXPECT_EQ(box.text, "You must be logged in as Administrator... Aborting.");
  EXPECT_TRUE(AnswerMessageBox(box, IDOK));
  EXPECT_TRUE(program.WaitForExit());
  EXPECT_TRUE(program.TopWindows().empty());
  console::testing::SetEveryoneAccess(HKEY_LOCAL_MACHINE, kNet, KEY_ALL_ACCESS);
  EXPECT_EQ(Dword(HKEY_LOCAL_MACHINE, kNet, "NTCheck"), -1);
}

TEST_F(HgPanel, SwitchesAreWrittenAndClosingStoresThePlace) {
  InstallProvider();
  SetDword(HKEY_LOCAL_MACHINE, kNet98, "E00", 1);
  RunningProgram program(exe_);
  Control main = program.WaitForWindow("Hearthguard 99*");
  ASSERT_TRUE(main);
  EXPECT_EQ(Dword(HKEY_LOCAL_MACHINE, kNet, "NTCheck"), 1);
  Control active = FindByText(main, "Active", "Button");
  ASSERT_TRUE(active);
  EXPECT_TRUE(IsEnabled(active));
  EXPECT_FALSE(Screenshot(main, "hgpanel-main-active").empty());

  Click(active);
  Control note = program.WaitForWindow("Hearthguard Message");
  ASSERT_TRUE(note) << "no deactivation hint";
  Click(FindByText(note, "OK", "Button"));
  EXPECT_TRUE(WaitUntil([&] { return !IsVisible(note); }));
  EXPECT_EQ(Text(active), "In&active");
  EXPECT_EQ(Dword(HKEY_LOCAL_MACHINE, kNet98, "E00"), 0);
  EXPECT_FALSE(Screenshot(main, "hgpanel-main-inactive").empty());

  Control block = FindByClass(main, "Button", 9);  // after the nine speed buttons
  Control visited = FindByClass(main, "Button", 11);
  ASSERT_TRUE(IsChecked(block));
  Click(block);
  // The click writes E01 before E02: seeing the first is no sign that the second is there yet.
  EXPECT_TRUE(WaitUntil([] { return Dword(HKEY_LOCAL_MACHINE, kNet98, "E01") == 0; }));
  EXPECT_TRUE(WaitUntil([] { return Dword(HKEY_LOCAL_MACHINE, kNet98, "E02") == 0; }));
  PressKey(VK_SPACE);  // the block box has the focus now: the keyboard counts too
  EXPECT_TRUE(WaitUntil([] { return Dword(HKEY_LOCAL_MACHINE, kNet98, "E01") == 1; }));
  Click(visited);
  EXPECT_TRUE(WaitUntil([] { return Dword(HKEY_LOCAL_MACHINE, kNet98, "LA04") == 0; }));
  EXPECT_EQ(Dword(HKEY_LOCAL_MACHINE, kNet98, "LA02"), 1);

  RECT r;
  GetWindowRect(main.hwnd, &r);
  EXPECT_TRUE(program.Close(main));
  EXPECT_FALSE(Text(HKEY_CURRENT_USER, kUserKey, "Last Use").empty());
  EXPECT_EQ(Dword(HKEY_LOCAL_MACHINE, kSecrets + "FM", "Top"), r.top);
  EXPECT_EQ(Dword(HKEY_LOCAL_MACHINE, kSecrets + "FM", "Left"), r.left);
  EXPECT_EQ(Dword(HKEY_LOCAL_MACHINE, kSecrets + "FM", "Width"), r.right - r.left);
  EXPECT_EQ(Dword(HKEY_LOCAL_MACHINE, kSecrets + "FM", "Height"), r.bottom - r.top);
  EXPECT_EQ(Dword(HKEY_LOCAL_MACHINE, kNet98, "RL"), 1);
}

TEST_F(HgPanel, ViolationsCommandShowsTheCurrentFileOrSaysThereIsNone) {
  RunningProgram program(exe_);
  Control main = program.WaitForWindow("Hearthguard 99*");
  ASSERT_TRUE(main);
  Control violations = FindByText(main, "Violations", "Button");
  Click(violations);
  MessageBoxSeen none = WaitForMessageBox("Hearthguard Message");
  EXPECT_EQ(none.text, "No current violations recorded.");
  EXPECT_TRUE(AnswerMessageBox(none, IDOK));

  // The engine's current file, as the Winsock 2 engine names it.
  const std::string file = folder_ + "\\current.ivf";
  std::ofstream(file, std::ios::binary)
      << "{\\rtf1\\ansi{\\fonttbl{\\f0 Courier New;}}\\f0\\fs20 {\\b Hearthguard violations}\\par "
         "10:01 {\\cf1 blocked} http://www.one.example/\\par 10:02 blocked http://www.two.example/\\par}";
  SetText(HKEY_LOCAL_MACHINE, kNet98, "LA05", file);
  Click(violations);
  Control viewer = program.WaitForWindow(file);
  ASSERT_TRUE(viewer);
  Control text = FindByClass(viewer, "RichEdit20A");
  EXPECT_TRUE(WaitUntil([&] { return Text(text).find("http://www.two.example/") != std::string::npos; }));
  EXPECT_FALSE(IsEnabled(main));  // the viewer is modal
  EXPECT_FALSE(Screenshot(viewer, "hgpanel-violations").empty());

  // File, Open: another file through the system's open dialog.
  const std::string other = folder_ + "\\older.ivf";
  std::ofstream(other, std::ios::binary) << "09:59 blocked http://www.older.example/\r\n";
  PressKey('F', {VK_MENU});
  PressKey(VK_RETURN);
  EXPECT_TRUE(AnswerFileDialog("Open", other));
  viewer = program.WaitForWindow(other);
  ASSERT_TRUE(viewer);
  EXPECT_TRUE(WaitUntil([&] { return Text(text).find("www.older.example") != std::string::npos; }));
  PostMessageA(viewer.hwnd, WM_CLOSE, 0, 0);
  EXPECT_TRUE(WaitUntil([&] { return !IsVisible(viewer) && IsEnabled(main); }));
  EXPECT_GT(Dword(HKEY_LOCAL_MACHINE, kSecrets + "FV", "Width"), 0);
  EXPECT_TRUE(program.Close(main));
  DeleteFileA(file.c_str());
  DeleteFileA(other.c_str());
}

TEST_F(HgPanel, ViolationsCommandDoesNothingInMaintenanceMode) {
  StoreSecret("EMP", "Hearth");
  StoreSecret("EMM", "Fixer");
  const std::string file = folder_ + "\\current.ivf";
  std::ofstream(file) << "line\r\n";
  SetText(HKEY_LOCAL_MACHINE, kNet98, "LA05", file);
  RunningProgram program(exe_);
  ASSERT_TRUE(LogIn(program, "fixer"));
  Control main = program.WaitForWindow("Hearthguard 99*");
  ASSERT_TRUE(main);
  Control violations = FindByText(main, "Violations", "Button");
  EXPECT_FALSE(IsEnabled(violations));
  Click(violations);
  EXPECT_FALSE(program.WaitForWindow(file, std::chrono::milliseconds(1500)));
  EXPECT_TRUE(program.Close(main));
  DeleteFileA(file.c_str());
}

TEST_F(HgPanel, CaptionNamesTheWindowsVersion) {
  const std::pair<const char*, const char*> versions[] = {
      {"win95", "Hearthguard 99 - Windows 95"},
      {"win98", "Hearthguard 99 - Windows 98"},
      {"nt40", "Hearthguard 99 - Windows NT"},
  };
  for (const auto& [version, caption] : versions) {
    SetWindowsVersion(version);
    RunningProgram program(exe_);
    Control main = program.WaitForWindow(caption);
    EXPECT_TRUE(main) << version;
    if (main) {
      EXPECT_TRUE(program.Close(main));
    }
  }
}

}  // namespace
}  // namespace e2e
