// "Uninstall HearthGuard" in hgpanel.exe on the desktop, on a Winsock 2 system: both questions,
// the status line while the sequence runs, the final notice, and a close that stores nothing.
// The installation is the program's real keys and files of the prefix, with the engine loader
// stand-in in the system folder; everything is put back afterwards.
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/e2e/E2eDriver.h"
#include "tests/e2e/PngFile.h"

namespace e2e {
namespace {

const char kProviders[] = "System\\CurrentControlSet\\control\\SecurityProviders";
const std::string kNet98 = std::string(kProviders) + "\\Net98";
const std::string kNet = std::string(kProviders) + "\\Net";
const std::string kSecrets = std::string(kProviders) + "\\NetSet\\MSwcf";
const char kUserKey[] = "Software\\Fernleaf\\Hearthguard 97";
const char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const char kWinsock2Provider[] = "Software\\Winsock2\\tcprov";

void SetValue(HKEY root, const std::string& key, const char* name, DWORD type, const void* data, DWORD size) {
  HKEY k;
  ASSERT_EQ(RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(k, name, 0, type, static_cast<const BYTE*>(data), size);
  RegCloseKey(k);
}

void SetText(HKEY root, const std::string& key, const char* name, const std::string& value) {
  SetValue(root, key, name, REG_SZ, value.c_str(), static_cast<DWORD>(value.size() + 1));
}

void SetDword(HKEY root, const std::string& key, const char* name, DWORD value) {
  SetValue(root, key, name, REG_DWORD, &value, sizeof value);
}

bool KeyExists(HKEY root, const std::string& key) {
  HKEY k;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
  RegCloseKey(k);
  return true;
}

bool ValueExists(HKEY root, const std::string& key, const char* name) {
  return RegGetValueA(root, key.c_str(), name, RRF_RT_ANY, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileExists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string Folder(UINT(WINAPI* get)(LPSTR, UINT)) {
  char dir[MAX_PATH];
  get(dir, MAX_PATH);
  return dir;
}

// Reads a window's text without a message, so that it works while the window's thread waits.
std::string CaptionOf(HWND hwnd) {
  char text[256] = "";
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

// The driver's screenshot waits until the program is idle; this one takes the screen as it is,
// so that it shows the window while it waits between steps.
std::string ScreenshotWhileBusy(Control window, const std::string& name) {
  RECT r;
  if (!GetWindowRect(window.hwnd, &r)) return {};
  const int width = r.right - r.left, height = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const COLORREF c = GetPixel(memory, x, y);
      uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
      p[0] = GetRValue(c), p[1] = GetGValue(c), p[2] = GetBValue(c);
    }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  const std::string path = ScreenshotDir() + "\\" + name + ".png";
  return WritePng(path, width, height, rgb) ? path : std::string();
}

class HgPanelUninstall : public ::testing::Test {
 protected:
  void SetUp() override {
    sys_ = Folder(GetSystemDirectoryA);
    win_ = Folder(GetWindowsDirectoryA);
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    folder_ = std::string(temp) + "hgpanel_uninstall_" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder_.c_str(), nullptr);
    CreateDirectoryA((folder_ + "\\filters").c_str(), nullptr);
    exe_ = folder_ + "\\hgpanel_uninstall.exe";
    ASSERT_TRUE(CopyFileA(BuiltProgram("console/hgpanel.exe").c_str(), exe_.c_str(), FALSE));
    hadWininit_ = FileExists(Wininit());
    savedWininit_ = ReadFile(Wininit());
    ClearRegistry();
    Install();
  }

  void TearDown() override {
    ClearRegistry();
    for (const std::string& file : added_) DeleteFileA(file.c_str());
    DeleteFileA(Wininit().c_str());
    if (hadWininit_) std::ofstream(Wininit(), std::ios::binary) << savedWininit_;
    DeleteFileA(exe_.c_str());
    RemoveDirectoryA((folder_ + "\\filters").c_str());
    RemoveDirectoryA(folder_.c_str());
  }

  std::string Wininit() const { return win_ + "\\WININIT.INI"; }

  void Add(const std::string& path) {
    if (FileExists(path)) return;  // not ours: left alone
    std::ofstream(path, std::ios::binary) << "installed";
    added_.push_back(path);
  }

  void Install() {
    violations_ = folder_ + "\\violations.txt";
    Add(violations_);
    SetDword(HKEY_LOCAL_MACHINE, kNet98, "E00", 1);
    SetText(HKEY_LOCAL_MACHINE, kNet98, "LA05", violations_);
    SetText(HKEY_LOCAL_MACHINE, kNet98, "PHRXXPATH", folder_ + "\\filters\\");
    SetText(HKEY_LOCAL_MACHINE, kNet, "Last", "");
    SetText(HKEY_LOCAL_MACHINE, kSecrets + "\\EMA", "Value", "");
    SetText(HKEY_CURRENT_USER, kUserKey, "UserName", "Parent");
    SetText(HKEY_LOCAL_MACHINE, kRunKey, "CInit", "INITSYS.EXE");
    SetText(HKEY_LOCAL_MACHINE, kRunKey, "AKeeper", "AKEEPER.EXE");
    SetDword(HKEY_LOCAL_MACHINE, kWinsock2Provider, "Installed", 1);
    Add(sys_ + "\\lspcs.dll");
    if (!FileExists(sys_ + "\\mslspc.exe")) {
      ASSERT_TRUE(CopyFileA(BuiltProgram("testbed/engine/mslspc.exe").c_str(),
                            (sys_ + "\\mslspc.exe").c_str(), TRUE));
      added_.push_back(sys_ + "\\mslspc.exe");
    }
    added_.push_back(sys_ + "\\mslspc.log");
    DeleteFileA((sys_ + "\\mslspc.log").c_str());
  }

  static void ClearRegistry() {
    for (const std::string& key : {kNet98, kNet, std::string(kProviders) + "\\NetSet"})
      SHDeleteKeyA(HKEY_LOCAL_MACHINE, key.c_str());
    SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\Fernleaf");
    SHDeleteKeyA(HKEY_LOCAL_MACHINE, kWinsock2Provider);
    SHDeleteValueA(HKEY_LOCAL_MACHINE, kRunKey, "CInit");
    SHDeleteValueA(HKEY_LOCAL_MACHINE, kRunKey, "AKeeper");
  }

  // The File menu's "Uninstall HearthGuard", chosen with the keyboard as a person would.
  static void ChooseUninstall(Control main) {
    SetForegroundWindow(main.hwnd);
    PressKey('F', {VK_MENU});
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
  }

  std::string sys_, win_, folder_, exe_, violations_, savedWininit_;
  bool hadWininit_ = false;
  std::vector<std::string> added_;
};

TEST_F(HgPanelUninstall, RunsTheSequenceAndClosesWithoutStoringAnything) {
  RunningProgram program(exe_);
  Control main = program.WaitForWindow("Hearthguard 99*");
  ASSERT_TRUE(main);
  Control status = FindByText(main, "Last filter update: Never", "Static");
  ASSERT_TRUE(status);
  ChooseUninstall(main);

  MessageBoxSeen confirm = WaitForMessageBox();
  EXPECT_EQ(confirm.text, "Are you sure you want to uninstall Hearthguard?");
  ASSERT_TRUE(AnswerMessageBox(confirm, IDYES));
  MessageBoxSeen warning = WaitForMessageBox();
  EXPECT_EQ(warning.text.rfind("All other programs MUST be closed", 0), 0u) << warning.text;
  ASSERT_TRUE(AnswerMessageBox(warning, IDOK));

  // The status line shows each step while the window waits.
  EXPECT_TRUE(WaitUntil([&] { return CaptionOf(status.hwnd) == "Removing registry entries."; }));
  EXPECT_FALSE(ScreenshotWhileBusy(main, "hgpanel-uninstall-status").empty());

  MessageBoxSeen done = WaitForMessageBox("Hearthguard Message", std::chrono::seconds(60));
  EXPECT_EQ(
      done.text,
      "YOU MUST RESTART WINDOWS IMMEDIATELY to return \n\ryour computer to its original configuration.");
  EXPECT_EQ(CaptionOf(status.hwnd), "Uninstall completed.");
  ASSERT_TRUE(AnswerMessageBox(done, IDOK));
  ASSERT_TRUE(program.WaitForExit());

  // Closing after the uninstall stored neither the window place nor "Last Use".
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kSecrets));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kUserKey));
  EXPECT_FALSE(ValueExists(HKEY_LOCAL_MACHINE, kRunKey, "CInit"));
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kNet98));
  EXPECT_FALSE(FileExists(violations_));
  // The uninstall starts the loader and goes on without waiting for it: its line may come later.
  const std::string loaderLine = sys_ + "\\lspcs.dll 0 " + win_ + "\\hglsplog.txt\r\n";
  WaitUntil([&] { return ReadFile(sys_ + "\\mslspc.log") == loaderLine; });
  EXPECT_EQ(ReadFile(sys_ + "\\mslspc.log"), loaderLine);
  const std::string wininit = ReadFile(Wininit());
  EXPECT_NE(wininit.find("[rename]\r\nNUL=" + win_ + "\\hgpanel.exe\r\nNUL=" + sys_ + "\\mslspc.exe\r\n"),
            std::string::npos)
      << wininit;
  EXPECT_NE(wininit.find("NUL=" + folder_ + "\\filters\\wfileu.drv\r\n"), std::string::npos) << wininit;
}

}  // namespace
}  // namespace e2e
