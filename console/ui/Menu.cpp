#include "console/ui/Menu.h"

#include <stdexcept>

#include "console/ui/Form.h"

namespace ui {

MainMenu::~MainMenu() {
  if (!menu_) return;
  if (owner_) {
    owner_->SetMenu(nullptr);
    if (owner_->HandleAllocated()) ::SetMenu(owner_->Handle(), nullptr);
  }
  DestroyMenu(menu_);
}

void MainMenu::Create(Form& owner) {
  owner_ = &owner;
  menu_ = CreateMenu();
  if (!menu_) throw std::runtime_error("Error creating menu");
  owner.SetMenu(this);
  if (owner.HandleAllocated()) ::SetMenu(owner.Handle(), menu_);
}

void MainMenu::Redraw() const {
  if (owner_->HandleAllocated()) DrawMenuBar(owner_->Handle());
}

int MainMenu::AddPopup(const std::string& caption) {
  current_ = CreatePopupMenu();
  AppendMenuA(menu_, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(current_), caption.c_str());
  Redraw();
  return popups_++;
}

int MainMenu::AddItem(const std::string& caption, std::function<void()> handler) {
  const int id = owner_->NextId();
  AppendMenuA(current_, MF_STRING, static_cast<UINT_PTR>(id), caption.c_str());
  owner_->OnCommandId(id, std::move(handler));
  return id;
}

int MainMenu::AddBarItem(const std::string& caption, std::function<void()> handler) {
  const int id = owner_->NextId();
  AppendMenuA(menu_, MF_STRING, static_cast<UINT_PTR>(id), caption.c_str());
  owner_->OnCommandId(id, std::move(handler));
  Redraw();
  return id;
}

void MainMenu::AddSeparator() { AppendMenuA(current_, MF_SEPARATOR, 0, nullptr); }

void MainMenu::SetItemEnabled(int id, bool enabled) {
  EnableMenuItem(menu_, static_cast<UINT>(id), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

bool MainMenu::ItemEnabled(int id) const {
  const UINT state = GetMenuState(menu_, static_cast<UINT>(id), MF_BYCOMMAND);
  return state != static_cast<UINT>(-1) && !(state & (MF_GRAYED | MF_DISABLED));
}

void MainMenu::SetPopupEnabled(int position, bool enabled) {
  EnableMenuItem(menu_, static_cast<UINT>(position), MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
  Redraw();
}

bool MainMenu::PopupEnabled(int position) const {
  const UINT state = GetMenuState(menu_, static_cast<UINT>(position), MF_BYPOSITION);
  return state != static_cast<UINT>(-1) && !(state & (MF_GRAYED | MF_DISABLED));
}

}  // namespace ui
