#include "console/ui/ToolBar.h"

#include <commctrl.h>

#include "console/ui/Form.h"

namespace ui {

ToolBar::~ToolBar() {
  if (glyphs_) ImageList_Destroy(glyphs_);
}

void ToolBar::Create(Container& parent, std::function<HIMAGELIST()> makeGlyphs) {
  makeGlyphs_ = std::move(makeGlyphs);
  Declare(parent, TOOLBARCLASSNAMEA, TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_TOP | CCS_NODIVIDER, 0, "", 0, 0,
          0, 0);
}

int ToolBar::AddButton(const std::string& caption, const std::string& hint, std::function<void()> onClick) {
  const int id = OwnerForm()->NextId();
  OwnerForm()->OnCommandId(id, std::move(onClick));
  buttons_.push_back({id, caption, hint});
  if (ExistingHandle()) AddToWindow(static_cast<int>(buttons_.size()) - 1);
  return id;
}

void ToolBar::ApplyState() {
  SendMessageA(ExistingHandle(), TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  if (!glyphs_ && makeGlyphs_) glyphs_ = makeGlyphs_();
  SendMessageA(ExistingHandle(), TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(glyphs_));
  for (std::size_t i = 0; i < buttons_.size(); ++i) AddToWindow(static_cast<int>(i));
}

void ToolBar::AddToWindow(int index) {
  const Button& b = buttons_[static_cast<std::size_t>(index)];
  std::string caption = b.caption;
  caption.push_back('\0');  // the string list is ended by two NULs
  const LRESULT text =
      SendMessageA(ExistingHandle(), TB_ADDSTRINGA, 0, reinterpret_cast<LPARAM>(caption.c_str()));
  TBBUTTON button{};
  button.iBitmap = index;
  button.idCommand = b.id;
  button.fsState = TBSTATE_ENABLED;
  button.fsStyle = TBSTYLE_BUTTON;
  button.iString = text;
  SendMessageA(ExistingHandle(), TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&button));
  SendMessageA(ExistingHandle(), TB_AUTOSIZE, 0, 0);
  const HWND tips = reinterpret_cast<HWND>(SendMessageA(ExistingHandle(), TB_GETTOOLTIPS, 0, 0));
  if (!tips) return;
  std::string hint = b.hint;
  TOOLINFOA info{};
  info.cbSize = sizeof info;
  info.hwnd = ExistingHandle();
  info.uId = static_cast<UINT_PTR>(b.id);
  info.lpszText = hint.data();
  SendMessageA(tips, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
}

std::string ToolBar::HintOf(int id) {
  const HWND tips = reinterpret_cast<HWND>(SendMessageA(Handle(), TB_GETTOOLTIPS, 0, 0));
  if (!tips) return {};
  char text[256] = {};
  TOOLINFOA info{};
  info.cbSize = sizeof info;
  info.hwnd = Handle();
  info.uId = static_cast<UINT_PTR>(id);
  info.lpszText = text;
  SendMessageA(tips, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&info));
  return text;
}

RECT ToolBar::ButtonRect(int id) {
  RECT r{};
  SendMessageA(Handle(), TB_GETRECT, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&r));
  return r;
}

void ToolBar::AutoSize() {
  if (ExistingHandle()) SendMessageA(ExistingHandle(), TB_AUTOSIZE, 0, 0);
}

int ToolBar::BarHeight() const {
  if (!ExistingHandle()) return 0;
  RECT r{};
  GetWindowRect(ExistingHandle(), &r);
  return r.bottom - r.top;
}

}  // namespace ui
