#pragma once
// The child controls of a form. A wrapper does not own its window (the form's window does);
// it forwards clicks and mouse movement to handlers that forms bind to their member functions.
#include <windows.h>

#include <functional>
#include <string>

namespace ui {

class Form;

class Control {
 public:
  Control() = default;
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  HWND Handle() const { return hwnd_; }
  int Id() const { return id_; }
  int Tag = 0;
  std::function<void()> OnClick;
  std::function<void()> OnMouseMove;

  std::string Text() const;
  void SetText(const std::string& text);
  bool Enabled() const;
  void SetEnabled(bool enabled);
  void SetFocus();

  // Called by the form for this control's WM_COMMAND notifications.
  virtual void Notify(int code);

 protected:
  void SetId(int id) { id_ = id; }
  void CreateChild(Form& parent, const char* windowClass, DWORD style, const std::string& text, int x, int y,
                   int width, int height, DWORD exStyle = 0);

 private:
  static LRESULT CALLBACK SubclassProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
  HWND hwnd_ = nullptr;
  int id_ = 0;
  WNDPROC original_ = nullptr;
};

// A flat button that takes no focus. A toggle button may be up or down on its own.
class SpeedButton : public Control {
 public:
  void Create(Form& parent, const std::string& caption, int x, int y, int width, int height, int tag,
              bool toggle = false);
  bool Down() const;
  void SetDown(bool down);
  bool IsToggle() const { return toggle_; }

 private:
  bool toggle_ = false;
};

// A check box whose caption is a separate label beside it.
class CheckBox : public Control {
 public:
  void Create(Form& parent, int x, int y, int width, int height, int tag);
  bool Checked() const;
  void SetChecked(bool checked);
};

class Label : public Control {
 public:
  void Create(Form& parent, const std::string& caption, int x, int y, int width, int height,
              bool wordWrap = false);
  void Notify(int code) override;
};

// A status panel with a single border.
class Panel : public Control {
 public:
  void Create(Form& parent, int x, int y, int width, int height);
};

class Edit : public Control {
 public:
  void Create(Form& parent, int x, int y, int width, int height, bool password = false);
};

class Button : public Control {
 public:
  void Create(Form& parent, const std::string& caption, int x, int y, int width, int height, int id,
              bool isDefault = false);
};

class IconImage : public Control {
 public:
  void Create(Form& parent, HICON icon, int x, int y);
};

}  // namespace ui
