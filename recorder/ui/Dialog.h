// A dialog from the resource script. One shared dialog procedure finds the object and hands each
// message to a virtual handler; the modal loop is our own so that it can report idle time.
#pragma once

#include <windows.h>

#include <functional>

namespace dlg {

class Dialog {
 public:
  explicit Dialog(int templateId);
  virtual ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  // Shows the dialog over `owner`, which is disabled meanwhile, and runs messages until
  // EndDialog; returns the result given to it, or -1 when the dialog could not be made.
  int DoModal(HWND owner);
  // Makes the dialog window without running it (tests run handlers on it directly).
  HWND Create(HWND owner);
  void EndDialog(int result);
  bool Ended() const { return ended_; }

  HWND Handle() const { return hwnd_; }
  HWND Item(int id) const { return GetDlgItem(hwnd_, id); }
  int TemplateId() const { return templateId_; }

  // Run by DoModal once the dialog is on screen, before its loop starts: a test's way to
  // answer a dialog that the code under test runs modally. Empty by default.
  static std::function<void(Dialog&)>& ModalHook();

  // Handlers, public so that tests can run them.
  virtual BOOL OnInitDialog() { return TRUE; }
  // A command from a control or menu; false leaves it to the default handling.
  virtual bool OnCommand(int id, int code, HWND control);
  virtual bool OnNotify(const NMHDR& header, LRESULT& result);
  virtual void OnTimer(UINT_PTR id);
  // A system-menu command; false leaves it to the default handling.
  virtual bool OnSysCommand(WPARAM command, LPARAM point);
  virtual void OnContextMenu(HWND window, POINT screenPoint);
  // Called by the modal loop while the message queue is empty, with the number of calls since
  // the last message; returning true asks for another call at once.
  virtual bool OnIdle(long count);
  virtual void OnOK() { EndDialog(IDOK); }
  // Escape and the close box.
  virtual void OnCancel() { EndDialog(IDCANCEL); }

 protected:
  // Every other message; return true with `result` set to handle it.
  virtual bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

 private:
  static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  INT_PTR Dispatch(UINT msg, WPARAM wp, LPARAM lp);
  void RunModalLoop();

  int templateId_;
  HWND hwnd_ = nullptr;
  bool ended_ = false;
  int result_ = 0;
};

}  // namespace dlg
