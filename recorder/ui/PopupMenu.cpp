#include "recorder/ui/PopupMenu.h"

namespace dlg {

PopupMenu::PopupMenu(int menuId)
    : menu_(LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(menuId))),
      popup_(menu_ ? GetSubMenu(menu_, 0) : nullptr) {}

PopupMenu::~PopupMenu() {
  if (menu_) DestroyMenu(menu_);
}

void PopupMenu::Track(POINT screenPoint, HWND commandTarget) const {
  if (!popup_) return;
  TrackPopupMenu(popup_, TPM_LEFTALIGN | TPM_RIGHTBUTTON, screenPoint.x, screenPoint.y, 0, commandTarget, nullptr);
}

}  // namespace dlg
