// hgpanel.exe on the desktop: a filter update from nginx through the main window, with its
// progress dialog; Cancel during a stalled transfer; the custom lists edited, saved, reopened
// and published for the engine.
#include <windows.h>
#include <shlwapi.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "console/filters/LineFile.h"
#include "console/filters/testing/FaultServer.h"
#include "console/filters/testing/TestServers.h"
#include "tests/e2e/E2eDriver.h"
#include "tests/hgpanel/FilterUpdateDriver.h"

namespace e2e {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;

// Typing and window changes on a loaded machine can take a while; every wait is still bounded.
constexpr std::chrono::seconds kSlow{30};

const std::string kProviders = "System\\CurrentControlSet\\control\\SecurityProviders";
const std::string kNet98 = kProviders + "\\Net98";
const std::string kNet = kProviders + "\\Net";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string RegText(HKEY root, const std::string& key, const char* name) {
  char value[512] = {};
  DWORD size = sizeof value - 1, type = 0;
  if (RegGetValueA(root, key.c_str(), name, RRF_RT_REG_SZ, &type, value, &size) != ERROR_SUCCESS) return {};
  return value;
}

// The main window's status line: its static that tells of the last update or of an error.
std::string StatusLine(Control main) {
  for (int i = 0; Control label = FindByClass(main, "Static", i); ++i)
    if (Text(label).rfind("Last filter", 0) == 0 || Text(label).rfind("Error updating", 0) == 0) return Text(label);
  return {};
}

// The memo on the page in front: the other page's memo is hidden.
Control VisibleMemo(Control custom) {
  for (int i = 0; i < 2; ++i)
    if (IsVisible(FindByClass(custom, "Edit", i))) return FindByClass(custom, "Edit", i);
  return Control{};
}

class FilterUpdateE2e : public ::testing::Test {
 protected:
  static void ClearSettings() {
    for (const std::string& key : {kNet98, kNet, kProviders + "\\NetSet"}) SHDeleteKeyA(HKEY_LOCAL_MACHINE, key.c_str());
    SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\Fernleaf");
    DeleteFileA(FilterLogPath().c_str());
    // An update opens the news file left by an earlier run, which would start the help viewer.
    char windows[MAX_PATH] = {};
    GetWindowsDirectoryA(windows, MAX_PATH);
    DeleteFileA((std::string(windows) + "\\hgnews.hlp").c_str());
  }
  void SetUp() override {
    ClearSettings();
    static int counter = 0;
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string id = std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++counter);
    folder = std::string(temp) + "hgfilters_e2e_" + id + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    prefix = "/e2e_" + id + "/";
    hostUrl = "http://127.0.0.1:" + std::to_string(filters::testing::ServerPort("a")) + prefix;
  }
  void TearDown() override {
    ClearSettings();
    std::string from = folder + std::string(1, '\0');
    SHFILEOPSTRUCTA op{};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    SHFileOperationA(&op);
  }

  std::string folder, prefix, hostUrl;
};

TEST_F(FilterUpdateE2e, UpdateFromTheMainWindow) {
  ASSERT_NE(filters::testing::ServerPort("a"), 0) << "servers.sh did not run";
  filters::testing::Serve(prefix + "main.flt", "main filter\r\n");
  for (const char* name : {"gdwfil.dll", "srchin.dll", "srchout.dll"}) filters::testing::Serve(prefix + name, name);
  PrepareFilterUpdate(folder, hostUrl, {"1|Example Vendor|Main filter|main.flt|80|" + hostUrl + "main.flt"});

  RunningProgram program(BuiltProgram("console/hgpanel.exe"));
  Control main = program.WaitForWindow("Hearthguard 99*", kSlow);
  ASSERT_TRUE(main);
  Control progress = StartFilterUpdate(program, main, "hgpanel-update-progress");
  ASSERT_TRUE(progress);
  EXPECT_FALSE(IsEnabled(FindByText(main, "&Update", "Button")));
  // The news file is missing on the server: the update ends with the error message.
  EXPECT_EQ(FinishFilterUpdate(program),
            "One or more of your filter files could not be updated. This is probably due to excessive Internet "
            "traffic. You should try again at a later time.");
  EXPECT_TRUE(WaitUntil([&] { return !IsVisible(progress); }, kSlow));
  EXPECT_TRUE(IsEnabled(FindByText(main, "&Update", "Button")));
  EXPECT_EQ(StatusLine(main), "Error updating filter files");
  EXPECT_EQ(ReadFile(folder + "main.flt"), "main filter\r\n");
  const std::vector<std::string> log = filters::testing::FileLines(FilterLogPath());
  ASSERT_EQ(log.size(), 7u);
  EXPECT_THAT(log[0], EndsWith(" filter update initiated (user)"));
  EXPECT_THAT(std::vector<std::string>(log.begin() + 1, log.end() - 1),
              ElementsAre("    Main filter (OK) Code 200", "    Good file update (OK) Code 200",
                          "    In file update (OK) Code 200", "    Out file update (OK) Code 200",
                          "    News file update (Failed) Code 404"));
  EXPECT_THAT(log[6], EndsWith(" filter update finished (user)"));
  EXPECT_TRUE(program.Close(main));
}

using WindowList = std::vector<std::pair<std::string, DWORD>>;

BOOL CALLBACK AddVisibleWindow(HWND hwnd, LPARAM list) {
  DWORD owner = 0;
  GetWindowThreadProcessId(hwnd, &owner);
  if (IsWindowVisible(hwnd)) reinterpret_cast<WindowList*>(list)->emplace_back(ClassName(Control{hwnd}), owner);
  return TRUE;
}

// Visible top-level windows of processes other than `pid` and this one: class and process id.
WindowList OtherWindows(DWORD pid) {
  WindowList found;
  EnumWindows(AddVisibleWindow, reinterpret_cast<LPARAM>(&found));
  std::erase_if(found, [&](const auto& w) { return w.second == pid || w.second == GetCurrentProcessId(); });
  return found;
}

TEST_F(FilterUpdateE2e, ASuccessfulUpdateRecordsItselfAndOpensTheNews) {
  for (const char* name : {"main.flt", "gdwfil.dll", "srchin.dll", "srchout.dll", "hgnews.hlp"})
    filters::testing::Serve(prefix + name, name);
  PrepareFilterUpdate(folder, hostUrl, {"1|Example Vendor|Main filter|main.flt|80|" + hostUrl + "main.flt"});
  RunningProgram program(BuiltProgram("console/hgpanel.exe"));
  Control main = program.WaitForWindow("Hearthguard 99*", kSlow);
  ASSERT_TRUE(main);
  const auto before = OtherWindows(program.ProcessId());
  ASSERT_TRUE(StartFilterUpdate(program, main));
  // The notice is answered with the mouse: the progress dialog, which stays on top, must not cover it.
  EXPECT_EQ(FinishFilterUpdate(program),
            "Your filters have been updated. The new filters will be applied the next time you re-start your "
            "computer.");
  EXPECT_FALSE(RegText(HKEY_LOCAL_MACHINE, kNet, "Last").empty());
  EXPECT_TRUE(WaitUntil([&] { return StatusLine(main).rfind("Last filter update: ", 0) == 0; }, kSlow))
      << StatusLine(main);
  // The news file opens in the help viewer, a program of its own, which the test then ends.
  DWORD viewer = 0;
  EXPECT_TRUE(WaitUntil(
      [&] {
        for (const auto& [cls, pid] : OtherWindows(program.ProcessId()))
          if (std::find(before.begin(), before.end(), std::make_pair(cls, pid)) == before.end()) viewer = pid;
        return viewer != 0;
      },
      kSlow));
  if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, viewer)) {
    TerminateProcess(process, 0);
    WaitForSingleObject(process, 5000);
    CloseHandle(process);
  }
  EXPECT_THAT(filters::testing::FileLines(FilterLogPath()).back(), EndsWith(" filter update finished (user)"));
  EXPECT_TRUE(program.Close(main));
}

TEST_F(FilterUpdateE2e, CancelDuringAStalledTransfer) {
  filters::testing::FaultServer faults;
  PrepareFilterUpdate(folder, hostUrl, {"1|Slow Vendor|Stalled filter|stalled.flt|80|" + faults.Url("/stall")});
  std::ofstream(folder + "stalled.flt") << "old";
  RunningProgram program(BuiltProgram("console/hgpanel.exe"));
  Control main = program.WaitForWindow("Hearthguard 99*", kSlow);
  ASSERT_TRUE(main);
  Control progress = StartFilterUpdate(program, main);
  ASSERT_TRUE(progress);
  Control status = FindByClass(progress, "Static", 0);
  ASSERT_TRUE(WaitUntil([&] { return Text(status).rfind("Bytes transfered", 0) == 0; }, std::chrono::seconds(60)))
      << Text(status);
  Screenshot(progress, "hgpanel-update-stalled");
  Click(FindByText(progress, "Cancel", "Button"));
  EXPECT_THAT(FinishFilterUpdate(program), HasSubstr("could not be updated"));
  EXPECT_EQ(ReadFile(folder + "stalled.flt"), "old");
  EXPECT_THAT(ReadFile(FilterLogPath()), HasSubstr(" HTTP Error: Transfer aborted"));
  EXPECT_THAT(ReadFile(FilterLogPath()), HasSubstr("    Stalled filter (Failed) Code 0"));
  EXPECT_TRUE(IsEnabled(FindByText(main, "&Update", "Button")));
  EXPECT_TRUE(program.Close(main));
}

TEST_F(FilterUpdateE2e, CustomListsEditedSavedReopenedAndPublished) {
  PrepareFilterUpdate(folder, hostUrl, {});
  RunningProgram program(BuiltProgram("console/hgpanel.exe"));
  Control main = program.WaitForWindow("Hearthguard 99*", kSlow);
  ASSERT_TRUE(main);
  Click(FindByText(main, "&Custom", "Button"));
  Control custom = program.WaitForWindow("Custom Sites", kSlow);
  ASSERT_TRUE(custom);
  const Control memo1 = VisibleMemo(custom);
  Type(memo1, "[bad site]\n\n[bad phrase]");
  ASSERT_TRUE(WaitUntil([&] { return Text(memo1) == "[bad site]\r\n\r\n[bad phrase]"; }, kSlow)) << Text(memo1);
  // The arrow key on the tabs turns the page, as a person would with the keyboard.
  PostMessageA(FindByClass(custom, "SysTabControl32").hwnd, WM_KEYDOWN, VK_RIGHT, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsVisible(memo1); }, kSlow));
  const Control memo2 = VisibleMemo(custom);
  Type(memo2, "[good.example]");
  ASSERT_TRUE(WaitUntil([&] { return Text(memo2) == "[good.example]"; }, kSlow));
  Screenshot(custom, "hgpanel-custom-lists");
  Click(FindByText(custom, "Save", "Button"));
  EXPECT_EQ(FinishFilterUpdate(program), "Your changes will be applied the next time you re-start your computer.");
  EXPECT_TRUE(WaitUntil([&] { return !IsVisible(custom); }, kSlow));

  const std::string block = RegText(HKEY_LOCAL_MACHINE, kNet98, "PHR01");
  const std::string allow = RegText(HKEY_LOCAL_MACHINE, kNet98, "GURL02");
  EXPECT_EQ(block, folder + "usrfil.dll");
  EXPECT_EQ(allow, folder + "usrgfil.dll");
  EXPECT_THAT(filters::DecipherLines(filters::SplitLines(ReadFile(block))),
              ElementsAre("[bad site]", "", "[bad phrase]"));
  EXPECT_THAT(filters::DecipherLines(filters::SplitLines(ReadFile(allow))), ElementsAre("[good.example]"));

  Click(FindByText(main, "&Custom", "Button"));
  custom = program.WaitForWindow("Custom Sites", kSlow);
  ASSERT_TRUE(custom);
  EXPECT_EQ(Text(VisibleMemo(custom)), "[bad site]\r\n[bad phrase]");  // the blank line is gone
  Click(FindByText(custom, "Cancel", "Button"));
  EXPECT_TRUE(WaitUntil([&] { return !IsVisible(custom); }, kSlow));
  EXPECT_TRUE(program.Close(main));
}

}  // namespace
}  // namespace e2e
