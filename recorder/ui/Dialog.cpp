#include "recorder/ui/Dialog.h"

namespace dlg {

namespace {

// Messages that say nothing new about the program's state: they do not restart idle time, or a
// blinking caret or a repaint would keep an idle handler running for ever.
bool RestartsIdle(const MSG& msg) {
  return msg.message != WM_PAINT && msg.message != 0x0118 /* WM_SYSTIMER: caret blink */;
}

// These few messages take a dialog procedure's return value as their answer.
bool ReturnsValueDirectly(UINT msg) {
  return msg == WM_QUERYDRAGICON || (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC);
}

}  // namespace

Dialog::Dialog(int templateId) : templateId_(templateId) {}

Dialog::~Dialog() {
  if (hwnd_) DestroyWindow(hwnd_);
}

std::function<void(Dialog&)>& Dialog::ModalHook() {
  static std::function<void(Dialog&)> hook;
  return hook;
}

HWND Dialog::Create(HWND owner) {
  ended_ = false;
  CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(templateId_), owner, DialogProc,
                     reinterpret_cast<LPARAM>(this));
  return hwnd_;
}

int Dialog::DoModal(HWND owner) {
  const bool disableOwner = owner && IsWindowEnabled(owner);
  if (disableOwner) EnableWindow(owner, FALSE);
  if (!Create(owner)) {
    if (disableOwner) EnableWindow(owner, TRUE);
    return -1;
  }
  ShowWindow(hwnd_, SW_SHOW);
  if (ModalHook()) ModalHook()(*this);
  RunModalLoop();
  // The owner must be enabled before this window goes, or another program would be activated.
  if (disableOwner) EnableWindow(owner, TRUE);
  if (owner) SetActiveWindow(owner);
  DestroyWindow(hwnd_);
  return result_;
}

void Dialog::RunModalLoop() {
  bool idle = true;
  long idleCount = 0;
  while (!ended_) {
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (idle && OnIdle(idleCount++)) continue;
      idle = false;
      WaitMessage();
      continue;
    }
    if (msg.message == WM_QUIT) {
      // Not ours: the loop that runs this one must see it too.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (!IsDialogMessageA(hwnd_, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (RestartsIdle(msg)) {
      idle = true;
      idleCount = 0;
    }
  }
}

void Dialog::EndDialog(int result) {
  result_ = result;
  ended_ = true;
  // Wakes a loop that waits for messages.
  if (hwnd_) PostMessageA(hwnd_, WM_NULL, 0, 0);
}

bool Dialog::OnCommand(int id, int, HWND) {
  if (id == IDOK) {
    OnOK();
    return true;
  }
  if (id == IDCANCEL) {
    OnCancel();
    return true;
  }
  return false;
}

bool Dialog::OnNotify(const NMHDR&, LRESULT&) { return false; }
void Dialog::OnTimer(UINT_PTR) {}
bool Dialog::OnSysCommand(WPARAM, LPARAM) { return false; }
void Dialog::OnContextMenu(HWND, POINT) {}
bool Dialog::OnIdle(long) { return false; }
bool Dialog::HandleMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

INT_PTR CALLBACK Dialog::DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    auto* dialog = reinterpret_cast<Dialog*>(lp);
    SetWindowLongPtrA(hwnd, DWLP_USER, lp);
    dialog->hwnd_ = hwnd;
    return dialog->OnInitDialog();
  }
  auto* dialog = reinterpret_cast<Dialog*>(GetWindowLongPtrA(hwnd, DWLP_USER));
  if (!dialog) return FALSE;
  if (msg == WM_NCDESTROY) {
    dialog->hwnd_ = nullptr;
    return FALSE;
  }
  return dialog->Dispatch(msg, wp, lp);
}

INT_PTR Dialog::Dispatch(UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT result = 0;
  switch (msg) {
    case WM_COMMAND:
      return OnCommand(LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp));
    case WM_NOTIFY:
      if (!OnNotify(*reinterpret_cast<const NMHDR*>(lp), result)) return FALSE;
      SetWindowLongPtrA(hwnd_, DWLP_MSGRESULT, result);
      return TRUE;
    case WM_TIMER:
      OnTimer(wp);
      return TRUE;
    case WM_SYSCOMMAND:
      return OnSysCommand(wp, lp);
    case WM_CONTEXTMENU:
      OnContextMenu(reinterpret_cast<HWND>(wp), POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))});
      return TRUE;
  }
  if (!HandleMessage(msg, wp, lp, result)) return FALSE;
  if (ReturnsValueDirectly(msg)) return result;
  SetWindowLongPtrA(hwnd_, DWLP_MSGRESULT, result);
  return TRUE;
}

}  // namespace dlg
