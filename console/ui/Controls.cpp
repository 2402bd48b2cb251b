#include "console/ui/Controls.h"

#include <commctrl.h>

namespace ui {

void SpeedButton::Create(Container& parent, const std::string& caption, int x, int y, int width, int height,
                         int tag, bool toggle) {
  toggle_ = toggle;
  Tag = tag;
  // A flat frame would hide the down state of a toggle, so only plain buttons are drawn flat.
  const DWORD kind = toggle ? BS_AUTOCHECKBOX | BS_PUSHLIKE : BS_PUSHBUTTON | BS_FLAT;
  Declare(parent, "BUTTON", kind, 0, caption, x, y, width, height);
}

bool SpeedButton::Down() const {
  if (!toggle_) return false;
  return ExistingHandle() ? SendMessageA(ExistingHandle(), BM_GETCHECK, 0, 0) == BST_CHECKED : down_;
}

void SpeedButton::SetDown(bool down) {
  if (!toggle_) return;
  down_ = down;
  ApplyState();
}

void SpeedButton::ApplyState() {
  if (toggle_ && ExistingHandle())
    SendMessageA(ExistingHandle(), BM_SETCHECK, down_ ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CheckBox::Create(Container& parent, int x, int y, int width, int height, int tag,
                      const std::string& caption) {
  Tag = tag;
  Declare(parent, "BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 0, caption, x, y, width, height);
}

bool CheckBox::Checked() const {
  return ExistingHandle() ? SendMessageA(ExistingHandle(), BM_GETCHECK, 0, 0) == BST_CHECKED : checked_;
}

void CheckBox::SetChecked(bool checked) {
  checked_ = checked;
  ApplyState();
}

void CheckBox::ApplyState() {
  if (ExistingHandle())
    SendMessageA(ExistingHandle(), BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
}

void Label::Create(Container& parent, const std::string& caption, int x, int y, int width, int height,
                   bool wordWrap) {
  Declare(parent, "STATIC", (wordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP) | SS_NOTIFY, 0, caption, x, y, width,
          height);
}

void Panel::Create(Container& parent, int x, int y, int width, int height) {
  Declare(parent, "STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_CENTERIMAGE | WS_BORDER, 0, "", x, y, width,
          height);
}

void Edit::Create(Container& parent, int x, int y, int width, int height, Kind kind) {
  kind_ = kind;
  DWORD style = WS_TABSTOP;
  if (kind == Multiline)
    style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL;
  else
    style |= ES_AUTOHSCROLL | (kind == Password ? ES_PASSWORD : 0);
  Declare(parent, "EDIT", style, WS_EX_CLIENTEDGE, "", x, y, width, height);
}

void Edit::SetReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  ApplyState();
}

void Edit::Command(int code) {
  if (code == EN_CHANGE && OnChange) OnChange();
}

void Edit::ApplyState() {
  if (!ExistingHandle()) return;
  if (kind_ == Password) SendMessageA(ExistingHandle(), EM_SETPASSWORDCHAR, '*', 0);
  SendMessageA(ExistingHandle(), EM_SETREADONLY, readOnly_, 0);
}

void Button::Create(Container& parent, const std::string& caption, int x, int y, int width, int height,
                    int id, bool isDefault) {
  Declare(parent, "BUTTON", (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP, 0, caption, x, y,
          width, height, id);
}

void IconImage::Create(Container& parent, HICON icon, int x, int y) {
  icon_ = icon;
  Declare(parent, "STATIC", SS_ICON, 0, "", x, y, 32, 32);
}

void IconImage::ApplyState() {
  if (ExistingHandle()) SendMessageA(ExistingHandle(), STM_SETICON, reinterpret_cast<WPARAM>(icon_), 0);
}

void ItemList::DeclareList(Container& parent, const char* windowClass, DWORD style, int x, int y, int width,
                           int height, Messages messages) {
  messages_ = messages;
  Declare(parent, windowClass, style | WS_TABSTOP | WS_VSCROLL, WS_EX_CLIENTEDGE, "", x, y, width, height);
}

void ItemList::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  itemIndex_ = -1;
  ApplyState();
}

void ItemList::AddItem(const std::string& item) {
  items_.push_back(item);
  if (ExistingHandle())
    SendMessageA(ExistingHandle(), messages_.add, 0, reinterpret_cast<LPARAM>(item.c_str()));
}

int ItemList::ItemIndex() const {
  if (!ExistingHandle()) return itemIndex_;
  return static_cast<int>(SendMessageA(ExistingHandle(), messages_.getSel, 0, 0));
}

void ItemList::SetItemIndex(int index) {
  itemIndex_ = index;
  if (ExistingHandle()) SendMessageA(ExistingHandle(), messages_.setSel, static_cast<WPARAM>(index), 0);
}

void ItemList::Command(int code) {
  if (code == static_cast<int>(messages_.selChange) && OnSelect) OnSelect();
}

void ItemList::ApplyState() {
  if (!ExistingHandle()) return;
  SendMessageA(ExistingHandle(), messages_.reset, 0, 0);
  for (const std::string& item : items_)
    SendMessageA(ExistingHandle(), messages_.add, 0, reinterpret_cast<LPARAM>(item.c_str()));
  SendMessageA(ExistingHandle(), messages_.setSel, static_cast<WPARAM>(itemIndex_), 0);
}

void ListBox::Create(Container& parent, int x, int y, int width, int height) {
  DeclareList(parent, "LISTBOX", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, x, y, width, height,
              {LB_ADDSTRING, LB_RESETCONTENT, LB_GETCURSEL, LB_SETCURSEL, LBN_SELCHANGE});
}

void ComboBox::Create(Container& parent, int x, int y, int width, int height) {
  DeclareList(parent, "COMBOBOX", CBS_DROPDOWNLIST, x, y, width, height,
              {CB_ADDSTRING, CB_RESETCONTENT, CB_GETCURSEL, CB_SETCURSEL, CBN_SELCHANGE});
}

void ProgressBar::Create(Container& parent, int x, int y, int width, int height, int maximum) {
  maximum_ = maximum;
  Declare(parent, PROGRESS_CLASSA, 0, 0, "", x, y, width, height);
}

void ProgressBar::SetPosition(int position) {
  position_ = position;
  if (ExistingHandle()) SendMessageA(ExistingHandle(), PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

void ProgressBar::ApplyState() {
  SendMessageA(ExistingHandle(), PBM_SETRANGE, 0, MAKELPARAM(0, maximum_));
  SendMessageA(ExistingHandle(), PBM_SETPOS, static_cast<WPARAM>(position_), 0);
}

void CustomControl::Create(Container& parent, const char* windowClass, DWORD style, DWORD exStyle, int x,
                           int y, int width, int height, const std::string& text) {
  Declare(parent, windowClass, style, exStyle, text, x, y, width, height);
}

void CustomControl::ApplyState() {
  if (OnCreated) OnCreated(ExistingHandle());
}

}  // namespace ui
