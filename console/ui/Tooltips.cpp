#include "console/ui/Tooltips.h"

#include <commctrl.h>

#include <stdexcept>

#include "console/ui/Application.h"
#include "console/ui/Control.h"
#include "console/ui/Form.h"

namespace ui {

Tooltips::~Tooltips() {
  if (tips_) DestroyWindow(tips_);
}

void Tooltips::Create(Form& owner) { Attach(owner); }

void Tooltips::PartsCreated() {
  // After the controls, whose windows the tools name.
  tips_ = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, OwnerForm()->Handle(), nullptr,
                          Application::Instance(), nullptr);
  if (!tips_) throw std::runtime_error("Error creating tooltips");
  for (auto& [control, text] : tools_) AddTool(*control, text);
}

void Tooltips::Add(Control& control, const std::string& text) {
  tools_.emplace_back(&control, text);
  if (tips_) AddTool(control, text);
}

void Tooltips::AddTool(Control& control, const std::string& text) const {
  TOOLINFOA info{};
  info.cbSize = sizeof info;
  info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  info.hwnd = OwnerForm()->Handle();
  info.uId = reinterpret_cast<UINT_PTR>(control.Handle());
  std::string copy = text;
  info.lpszText = copy.data();  // copied by the control
  SendMessageA(tips_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

std::string Tooltips::TextOf(Control& control) const {
  if (tips_) {  // what the tooltip control really holds
    char text[256] = {};
    TOOLINFOA info{};
    info.cbSize = sizeof info;
    info.hwnd = OwnerForm()->Handle();
    info.uId = reinterpret_cast<UINT_PTR>(control.Handle());
    info.lpszText = text;
    SendMessageA(tips_, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&info));
    return text;
  }
  for (const auto& [tool, text] : tools_)
    if (tool == &control) return text;
  return {};
}

}  // namespace ui
