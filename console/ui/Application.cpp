#include "console/ui/Application.h"

namespace ui {
namespace {

HINSTANCE instance = nullptr;
HWND handle = nullptr;
std::string title;
std::string helpFile;
bool busy = false;

LRESULT CALLBACK ApplicationProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  return DefWindowProcA(wnd, msg, wp, lp);
}

}  // namespace

void Application::Initialize(HINSTANCE inst) {
  instance = inst;
  if (handle) return;
  WNDCLASSA cls{};
  cls.lpfnWndProc = ApplicationProc;
  cls.hInstance = inst;
  cls.hIcon = LoadIconA(inst, MAKEINTRESOURCEA(1));
  cls.lpszClassName = ClassName();
  RegisterClassA(&cls);
  const std::string exe = ExeName();
  std::string base = exe.substr(exe.find_last_of('\\') + 1);
  base = base.substr(0, base.rfind('.'));
  title = base;
  // Never shown: it only carries the program's title, as other copies look for it.
  handle = CreateWindowExA(0, ClassName(), title.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                           0, 0, 0, 0, nullptr, nullptr, inst, nullptr);
}

HINSTANCE Application::Instance() { return instance ? instance : GetModuleHandleA(nullptr); }
HWND Application::Handle() { return handle; }
std::string Application::Title() { return title; }

void Application::SetTitle(const std::string& text) {
  title = text;
  if (handle) SetWindowTextA(handle, text.c_str());
}

std::string Application::HelpFile() { return helpFile; }

void Application::SetHelpFile(const std::string& name) {
  const std::string exe = ExeName();
  helpFile = exe.substr(0, exe.find_last_of('\\') + 1) + name;
}

void Application::ShowHelpTopic(HWND owner, const std::string& topic) {
  const std::string jump = "JI(`',`" + topic + "')";
  WinHelpA(owner, helpFile.c_str(), HELP_COMMAND, reinterpret_cast<ULONG_PTR>(jump.c_str()));
}

std::string Application::ExeName() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return path;
}

bool Application::Busy() { return busy; }

void Application::SetBusy(bool on) {
  busy = on;
  SetCursor(LoadCursorA(nullptr, on ? IDC_WAIT : IDC_ARROW));
}

bool Application::ProcessMessage(MSG& msg) {
  if (msg.message == WM_QUIT) {
    PostQuitMessage(static_cast<int>(msg.wParam));
    return false;
  }
  const HWND active = GetActiveWindow();
  if (active && IsDialogMessageA(active, &msg)) return true;
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
  return true;
}

int Application::Run() {
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) ProcessMessage(msg);
  return 0;
}

}  // namespace ui
