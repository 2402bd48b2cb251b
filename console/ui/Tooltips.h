#pragma once
// Tooltips for a form's controls.
#include <windows.h>

#include <string>

namespace ui {

class Control;
class Form;

class Tooltips {
 public:
  void Create(Form& owner);
  void Add(const Control& control, const std::string& text);
  // The text shown for the control, empty when it has none.
  std::string TextOf(const Control& control) const;

 private:
  HWND tips_ = nullptr;
  HWND owner_ = nullptr;
};

}  // namespace ui
