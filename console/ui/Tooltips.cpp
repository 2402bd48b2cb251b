#include "console/ui/Tooltips.h"

#include <commctrl.h>

#include "console/ui/Application.h"
#include "console/ui/Controls.h"
#include "console/ui/Form.h"

namespace ui {
namespace {

TOOLINFOA ToolFor(HWND owner, HWND control) {
  TOOLINFOA info{};
  info.cbSize = sizeof info;
  info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  info.hwnd = owner;
  info.uId = reinterpret_cast<UINT_PTR>(control);
  return info;
}

}  // namespace

void Tooltips::Create(Form& owner) {
  owner_ = owner.Handle();
  tips_ = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, owner_, nullptr, Application::Instance(), nullptr);
}

void Tooltips::Add(const Control& control, const std::string& text) {
  TOOLINFOA info = ToolFor(owner_, control.Handle());
  std::string copy = text;
  info.lpszText = copy.data();  // copied by the control
  SendMessageA(tips_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

std::string Tooltips::TextOf(const Control& control) const {
  char text[256] = {};
  TOOLINFOA info = ToolFor(owner_, control.Handle());
  info.lpszText = text;
  SendMessageA(tips_, TTM_GETTEXTA, 0, reinterpret_cast<LPARAM>(&info));
  return text;
}

}  // namespace ui
