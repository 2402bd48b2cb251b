#include "console/ui/Controls.h"

#include "console/ui/Application.h"
#include "console/ui/Form.h"

namespace ui {
namespace {
const char kControlProp[] = "HgControl";
}

void Control::CreateChild(Form& parent, const char* windowClass, DWORD style, const std::string& text, int x,
                          int y, int width, int height, DWORD exStyle) {
  if (id_ == 0) id_ = parent.NextId();
  hwnd_ = CreateWindowExA(exStyle, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style, x, y, width,
                          height, parent.Handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)),
                          Application::Instance(), nullptr);
  SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  // Subclassed for mouse movement, which standard controls do not report to their parent.
  SetPropA(hwnd_, kControlProp, this);
  original_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Control::SubclassProc)));
  parent.Register(*this);
}

LRESULT CALLBACK Control::SubclassProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* control = static_cast<Control*>(GetPropA(wnd, kControlProp));
  if (!control) return DefWindowProcA(wnd, msg, wp, lp);
  if (msg == WM_MOUSEMOVE && control->OnMouseMove) Form::Guard(control->OnMouseMove);
  if (msg == WM_NCDESTROY) RemovePropA(wnd, kControlProp);
  return CallWindowProcA(control->original_, wnd, msg, wp, lp);
}

void Control::Notify(int code) {
  if (code == BN_CLICKED && OnClick) OnClick();
}

std::string Control::Text() const {
  const int length = GetWindowTextLengthA(hwnd_);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  GetWindowTextA(hwnd_, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

void Control::SetText(const std::string& text) { SetWindowTextA(hwnd_, text.c_str()); }
bool Control::Enabled() const { return IsWindowEnabled(hwnd_) != FALSE; }
void Control::SetEnabled(bool enabled) { EnableWindow(hwnd_, enabled ? TRUE : FALSE); }
void Control::SetFocus() { ::SetFocus(hwnd_); }

void SpeedButton::Create(Form& parent, const std::string& caption, int x, int y, int width, int height,
                         int tag, bool toggle) {
  toggle_ = toggle;
  Tag = tag;
  // A flat frame would hide the down state of a toggle, so only plain buttons are drawn flat.
  const DWORD kind = toggle ? BS_AUTOCHECKBOX | BS_PUSHLIKE : BS_PUSHBUTTON | BS_FLAT;
  CreateChild(parent, "BUTTON", kind, caption, x, y, width, height);
}

bool SpeedButton::Down() const { return toggle_ && SendMessageA(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void SpeedButton::SetDown(bool down) {
  if (toggle_) SendMessageA(Handle(), BM_SETCHECK, down ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CheckBox::Create(Form& parent, int x, int y, int width, int height, int tag) {
  Tag = tag;
  CreateChild(parent, "BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, "", x, y, width, height);
}

bool CheckBox::Checked() const { return SendMessageA(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void CheckBox::SetChecked(bool checked) {
  SendMessageA(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void Label::Create(Form& parent, const std::string& caption, int x, int y, int width, int height,
                   bool wordWrap) {
  CreateChild(parent, "STATIC", (wordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP) | SS_NOTIFY, caption, x, y, width,
              height);
}

void Label::Notify(int code) {
  if (code == STN_CLICKED && OnClick) OnClick();
}

void Panel::Create(Form& parent, int x, int y, int width, int height) {
  CreateChild(parent, "STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_CENTERIMAGE | WS_BORDER, "", x, y, width,
              height);
}

void Edit::Create(Form& parent, int x, int y, int width, int height, bool password) {
  CreateChild(parent, "EDIT", ES_AUTOHSCROLL | WS_TABSTOP | (password ? ES_PASSWORD : 0), "", x, y, width,
              height, WS_EX_CLIENTEDGE);
  if (password) SendMessageA(Handle(), EM_SETPASSWORDCHAR, '*', 0);
}

void Button::Create(Form& parent, const std::string& caption, int x, int y, int width, int height, int id,
                    bool isDefault) {
  // Dialog buttons keep the standard ids (IDOK, IDCANCEL) so that Enter and Escape reach them.
  SetId(id);
  CreateChild(parent, "BUTTON", (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP, caption, x, y,
              width, height);
}

void IconImage::Create(Form& parent, HICON icon, int x, int y) {
  CreateChild(parent, "STATIC", SS_ICON, "", x, y, 32, 32);
  SendMessageA(Handle(), STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
}

}  // namespace ui
