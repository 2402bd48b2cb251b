#include "console/ui/Form.h"

#include <algorithm>
#include <stdexcept>

#include "console/ui/Application.h"
#include "console/ui/Control.h"
#include "console/ui/Menu.h"
#include "console/ui/MessageBoxes.h"
#include "console/ui/Timer.h"

namespace ui {
namespace {

constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;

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
  if (!RegisterClassA(&cls)) throw std::runtime_error("Error registering window class " + name);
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

RECT WindowRect(HWND wnd) {
  RECT r{};
  GetWindowRect(wnd, &r);
  return r;
}

}  // namespace

Form::Form(std::string className, std::string caption)
    : className_(std::move(className)), caption_(std::move(caption)) {}

Form::~Form() {
  // The components of a derived form are gone by now, and took their windows with them.
  if (!hwnd_) return;
  SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
  ::SetMenu(hwnd_, nullptr);  // the menu object destroys its menu
  DestroyWindow(hwnd_);
}

std::function<void(Form&)>& Form::ModalHook() {
  static std::function<void(Form&)> hook;
  return hook;
}

void Form::Create(DWORD style, int clientWidth, int clientHeight) {
  style_ = style;
  BuildControls();
  // The menu bar takes its height from the client area: the window is that much taller.
  RECT r{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&r, style, menu_ != nullptr, kExStyle);
  bounds_ = {0, 0, r.right - r.left, r.bottom - r.top};
  FormCreate();
  if (mainForm_) CreateHandle();
}

HWND Form::Handle() const {
  if (!hwnd_ && !destroyed_) const_cast<Form*>(this)->CreateHandle();
  return hwnd_;
}

void Form::CreateHandle() {
  RegisterFormClass(className_, WindowProc);
  const HWND owner = owner_ ? owner_->Handle() : nullptr;
  const int x = placed_ ? bounds_.left : CW_USEDEFAULT, y = placed_ ? bounds_.top : CW_USEDEFAULT;
  const HWND wnd = CreateWindowExA(kExStyle, className_.c_str(), caption_.c_str(), style_, x, y,
                                   bounds_.right - bounds_.left, bounds_.bottom - bounds_.top, owner,
                                   menu_ ? menu_->Handle() : nullptr, Application::Instance(), this);
  if (!wnd) throw std::runtime_error("Error creating window " + className_);
  creatingParts_ = true;
  try {
    // By index: a part may declare further components while it is made.
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->HandleCreated();
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->PartsCreated();
  } catch (...) {
    creatingParts_ = false;
    DestroyWindow(wnd);
    throw;
  }
  creatingParts_ = false;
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
    form->destroyed_ = true;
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
    case WM_NOTIFY:
      return HandleNotify(*reinterpret_cast<NMHDR*>(lp));
    case WM_TIMER: {
      const auto it = timers_.find(wp);
      if (it != timers_.end()) it->second->Fire();
      return 0;
    }
    case WM_SIZE:
      if (wp != SIZE_MINIMIZED) FormResize();
      return 0;
    case WM_HELP:
      FormHelp();
      return TRUE;
    case WM_SETCURSOR:
      if (Application::Busy()) {
        SetCursor(LoadCursorA(nullptr, IDC_WAIT));
        return TRUE;
      }
      break;
    case WM_CLOSE:
      HandleClose();
      return 0;
    case WM_DESTROY:
      ::SetMenu(hwnd_, nullptr);  // the menu object destroys its menu
      if (mainForm_) PostQuitMessage(0);
      break;
    default:
      break;
  }
  return DefWindowProcA(hwnd_, msg, wp, lp);
}

void Form::HandleCommand(WPARAM wp, LPARAM lp) {
  // Menu items and tool bar buttons have handlers of their own; ids never repeat within a form.
  const auto it = commands_.find(LOWORD(wp));
  if (it != commands_.end()) {
    if (it->second) it->second();
    return;
  }
  if (Control* control = lp ? Control::FromHandle(reinterpret_cast<HWND>(lp)) : nullptr)
    control->Command(HIWORD(wp));
}

LRESULT Form::HandleNotify(NMHDR& header) {
  Control* control = Control::FromHandle(header.hwndFrom);
  return control ? control->Notify(header) : 0;
}

void Form::HandleClose() {
  if (modal_) {
    modalResult_ = IDCANCEL;
    return;
  }
  FormClose();
  if (mainForm_) {
    if (hwnd_) DestroyWindow(hwnd_);
  } else {
    Hide();
  }
}

void Form::Register(Component& component) {
  components_.push_back(&component);
  if (!hwnd_ || creatingParts_) return;
  component.HandleCreated();
  component.PartsCreated();
}

void Form::Unregister(Component& component) {
  components_.erase(std::remove(components_.begin(), components_.end(), &component), components_.end());
  component.form_ = nullptr;
}

void Form::OnCommandId(int id, std::function<void()> handler) { commands_[id] = std::move(handler); }
void Form::RegisterTimer(Timer& timer) { timers_[timer.Id()] = &timer; }
void Form::UnregisterTimer(Timer& timer) { timers_.erase(timer.Id()); }

void Form::Show() {
  // The show handler runs before the window appears, so that nobody sees it half set up; it may
  // also close the window instead.
  if (!Visible()) Guard([this] { FormShow(); });
  if (!Handle() || (modal_ && modalResult_ != 0)) return;
  ShowWindow(hwnd_, SW_SHOW);
  SetForegroundWindow(hwnd_);
}

void Form::Hide() {
  if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
}

bool Form::Visible() const { return hwnd_ && IsWindowVisible(hwnd_); }

int Form::ShowModal() {
  if (!Handle()) return IDCANCEL;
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
  Guard([this] { FormClose(); });
  Hide();
  modal_ = false;
  return quit ? IDCANCEL : modalResult_;
}

void Form::Close() {
  if (hwnd_)
    SendMessageA(hwnd_, WM_CLOSE, 0, 0);
  else
    HandleClose();
}

void Form::SetOwner(Form* owner) {
  owner_ = owner;
  if (hwnd_)
    SetWindowLongPtrA(hwnd_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner ? owner->Handle() : nullptr));
}

std::string Form::Caption() const {
  if (!hwnd_) return caption_;
  char text[512] = {};
  GetWindowTextA(hwnd_, text, sizeof text);
  return text;
}

void Form::SetCaption(const std::string& caption) {
  caption_ = caption;
  if (hwnd_) SetWindowTextA(hwnd_, caption.c_str());
}

int Form::Top() const { return hwnd_ ? WindowRect(hwnd_).top : bounds_.top; }
int Form::Left() const { return hwnd_ ? WindowRect(hwnd_).left : bounds_.left; }

int Form::Width() const {
  const RECT r = hwnd_ ? WindowRect(hwnd_) : bounds_;
  return r.right - r.left;
}

int Form::Height() const {
  const RECT r = hwnd_ ? WindowRect(hwnd_) : bounds_;
  return r.bottom - r.top;
}

void Form::SetBounds(int left, int top, int width, int height) {
  bounds_ = {left, top, left + width, top + height};
  placed_ = true;
  if (hwnd_) MoveWindow(hwnd_, left, top, width, height, TRUE);
}

RECT Form::ClientRect() const {
  RECT r{};
  if (hwnd_) {
    GetClientRect(hwnd_, &r);
    return r;
  }
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, style_, menu_ != nullptr, kExStyle);
  return {0, 0, Width() - (frame.right - frame.left), Height() - (frame.bottom - frame.top)};
}

void Form::CentreOnScreen() {
  const int left = (GetSystemMetrics(SM_CXSCREEN) - Width()) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - Height()) / 2;
  SetBounds(left, top, Width(), Height());
}

}  // namespace ui
