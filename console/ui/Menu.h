#pragma once
// A form's main menu: drop-down menus of items, each item calling a handler of the form. The
// menu exists from Create on; the form's window takes it when it is made. Create it while the
// form declares its controls, so that the form's height allows for the menu bar.
#include <windows.h>

#include <functional>
#include <string>

namespace ui {

class Form;

class MainMenu {
 public:
  MainMenu() = default;
  ~MainMenu();
  MainMenu(const MainMenu&) = delete;
  MainMenu& operator=(const MainMenu&) = delete;

  void Create(Form& owner);
  // Adds a drop-down menu and returns its position.
  int AddPopup(const std::string& caption);
  // Adds an item to the last drop-down; returns its command id.
  int AddItem(const std::string& caption, std::function<void()> handler);
  void AddSeparator();
  // Adds a command straight on the menu bar, after the drop-downs; returns its id.
  int AddBarItem(const std::string& caption, std::function<void()> handler);
  void SetItemEnabled(int id, bool enabled);
  bool ItemEnabled(int id) const;
  void SetPopupEnabled(int position, bool enabled);
  bool PopupEnabled(int position) const;
  HMENU Handle() const { return menu_; }
  HMENU Popup(int position) const { return GetSubMenu(menu_, position); }

 private:
  void Redraw() const;
  Form* owner_ = nullptr;
  HMENU menu_ = nullptr;
  HMENU current_ = nullptr;
  int popups_ = 0;
};

}  // namespace ui
