#include "tests/e2e/E2eDriver.h"

#include <cstdlib>
#include <stdexcept>

#include "tests/e2e/PngFile.h"

namespace e2e {
namespace {

// Paths handed over by CTest are Unix paths; Wine sees the Unix root as drive Z:.
std::string WindowsPath(std::string path) {
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

std::string EnvPath(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) throw std::runtime_error(std::string(name) + " is not set");
  return WindowsPath(value);
}

std::string WindowText(HWND hwnd) {
  char text[1024] = "";
  DWORD_PTR length = 0;
  // A hung window must not hang the test.
  if (!SendMessageTimeoutA(hwnd, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                           2000, &length))
    return {};
  return text;
}

bool CaptionMatches(const std::string& caption, const std::string& pattern) {
  if (!pattern.empty() && pattern.back() == '*') return caption.rfind(pattern.substr(0, pattern.size() - 1), 0) == 0;
  return caption == pattern;
}

template <typename F>
BOOL CALLBACK EnumThunk(HWND hwnd, LPARAM param) {
  (*reinterpret_cast<F*>(param))(hwnd);
  return TRUE;
}

template <typename F>
void ForEachTopWindow(F f) {
  EnumWindows(EnumThunk<F>, reinterpret_cast<LPARAM>(&f));
}

template <typename F>
void ForEachChild(HWND parent, F f) {
  EnumChildWindows(parent, EnumThunk<F>, reinterpret_cast<LPARAM>(&f));
}

void Send(std::vector<INPUT> inputs) {
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

INPUT KeyInput(WORD vk, bool up) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return in;
}

INPUT MouseInput(DWORD flags, LONG x = 0, LONG y = 0) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = x;
  in.mi.dy = y;
  in.mi.dwFlags = flags;
  return in;
}

// Lets the owner of `hwnd` handle what it was sent before the driver goes on.
void WaitForOwnerIdle(HWND hwnd) {
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, pid);
  if (!process) return;
  WaitForInputIdle(process, 2000);
  CloseHandle(process);
  DWORD_PTR ignored = 0;
  SendMessageTimeoutA(hwnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &ignored);
}

void BringToFront(HWND hwnd) {
  HWND top = GetAncestor(hwnd, GA_ROOT);
  if (GetForegroundWindow() == top) return;
  SetForegroundWindow(top);
  WaitUntil([top] { return GetForegroundWindow() == top; });
}

}  // namespace

std::string BinDir() { return EnvPath("E2E_BIN_DIR"); }

std::string ScreenshotDir() {
  std::string dir = EnvPath("E2E_SCREENSHOT_DIR");
  CreateDirectoryA(dir.c_str(), nullptr);
  return dir;
}

std::string BuiltProgram(const std::string& relative) { return BinDir() + "\\" + WindowsPath(relative); }

RunningProgram::RunningProgram(const std::string& exe, const std::string& args, const std::string& workDir,
                               const std::vector<std::string>& environment) {
  std::string dir = workDir;
  if (dir.empty()) dir = exe.substr(0, exe.find_last_of("\\/"));
  std::string block;
  if (!environment.empty()) {
    char* inherited = GetEnvironmentStringsA();
    for (const char* p = inherited; *p; p += strlen(p) + 1) block.append(p).push_back('\0');
    FreeEnvironmentStringsA(inherited);
    for (const auto& entry : environment) block.append(entry).push_back('\0');
    block.push_back('\0');
  }
  std::string commandLine = "\"" + exe + "\"" + (args.empty() ? "" : " " + args);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessA(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                      block.empty() ? nullptr : block.data(), dir.c_str(), &startup, &info))
    throw std::runtime_error("cannot start " + exe + ": error " + std::to_string(GetLastError()));
  CloseHandle(info.hThread);
  process_ = info.hProcess;
  processId_ = info.dwProcessId;
}

RunningProgram::~RunningProgram() {
  if (!process_) return;
  if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
    TerminateProcess(process_, 255);
    // Gone before the next test looks for windows or starts a copy of its own.
    WaitForSingleObject(process_, 30000);
  }
  CloseHandle(process_);
}

std::vector<HWND> RunningProgram::TopWindows() const {
  std::vector<HWND> found;
  ForEachTopWindow([&](HWND hwnd) {
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == processId_ && IsWindowVisible(hwnd)) found.push_back(hwnd);
  });
  return found;
}

Control RunningProgram::WaitForWindow(const std::string& caption, std::chrono::milliseconds wait) const {
  Control found;
  WaitUntil(
      [&] {
        for (HWND hwnd : TopWindows()) {
          if (CaptionMatches(WindowText(hwnd), caption)) {
            found.hwnd = hwnd;
            return true;
          }
        }
        return false;
      },
      wait);
  return found;
}

bool RunningProgram::WaitForExit(std::chrono::milliseconds wait) {
  return WaitUntil([&] { return WaitForSingleObject(process_, 0) == WAIT_OBJECT_0; }, wait);
}

DWORD RunningProgram::ExitCode() const {
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(process_, &code);
  return code;
}

bool RunningProgram::Close(Control mainWindow, std::chrono::milliseconds wait) {
  PostMessageA(mainWindow.hwnd, WM_CLOSE, 0, 0);
  return WaitForExit(wait);
}

Control FindById(Control parent, int id) {
  Control found;
  ForEachChild(parent.hwnd, [&](HWND hwnd) {
    if (!found && GetDlgCtrlID(hwnd) == id) found.hwnd = hwnd;
  });
  return found;
}

Control FindByClass(Control parent, const std::string& className, int index) {
  Control found;
  ForEachChild(parent.hwnd, [&](HWND hwnd) {
    if (!found && lstrcmpiA(ClassName(Control{hwnd}).c_str(), className.c_str()) == 0 && index-- == 0)
      found.hwnd = hwnd;
  });
  return found;
}

Control FindByText(Control parent, const std::string& text, const std::string& className) {
  Control found;
  ForEachChild(parent.hwnd, [&](HWND hwnd) {
    if (found || WindowText(hwnd) != text) return;
    if (className.empty() || lstrcmpiA(ClassName(Control{hwnd}).c_str(), className.c_str()) == 0)
      found.hwnd = hwnd;
  });
  return found;
}

std::string Text(Control c) { return WindowText(c.hwnd); }

std::string ClassName(Control c) {
  char name[256] = "";
  GetClassNameA(c.hwnd, name, sizeof name);
  return name;
}

bool IsEnabled(Control c) { return IsWindowEnabled(c.hwnd) != FALSE; }
bool IsVisible(Control c) { return IsWindowVisible(c.hwnd) != FALSE; }

bool IsChecked(Control c) {
  DWORD_PTR state = 0;
  SendMessageTimeoutA(c.hwnd, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000, &state);
  return state == BST_CHECKED;
}

// Screen centre of the control in SendInput's absolute coordinates (0..65535).
POINT AbsoluteCentre(Control c) {
  RECT r;
  GetWindowRect(c.hwnd, &r);
  const LONG x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  return {x * 65536 / w + 1, y * 65536 / h + 1};
}

void MoveMouseTo(Control c) {
  const POINT p = AbsoluteCentre(c);
  Send({MouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, p.x, p.y)});
  WaitForOwnerIdle(c.hwnd);
}

void Click(Control c) {
  BringToFront(c.hwnd);
  MoveMouseTo(c);
  // Each event carries the position, so none can land where the pointer was before.
  const POINT p = AbsoluteCentre(c);
  constexpr DWORD kAt = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  Send({MouseInput(kAt | MOUSEEVENTF_LEFTDOWN, p.x, p.y), MouseInput(kAt | MOUSEEVENTF_LEFTUP, p.x, p.y)});
  WaitForOwnerIdle(c.hwnd);
}

void PressKey(UINT vk, const std::vector<UINT>& modifiers) {
  std::vector<INPUT> inputs;
  for (UINT m : modifiers) inputs.push_back(KeyInput(static_cast<WORD>(m), false));
  inputs.push_back(KeyInput(static_cast<WORD>(vk), false));
  inputs.push_back(KeyInput(static_cast<WORD>(vk), true));
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) inputs.push_back(KeyInput(static_cast<WORD>(*it), true));
  Send(inputs);
}

void Type(Control c, const std::string& text) {
  Click(c);
  for (char ch : text) {
    if (ch == '\n') {
      PressKey(VK_RETURN);
      continue;
    }
    const SHORT scan = VkKeyScanA(ch);
    if (scan == -1) continue;
    std::vector<UINT> modifiers;
    if (scan & 0x100) modifiers.push_back(VK_SHIFT);
    if (scan & 0x200) modifiers.push_back(VK_CONTROL);
    if (scan & 0x400) modifiers.push_back(VK_MENU);
    PressKey(LOBYTE(scan), modifiers);
  }
  WaitForOwnerIdle(c.hwnd);
}

MessageBoxSeen WaitForMessageBox(const std::string& caption, std::chrono::milliseconds wait) {
  MessageBoxSeen seen;
  WaitUntil(
      [&] {
        ForEachTopWindow([&](HWND hwnd) {
          if (seen.box || !IsWindowVisible(hwnd) || ClassName(Control{hwnd}) != "#32770") return;
          const std::string text = WindowText(hwnd);
          if (caption.empty() || CaptionMatches(text, caption)) {
            seen.box.hwnd = hwnd;
            seen.caption = text;
          }
        });
        return static_cast<bool>(seen.box);
      },
      wait);
  if (!seen.box) return seen;
  // The message text is the static control with the id 0xFFFF.
  Control text = FindById(seen.box, 0xFFFF);
  if (text) seen.text = Text(text);
  return seen;
}

bool AnswerMessageBox(const MessageBoxSeen& box, int buttonId) {
  if (!box.box) return false;
  Control button = FindById(box.box, buttonId);
  if (!button) return false;
  PostMessageA(box.box.hwnd, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), reinterpret_cast<LPARAM>(button.hwnd));
  HWND hwnd = box.box.hwnd;
  return WaitUntil([hwnd] { return !IsWindow(hwnd) || !IsWindowVisible(hwnd); });
}

bool AnswerFileDialog(const std::string& caption, const std::string& fileName, std::chrono::milliseconds wait) {
  MessageBoxSeen dialog = WaitForMessageBox(caption, wait);
  if (!dialog.box) return false;
  constexpr int kFileNameCombo = 0x47C, kFileNameEdit = 0x480;  // cmb13, edt1 of the common dialogs
  Control name = FindById(dialog.box, kFileNameCombo);
  if (!name) name = FindById(dialog.box, kFileNameEdit);
  if (!name) return false;
  SendMessageA(name.hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(fileName.c_str()));
  PostMessageA(dialog.box.hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  HWND hwnd = dialog.box.hwnd;
  return WaitUntil([hwnd] { return !IsWindow(hwnd); }, wait);
}

std::string Screenshot(Control window, const std::string& name) {
  WaitForOwnerIdle(window.hwnd);
  RedrawWindow(window.hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  WaitForOwnerIdle(window.hwnd);
  RECT r;
  if (!GetWindowRect(window.hwnd, &r)) return {};
  const int width = r.right - r.left, height = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
  GdiFlush();
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  const auto* bgrx = static_cast<const uint8_t*>(bits);
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
    rgb[i * 3] = bgrx[i * 4 + 2];
    rgb[i * 3 + 1] = bgrx[i * 4 + 1];
    rgb[i * 3 + 2] = bgrx[i * 4];
  }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  const bool isPath = name.find_first_of("\\/:") != std::string::npos;
  const std::string path = isPath ? name : ScreenshotDir() + "\\" + name + ".png";
  return WritePng(path, width, height, rgb) ? path : std::string();
}

}  // namespace e2e
