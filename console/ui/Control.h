#pragma once
// The base of the child controls. A control holds its state (text, enabled, visible, bounds)
// while it has no window and reads it from the window once it has one. Its window is made when
// its form's window is made, and destroyed with the control: the control takes its subclass
// procedure off first, so no message ever reaches a control that is gone.
#include <windows.h>

#include <functional>
#include <string>

#include "console/ui/Component.h"

namespace ui {

class Control : public Component {
 public:
  ~Control() override;

  // The control's window, made together with its form's window when neither exists yet.
  HWND Handle();
  bool HandleAllocated() const { return hwnd_ != nullptr; }
  int Id() const { return id_; }
  int Tag = 0;

  // Events that every control reports: a click (mouse or keyboard) and mouse movement over it.
  std::function<void()> OnClick;
  std::function<void()> OnMouseMove;
  // Notifications (WM_NOTIFY) of controls that send them; the result goes back to the sender.
  std::function<LRESULT(NMHDR&)> OnNotify;

  std::string Text() const;
  void SetText(const std::string& text);
  bool Enabled() const;
  void SetEnabled(bool enabled);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  RECT Bounds() const;  // in the parent's client coordinates
  void SetBounds(int x, int y, int width, int height);
  void SetFocus();

  // The control behind a window of ours, or null.
  static Control* FromHandle(HWND wnd);
  // Called by the form for this control's WM_COMMAND notification codes and WM_NOTIFY.
  virtual void Command(int code);
  virtual LRESULT Notify(NMHDR& header);

 protected:
  // Records what the window will be made of; `id` 0 takes the form's next free id.
  void Declare(Container& parent, const char* windowClass, DWORD style, DWORD exStyle,
               const std::string& text, int x, int y, int width, int height, int id = 0);
  // Sends the rest of the state (checks, items) to a window that has just been made.
  virtual void ApplyState() {}
  HWND ExistingHandle() const { return hwnd_; }
  // Makes the window from the state; a control that needs its window class loaded first
  // extends it.
  void HandleCreated() override;

 private:
  void Unsubclass();
  static LRESULT CALLBACK SubclassProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);

  Container* parent_ = nullptr;
  std::string windowClass_;
  DWORD style_ = 0;
  DWORD exStyle_ = 0;
  std::string text_;
  RECT bounds_{};
  bool enabled_ = true;
  bool visible_ = true;
  int id_ = 0;
  HWND hwnd_ = nullptr;
};

}  // namespace ui
