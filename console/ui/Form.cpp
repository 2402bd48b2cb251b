#include "console/ui/Form.h"

#include <stdexcept>
#include <vector>

#include "console/ui/Application.h"
#include "console/ui/Controls.h"
#include "console/ui/MessageBoxes.h"
#include "console/ui/Timer.h"

namespace ui {
namespace {

void RegisterFormClass(const std::string& name, WNDPROC proc) {
  WNDCLASSA existing;
  if (GetClassInfoA(Application::Instance(), name.c_str(), &existing)) return;
  WNDCLASSA cls{};
  cls.lpfnWndProc = proc;
  cls.hInstance = Application::Instance();
  cls.hIcon = LoadIconA(Application::Instance(), MAKEINTRESOURCEA(1));
  cls.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  cls.lpszClassName = name.c_str();
  RegisterClassA(&cls);
}

struct DisabledWindows {
  HWND keep;
  std::vector<HWND> list;
};

BOOL CALLBACK DisableOthers(HWND wnd, LPARAM lp) {
  auto* state = reinterpret_cast<DisabledWindows*>(lp);
  if (wnd != state->keep && IsWindowVisible(wnd) && IsWindowEnabled(wnd)) {
    EnableWindow(wnd, FALSE);
    state->list.push_back(wnd);
  }
  return TRUE;
}

}  // namespace

Form::Form(std::string className, std::string caption)
    : className_(std::move(className)), caption_(std::move(caption)) {}

Form::~Form() {
  if (hwnd_) {
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

std::function<void(Form&)>& Form::ModalHook() {
  static std::function<void(Form&)> hook;
  return hook;
}

void Form::Create(DWORD style, int clientWidth, int clientHeight) {
  RegisterFormClass(className_, WindowProc);
  RECT r{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&r, style, FALSE, WS_EX_CONTROLPARENT);
  hwnd_ = CreateWindowExA(WS_EX_CONTROLPARENT, className_.c_str(), caption_.c_str(), style, CW_USEDEFAULT,
                          CW_USEDEFAULT, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                          Application::Instance(), this);
  if (!hwnd_) throw std::runtime_error("Error creating window " + className_);
  BuildControls();
  if (GetMenu(hwnd_)) {  // the menu bar takes its height from the client area: give it back
    RECT withMenu{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&withMenu, style, TRUE, WS_EX_CONTROLPARENT);
    SetWindowPos(hwnd_, nullptr, 0, 0, withMenu.right - withMenu.left, withMenu.bottom - withMenu.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  FormCreate();
}

LRESULT CALLBACK Form::WindowProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lp);
    auto* form = static_cast<Form*>(create->lpCreateParams);
    form->hwnd_ = wnd;
    SetWindowLongPtrA(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  }
  auto* form = reinterpret_cast<Form*>(GetWindowLongPtrA(wnd, GWLP_USERDATA));
  if (!form) return DefWindowProcA(wnd, msg, wp, lp);
  LRESULT result = 0;
  bool handled = false;
  Guard([&] {
    result = form->HandleMessage(msg, wp, lp);
    handled = true;
  });
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrA(wnd, GWLP_USERDATA, 0);
    form->hwnd_ = nullptr;
  }
  return handled ? result : 0;
}

void Form::Guard(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    HandleException(error);
  } catch (...) {
    HandleUnknownException();
  }
}

LRESULT Form::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
      HandleCommand(wp, lp);
      return 0;
    case WM_TIMER: {
      const auto it = timers_.find(wp);
      if (it != timers_.end()) it->second->Fire();
      return 0;
    }
    case WM_SETCURSOR:
      if (Application::Busy()) {
        SetCursor(LoadCursorA(nullptr, IDC_WAIT));
        return TRUE;
      }
      break;
    case WM_CLOSE:
      if (modal_) {
        modalResult_ = IDCANCEL;
        return 0;
      }
      FormClose();
      if (mainForm_) {
        DestroyWindow(hwnd_);
      } else {
        Hide();
      }
      return 0;
    case WM_DESTROY:
      if (mainForm_) PostQuitMessage(0);
      break;
    default:
      break;
  }
  return DefWindowProcA(hwnd_, msg, wp, lp);
}

void Form::HandleCommand(WPARAM wp, LPARAM lp) {
  const int id = LOWORD(wp);
  if (lp) {  // from a control
    const auto it = controls_.find(id);
    if (it != controls_.end()) it->second->Notify(HIWORD(wp));
    return;
  }
  const auto it = commands_.find(id);
  if (it != commands_.end() && it->second) it->second();
}

void Form::Register(Control& control) { controls_[control.Id()] = &control; }
void Form::OnCommandId(int id, std::function<void()> handler) { commands_[id] = std::move(handler); }
void Form::RegisterTimer(Timer& timer) { timers_[timer.Id()] = &timer; }
void Form::UnregisterTimer(Timer& timer) { timers_.erase(timer.Id()); }

void Form::Show() {
  // The show handler runs before the window appears, so that nobody sees it half set up; it may
  // also close the window instead.
  if (!Visible()) Guard([this] { FormShow(); });
  if (!hwnd_ || (modal_ && modalResult_ != 0)) return;
  ShowWindow(hwnd_, SW_SHOW);
  SetForegroundWindow(hwnd_);
}

void Form::Hide() { ShowWindow(hwnd_, SW_HIDE); }
bool Form::Visible() const { return IsWindowVisible(hwnd_) != FALSE; }

int Form::ShowModal() {
  modalResult_ = 0;
  modal_ = true;
  DisabledWindows disabled{hwnd_, {}};
  EnumThreadWindows(GetCurrentThreadId(), DisableOthers, reinterpret_cast<LPARAM>(&disabled));
  Show();
  if (ModalHook()) ModalHook()(*this);
  MSG msg;
  bool quit = false;
  while (modalResult_ == 0 && !quit) {
    if (GetMessageA(&msg, nullptr, 0, 0) <= 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      quit = true;
    } else {
      Application::ProcessMessage(msg);
    }
  }
  for (HWND wnd : disabled.list) EnableWindow(wnd, TRUE);
  Hide();
  modal_ = false;
  return quit ? IDCANCEL : modalResult_;
}

void Form::Close() { SendMessageA(hwnd_, WM_CLOSE, 0, 0); }

std::string Form::Caption() const {
  char text[512] = {};
  GetWindowTextA(hwnd_, text, sizeof text);
  return text;
}

void Form::SetCaption(const std::string& caption) {
  caption_ = caption;
  SetWindowTextA(hwnd_, caption.c_str());
}

namespace {
RECT WindowRect(HWND wnd) {
  RECT r{};
  GetWindowRect(wnd, &r);
  return r;
}
}  // namespace

int Form::Top() const { return WindowRect(hwnd_).top; }
int Form::Left() const { return WindowRect(hwnd_).left; }
int Form::Width() const {
  const RECT r = WindowRect(hwnd_);
  return r.right - r.left;
}
int Form::Height() const {
  const RECT r = WindowRect(hwnd_);
  return r.bottom - r.top;
}

void Form::SetBounds(int left, int top, int width, int height) {
  MoveWindow(hwnd_, left, top, width, height, TRUE);
}

void Form::CentreOnScreen() {
  const int left = (GetSystemMetrics(SM_CXSCREEN) - Width()) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - Height()) / 2;
  SetBounds(left, top, Width(), Height());
}

}  // namespace ui
