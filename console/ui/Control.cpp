#include "console/ui/Control.h"

#include <stdexcept>

#include "console/ui/Application.h"
#include "console/ui/Form.h"

namespace ui {
namespace {

// The control object, present while the control is alive.
const char kControlProp[] = "HgControl";
// The window procedure we replaced, kept on the window itself so that our procedure can still
// pass messages on when another subclass sits above ours and the control is already gone.
const char kOriginalProp[] = "HgOriginalProc";

WNDPROC OriginalProc(HWND wnd) { return reinterpret_cast<WNDPROC>(GetPropA(wnd, kOriginalProp)); }

}  // namespace

Control::~Control() {
  if (!hwnd_) return;
  const HWND wnd = hwnd_;
  Unsubclass();
  DestroyWindow(wnd);
}

void Control::Declare(Container& parent, const char* windowClass, DWORD style, DWORD exStyle,
                      const std::string& text, int x, int y, int width, int height, int id) {
  parent_ = &parent;
  windowClass_ = windowClass;
  style_ = style;
  exStyle_ = exStyle;
  text_ = text;
  bounds_ = {x, y, x + width, y + height};
  id_ = id != 0 ? id : parent.ParentForm().NextId();
  Attach(parent.ParentForm());
}

HWND Control::Handle() {
  if (!hwnd_ && OwnerForm()) OwnerForm()->Handle();
  return hwnd_;
}

void Control::HandleCreated() {
  const HWND parent = parent_->ContainerHandle();
  const DWORD style = WS_CHILD | style_ | (visible_ ? WS_VISIBLE : 0) | (enabled_ ? 0 : WS_DISABLED);
  hwnd_ =
      CreateWindowExA(exStyle_, windowClass_.c_str(), text_.c_str(), style, bounds_.left, bounds_.top,
                      bounds_.right - bounds_.left, bounds_.bottom - bounds_.top, parent,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)), Application::Instance(), nullptr);
  if (!hwnd_) throw std::runtime_error("Error creating window " + windowClass_);
  SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  // Subclassed for mouse movement, which standard controls do not report to their parent.
  SetPropA(hwnd_, kControlProp, this);
  SetPropA(hwnd_, kOriginalProp,
           reinterpret_cast<HANDLE>(
               SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Control::SubclassProc))));
  ApplyState();
}

void Control::Unsubclass() {
  RemovePropA(hwnd_, kControlProp);
  // Only when ours is the top procedure can it be taken out; otherwise it stays in the chain and
  // only passes messages on.
  if (GetWindowLongPtrA(hwnd_, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&Control::SubclassProc)) {
    SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OriginalProc(hwnd_)));
    RemovePropA(hwnd_, kOriginalProp);
  }
  hwnd_ = nullptr;
}

LRESULT CALLBACK Control::SubclassProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  const WNDPROC original = OriginalProc(wnd);
  Control* control = FromHandle(wnd);
  if (control && msg == WM_MOUSEMOVE && control->OnMouseMove) Form::Guard(control->OnMouseMove);
  if (msg == WM_NCDESTROY) {
    if (control) control->Unsubclass();
    RemovePropA(wnd, kOriginalProp);
  }
  return original ? CallWindowProcA(original, wnd, msg, wp, lp) : DefWindowProcA(wnd, msg, wp, lp);
}

Control* Control::FromHandle(HWND wnd) { return static_cast<Control*>(GetPropA(wnd, kControlProp)); }

void Control::Command(int code) {
  if ((code == BN_CLICKED || code == STN_CLICKED) && OnClick) OnClick();
}

LRESULT Control::Notify(NMHDR& header) { return OnNotify ? OnNotify(header) : 0; }

std::string Control::Text() const {
  if (!hwnd_) return text_;
  const int length = GetWindowTextLengthA(hwnd_);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  GetWindowTextA(hwnd_, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

void Control::SetText(const std::string& text) {
  text_ = text;
  if (hwnd_) SetWindowTextA(hwnd_, text.c_str());
}

bool Control::Enabled() const { return hwnd_ ? IsWindowEnabled(hwnd_) != FALSE : enabled_; }

void Control::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (hwnd_) EnableWindow(hwnd_, enabled ? TRUE : FALSE);
}

void Control::SetVisible(bool visible) {
  visible_ = visible;
  if (hwnd_) ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
}

RECT Control::Bounds() const { return bounds_; }

void Control::SetBounds(int x, int y, int width, int height) {
  bounds_ = {x, y, x + width, y + height};
  if (hwnd_) MoveWindow(hwnd_, x, y, width, height, TRUE);
}

void Control::SetFocus() { ::SetFocus(Handle()); }

}  // namespace ui
