#pragma once
// Drives a built program under Wine on the Xvfb desktop the way a person would: real windows,
// real mouse clicks and key presses, message boxes and file dialogs answered, screenshots taken.
// Every wait is bounded; a program still running when its RunningProgram ends is ended.
#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;
// Ample for a machine busy with builds: a wait ends as soon as its condition holds, so only a
// failing test ever waits this long.
constexpr std::chrono::milliseconds kDefaultWait = 30s;

// Folder of the build tree (E2E_BIN_DIR) and of the screenshots (E2E_SCREENSHOT_DIR).
std::string BinDir();
std::string ScreenshotDir();
// A built program by its path below the build tree, e.g. "console/hgpanel.exe".
std::string BuiltProgram(const std::string& relative);

struct Control {
  HWND hwnd = nullptr;
  explicit operator bool() const { return hwnd != nullptr; }
};

class RunningProgram {
 public:
  // Starts `exe` with `args` in `workDir` (the exe's folder when empty). Extra environment
  // entries "NAME=value" are added to the inherited environment.
  RunningProgram(const std::string& exe, const std::string& args = "", const std::string& workDir = "",
                 const std::vector<std::string>& environment = {});
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  DWORD ProcessId() const { return processId_; }
  // Waits for a visible top-level window of this process with exactly this caption
  // (a caption ending in '*' matches as a prefix). Returns a null control on time-out.
  Control WaitForWindow(const std::string& caption, std::chrono::milliseconds wait = kDefaultWait) const;
  // All visible top-level windows of the process.
  std::vector<HWND> TopWindows() const;
  // True when the process ended within `wait`; ExitCode() then gives its code.
  bool WaitForExit(std::chrono::milliseconds wait = kDefaultWait);
  DWORD ExitCode() const;
  // Asks the window to close (WM_CLOSE) and waits for the process to end.
  bool Close(Control mainWindow, std::chrono::milliseconds wait = kDefaultWait);

 private:
  HANDLE process_ = nullptr;
  DWORD processId_ = 0;
};

// Child controls, searched through all descendants.
Control FindById(Control parent, int id);
Control FindByClass(Control parent, const std::string& className, int index = 0);
Control FindByText(Control parent, const std::string& text, const std::string& className = "");

std::string Text(Control c);
std::string ClassName(Control c);
bool IsEnabled(Control c);
bool IsVisible(Control c);
bool IsChecked(Control c);  // BM_GETCHECK == BST_CHECKED

// Brings the control's top window to the front and clicks the control's centre with the real
// mouse path (move, button down, button up). Returns once the input was delivered.
void Click(Control c);
void MoveMouseTo(Control c);
// Presses keys as a person would type `text` (letters, digits, punctuation, '\n' = Enter).
void Type(Control c, const std::string& text);
// Presses one virtual key, with the modifiers given (VK_CONTROL, VK_SHIFT, VK_MENU).
void PressKey(UINT vk, const std::vector<UINT>& modifiers = {});
// Waits until `condition` holds or `wait` passes; returns the last value of `condition`.
template <typename F>
bool WaitUntil(F condition, std::chrono::milliseconds wait = kDefaultWait);

// A message box (class #32770) of any process on the desktop.
struct MessageBoxSeen {
  Control box;
  std::string caption;
  std::string text;
};
// Waits for a message box with this caption (empty: any) and returns its caption and text.
MessageBoxSeen WaitForMessageBox(const std::string& caption = "",
                                 std::chrono::milliseconds wait = kDefaultWait);
// Presses the box's button (IDOK, IDYES, IDNO, IDCANCEL ...) and waits for the box to go.
bool AnswerMessageBox(const MessageBoxSeen& box, int buttonId);
// Waits for a common open/save dialog with this caption, enters `fileName` and presses OK.
bool AnswerFileDialog(const std::string& caption, const std::string& fileName,
                      std::chrono::milliseconds wait = kDefaultWait);

// Saves what the window shows on the screen as a PNG file; returns the path written
// (in ScreenshotDir() when `name` is not a path), empty on failure.
std::string Screenshot(Control window, const std::string& name);

template <typename F>
bool WaitUntil(F condition, std::chrono::milliseconds wait) {
  const auto end = std::chrono::steady_clock::now() + wait;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= end) return condition();
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(10);
  }
  return true;
}

}  // namespace e2e
