#pragma once
// A form: a top-level window whose controls, menu items and timers call member functions of
// the form. The object and its components exist from construction, with their state; the
// window is made on first use (Show, ShowModal, Handle), except for the main form, whose window
// is made at once. One shared window procedure finds the form and runs the handler; an exception
// escaping a handler ends that handler and goes to the framework's error box.
#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "console/ui/Component.h"

namespace ui {

class Control;
class MainMenu;
class Timer;

class Form : public Container {
 public:
  Form(std::string className, std::string caption);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  // Declares the controls (BuildControls) and runs FormCreate. The window, with this client
  // size, is made later; the main form's at once.
  void Create(DWORD style, int clientWidth, int clientHeight);
  // The window, made now if it never was; null once it has been destroyed.
  HWND Handle() const;
  bool HandleAllocated() const { return hwnd_ != nullptr; }
  const std::string& ClassName() const { return className_; }

  void Show();
  void Hide();
  bool Visible() const;
  // Runs the form modally: other windows of the program are disabled until ModalResult is set.
  int ShowModal();
  void SetModalResult(int result) { modalResult_ = result; }
  int ModalResult() const { return modalResult_; }
  bool IsModal() const { return modal_; }
  void Close();
  // The window this form stays above and centres on; set it before showing the form.
  void SetOwner(Form* owner);
  Form* Owner() const { return owner_; }

  std::string Caption() const;
  void SetCaption(const std::string& caption);
  int Top() const;
  int Left() const;
  int Width() const;
  int Height() const;
  void SetBounds(int left, int top, int width, int height);
  RECT ClientRect() const;  // (0, 0, width, height) of the client area
  void CentreOnScreen();

  // The main form ends the program when it closes; other forms hide.
  void SetMainForm(bool main) { mainForm_ = main; }

  // A test's hook run when any form starts modally (after it is shown), e.g. to fill it in
  // and set its result. Empty by default.
  static std::function<void(Form&)>& ModalHook();

  // Framework plumbing, used by controls, menus and timers.
  Form& ParentForm() override { return *this; }
  HWND ContainerHandle() override { return Handle(); }
  void Register(Component& component);
  void Unregister(Component& component);
  void SetMenu(MainMenu* menu) { menu_ = menu; }
  void OnCommandId(int id, std::function<void()> handler);
  void RegisterTimer(Timer& timer);
  void UnregisterTimer(Timer& timer);
  int NextId() { return nextId_++; }
  // Runs a handler under the framework's error handler.
  static void Guard(const std::function<void()>& handler);

  // Event handlers of the form itself, public so that tests can run them.
  virtual void FormCreate() {}
  virtual void FormShow() {}
  virtual void FormClose() {}   // also when a modal run ends, however it ended
  virtual void FormResize() {}  // the client area has a new size: lay out
  virtual void FormHelp() {}    // F1

 protected:
  virtual void BuildControls() {}
  virtual LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);

 private:
  static LRESULT CALLBACK WindowProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
  void CreateHandle();
  void HandleCommand(WPARAM wp, LPARAM lp);
  LRESULT HandleNotify(NMHDR& header);
  void HandleClose();

  std::string className_;
  std::string caption_;
  DWORD style_ = 0;
  RECT bounds_{};
  bool placed_ = false;  // bounds_ holds a position, not only a size
  HWND hwnd_ = nullptr;
  bool destroyed_ = false;
  bool creatingParts_ = false;
  bool mainForm_ = false;
  bool modal_ = false;
  int modalResult_ = 0;
  int nextId_ = 100;
  Form* owner_ = nullptr;
  MainMenu* menu_ = nullptr;
  std::vector<Component*> components_;
  std::map<int, std::function<void()>> commands_;
  std::map<UINT_PTR, Timer*> timers_;
};

}  // namespace ui
