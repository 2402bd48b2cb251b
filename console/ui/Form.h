#pragma once
// A form: a top-level window whose controls, menu items and timers call member functions of
// the form. One shared window procedure finds the form and runs the handler; an exception
// escaping a handler ends that handler and goes to the framework's error box.
#include <windows.h>

#include <functional>
#include <map>
#include <string>

namespace ui {

class Control;
class Timer;

class Form {
 public:
  Form(std::string className, std::string caption);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  // Creates the (hidden) window with this client size, builds the controls and runs FormCreate.
  void Create(DWORD style, int clientWidth, int clientHeight);
  HWND Handle() const { return hwnd_; }
  const std::string& ClassName() const { return className_; }

  void Show();
  void Hide();
  bool Visible() const;
  // Runs the form modally: other windows of the program are disabled until ModalResult is set.
  int ShowModal();
  void SetModalResult(int result) { modalResult_ = result; }
  bool IsModal() const { return modal_; }
  void Close();

  std::string Caption() const;
  void SetCaption(const std::string& caption);
  int Top() const;
  int Left() const;
  int Width() const;
  int Height() const;
  void SetBounds(int left, int top, int width, int height);
  void CentreOnScreen();

  // The main form ends the program when it closes; other forms hide.
  void SetMainForm(bool main) { mainForm_ = main; }

  // A test's hook run when any form starts modally (after it is shown), e.g. to fill it in
  // and set its result. Empty by default.
  static std::function<void(Form&)>& ModalHook();

  // Framework plumbing, used by controls, menus and timers.
  void Register(Control& control);
  void OnCommandId(int id, std::function<void()> handler);
  void RegisterTimer(Timer& timer);
  void UnregisterTimer(Timer& timer);
  int NextId() { return nextId_++; }
  // Runs a handler under the framework's error handler.
  static void Guard(const std::function<void()>& handler);

  // Event handlers of the form itself, public so that tests can run them.
  virtual void FormCreate() {}
  virtual void FormShow() {}
  virtual void FormClose() {}

 protected:
  virtual void BuildControls() {}
  virtual LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);

 private:
  static LRESULT CALLBACK WindowProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
  void HandleCommand(WPARAM wp, LPARAM lp);

  std::string className_;
  std::string caption_;
  HWND hwnd_ = nullptr;
  bool mainForm_ = false;
  bool modal_ = false;
  int modalResult_ = 0;
  int nextId_ = 100;
  std::map<int, Control*> controls_;
  std::map<int, std::function<void()>> commands_;
  std::map<UINT_PTR, Timer*> timers_;
};

}  // namespace ui
