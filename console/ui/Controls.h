#pragma once
// The kinds of child control the console's windows use. Each `Create` only declares the control
// on its parent (a form or a page); the window comes with the form's window. Every setter works
// before and after that.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "console/ui/Control.h"

namespace ui {

// A flat button that takes no focus. A toggle button may be up or down on its own.
class SpeedButton : public Control {
 public:
  void Create(Container& parent, const std::string& caption, int x, int y, int width, int height, int tag,
              bool toggle = false);
  bool Down() const;
  void SetDown(bool down);
  bool IsToggle() const { return toggle_; }

 protected:
  void ApplyState() override;

 private:
  bool toggle_ = false;
  bool down_ = false;
};

// A check box whose caption may be a separate label beside it. OnClick is its check-changed
// event: it runs after every change by the user, with the mouse or the keyboard.
class CheckBox : public Control {
 public:
  void Create(Container& parent, int x, int y, int width, int height, int tag,
              const std::string& caption = "");
  bool Checked() const;
  void SetChecked(bool checked);

 protected:
  void ApplyState() override;

 private:
  bool checked_ = false;
};

class Label : public Control {
 public:
  void Create(Container& parent, const std::string& caption, int x, int y, int width, int height,
              bool wordWrap = false);
};

// A status panel with a single border.
class Panel : public Control {
 public:
  void Create(Container& parent, int x, int y, int width, int height);
};

class Edit : public Control {
 public:
  enum Kind { Plain, Password, Multiline };
  void Create(Container& parent, int x, int y, int width, int height, Kind kind = Plain);
  // Text changed, by the user or by SetText.
  std::function<void()> OnChange;
  void SetReadOnly(bool readOnly);
  void Command(int code) override;

 protected:
  void ApplyState() override;

 private:
  Kind kind_ = Plain;
  bool readOnly_ = false;
};

class Button : public Control {
 public:
  // Dialog buttons keep the standard ids (IDOK, IDCANCEL) so that Enter and Escape reach them;
  // id 0 takes a free one.
  void Create(Container& parent, const std::string& caption, int x, int y, int width, int height, int id = 0,
              bool isDefault = false);
};

class IconImage : public Control {
 public:
  void Create(Container& parent, HICON icon, int x, int y);

 protected:
  void ApplyState() override;

 private:
  HICON icon_ = nullptr;
};

// A list of texts (list box or drop-down list). OnSelect runs when the user picks another item.
class ItemList : public Control {
 public:
  std::function<void()> OnSelect;
  const std::vector<std::string>& Items() const { return items_; }
  void SetItems(std::vector<std::string> items);
  void AddItem(const std::string& item);
  int ItemIndex() const;  // -1 when nothing is selected
  void SetItemIndex(int index);
  void Command(int code) override;

 protected:
  struct Messages {
    UINT add, reset, getSel, setSel, selChange;
  };
  void DeclareList(Container& parent, const char* windowClass, DWORD style, int x, int y, int width,
                   int height, Messages messages);
  void ApplyState() override;

 private:
  Messages messages_{};
  std::vector<std::string> items_;
  int itemIndex_ = -1;
};

class ListBox : public ItemList {
 public:
  void Create(Container& parent, int x, int y, int width, int height);
};

class ComboBox : public ItemList {
 public:
  // A drop-down list the user picks from (no typing); `height` includes the dropped list.
  void Create(Container& parent, int x, int y, int width, int height);
};

class ProgressBar : public Control {
 public:
  void Create(Container& parent, int x, int y, int width, int height, int maximum = 100);
  int Position() const { return position_; }
  void SetPosition(int position);

 protected:
  void ApplyState() override;

 private:
  int maximum_ = 100;
  int position_ = 0;
};

// Any other window class (list view, tool bar, ...). OnCreated runs each time the window has
// been made, to send it what it needs beyond its style and text (columns, buttons).
class CustomControl : public Control {
 public:
  void Create(Container& parent, const char* windowClass, DWORD style, DWORD exStyle, int x, int y, int width,
              int height, const std::string& text = "");
  std::function<void(HWND)> OnCreated;

 protected:
  void ApplyState() override;
};

}  // namespace ui
