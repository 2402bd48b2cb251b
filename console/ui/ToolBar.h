#pragma once
// A tool bar of flat buttons along the top of its parent, each with a glyph above its caption
// and a hint. A button's click runs its handler, as a menu item's does.
#include <windows.h>
// after windows.h, which it needs
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "console/ui/Control.h"

namespace ui {

class ToolBar : public Control {
 public:
  ~ToolBar() override;
  // `makeGlyphs` makes an image list of 16 x 16 pictures, one per button in order, when the
  // bar's window is made; the tool bar owns it.
  void Create(Container& parent, std::function<HIMAGELIST()> makeGlyphs);
  // Adds a button with the next glyph; returns its command id.
  int AddButton(const std::string& caption, const std::string& hint, std::function<void()> onClick);
  // The hint the tool bar's tooltip shows for a button.
  std::string HintOf(int id);
  // The button's rectangle in the tool bar's client coordinates.
  RECT ButtonRect(int id);
  // Fits the bar to its parent's new width.
  void AutoSize();
  // Height of the bar once made (0 before).
  int BarHeight() const;

 protected:
  void ApplyState() override;

 private:
  struct Button {
    int id;
    std::string caption, hint;
  };
  void AddToWindow(int index);
  std::function<HIMAGELIST()> makeGlyphs_;
  HIMAGELIST glyphs_ = nullptr;
  std::vector<Button> buttons_;
};

}  // namespace ui
