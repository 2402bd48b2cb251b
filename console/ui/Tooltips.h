#pragma once
// Tooltips for a form's controls, made with the form's window.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "console/ui/Component.h"

namespace ui {

class Control;

class Tooltips : public Component {
 public:
  ~Tooltips() override;
  void Create(Form& owner);
  void Add(Control& control, const std::string& text);
  // The text shown for the control, empty when it has none.
  std::string TextOf(Control& control) const;

 private:
  void HandleCreated() override {}
  void PartsCreated() override;
  void AddTool(Control& control, const std::string& text) const;
  HWND tips_ = nullptr;
  std::vector<std::pair<Control*, std::string>> tools_;
};

}  // namespace ui
