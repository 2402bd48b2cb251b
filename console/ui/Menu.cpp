#include "console/ui/Menu.h"

#include "console/ui/Form.h"

namespace ui {

void MainMenu::Create(Form& owner) {
  owner_ = &owner;
  menu_ = CreateMenu();
  SetMenu(owner.Handle(), menu_);  // the window owns and destroys the menu from now on
}

int MainMenu::AddPopup(const std::string& caption) {
  current_ = CreatePopupMenu();
  AppendMenuA(menu_, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(current_), caption.c_str());
  DrawMenuBar(owner_->Handle());
  return popups_++;
}

int MainMenu::AddItem(const std::string& caption, std::function<void()> handler) {
  const int id = owner_->NextId();
  AppendMenuA(current_, MF_STRING, static_cast<UINT_PTR>(id), caption.c_str());
  owner_->OnCommandId(id, std::move(handler));
  return id;
}

void MainMenu::SetItemEnabled(int id, bool enabled) {
  EnableMenuItem(menu_, static_cast<UINT>(id), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

bool MainMenu::ItemEnabled(int id) const {
  const UINT state = GetMenuState(menu_, static_cast<UINT>(id), MF_BYCOMMAND);
  return state != static_cast<UINT>(-1) && !(state & (MF_GRAYED | MF_DISABLED));
}

void MainMenu::SetPopupEnabled(int position, bool enabled) {
  EnableMenuItem(menu_, static_cast<UINT>(position), MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
  DrawMenuBar(owner_->Handle());
}

bool MainMenu::PopupEnabled(int position) const {
  const UINT state = GetMenuState(menu_, static_cast<UINT>(position), MF_BYPOSITION);
  return state != static_cast<UINT>(-1) && !(state & (MF_GRAYED | MF_DISABLED));
}

}  // namespace ui
