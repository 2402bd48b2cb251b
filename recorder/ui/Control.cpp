#include "recorder/ui/Control.h"

#include <commctrl.h>

#include <vector>

namespace dlg {

namespace {

const char kControlProperty[] = "dlg::Control";

}  // namespace

Control::~Control() { Unsubclass(); }

std::string Control::Text() const {
  const int length = GetWindowTextLengthA(hwnd_);
  std::vector<char> text(length + 1);
  GetWindowTextA(hwnd_, text.data(), length + 1);
  return text.data();
}

void Control::SetText(const std::string& text) { SetWindowTextA(hwnd_, text.c_str()); }

bool Control::IsEnabled() const { return IsWindowEnabled(hwnd_); }

void Control::Enable(bool enable) { EnableWindow(hwnd_, enable); }

void Control::Subclass(HWND hwnd) {
  Unsubclass();
  hwnd_ = hwnd;
  SetPropA(hwnd, kControlProperty, this);
  oldProc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Control::SubclassProc)));
}

void Control::Unsubclass() {
  if (!oldProc_) return;
  if (IsWindow(hwnd_)) {
    SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(oldProc_));
    RemovePropA(hwnd_, kControlProperty);
  }
  oldProc_ = nullptr;
}

LRESULT Control::WindowProc(UINT msg, WPARAM wp, LPARAM lp) { return CallDefault(msg, wp, lp); }

LRESULT Control::CallDefault(UINT msg, WPARAM wp, LPARAM lp) {
  return CallWindowProcA(oldProc_, hwnd_, msg, wp, lp);
}

LRESULT CALLBACK Control::SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* control = static_cast<Control*>(GetPropA(hwnd, kControlProperty));
  if (msg == WM_NCDESTROY) {
    // The window goes before its wrapper: let go of it here.
    const WNDPROC old = control->oldProc_;
    control->Unsubclass();
    control->hwnd_ = nullptr;
    return CallWindowProcA(old, hwnd, msg, wp, lp);
  }
  return control->WindowProc(msg, wp, lp);
}

void ProgressBar::SetRange(int low, int high) { Send(PBM_SETRANGE32, low, high); }

void ProgressBar::SetPos(int pos) { Send(PBM_SETPOS, pos); }

int ProgressBar::Pos() const { return static_cast<int>(Send(PBM_GETPOS)); }

}  // namespace dlg
