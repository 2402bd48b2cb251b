// A pop-up menu taken from a menu resource: its first sub-menu, tracked with the right button,
// sending its command to the window given.
#pragma once

#include <windows.h>

namespace dlg {

class PopupMenu {
 public:
  explicit PopupMenu(int menuId);
  ~PopupMenu();
  PopupMenu(const PopupMenu&) = delete;
  PopupMenu& operator=(const PopupMenu&) = delete;

  HMENU Handle() const { return popup_; }
  // Shows the menu at a screen point until a choice is made or the menu is dismissed.
  void Track(POINT screenPoint, HWND commandTarget) const;

 private:
  HMENU menu_;
  HMENU popup_;
};

}  // namespace dlg
