// A child control of a dialog. The wrapper does not own the window; it may subclass it to see
// its messages first, and puts the old procedure back when it lets go.
#pragma once

#include <windows.h>

#include <string>

namespace dlg {

class Control {
 public:
  Control() = default;
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  void Attach(HWND hwnd) { hwnd_ = hwnd; }
  HWND Handle() const { return hwnd_; }

  std::string Text() const;
  void SetText(const std::string& text);
  bool IsEnabled() const;
  void Enable(bool enable);

  // Routes the window's messages through WindowProc.
  void Subclass(HWND hwnd);
  void Unsubclass();

 protected:
  virtual LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp);
  LRESULT CallDefault(UINT msg, WPARAM wp, LPARAM lp);
  LRESULT Send(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const { return SendMessageA(hwnd_, msg, wp, lp); }

  HWND hwnd_ = nullptr;

 private:
  static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

  WNDPROC oldProc_ = nullptr;
};

class Button : public Control {
 public:
  bool IsChecked() const { return Send(BM_GETCHECK) == BST_CHECKED; }
  void SetCheck(bool checked) { Send(BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED); }
};

class ProgressBar : public Control {
 public:
  void SetRange(int low, int high);
  void SetPos(int pos);
  int Pos() const;
};

}  // namespace dlg
