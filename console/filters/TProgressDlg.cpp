#include "console/filters/TProgressDlg.h"

#include <commctrl.h>

#include "console/SystemProbes.h"

namespace console {
namespace {

// The copy-files animation in the system's shell library.
constexpr int kCopyFilesAnimation = 161;

}  // namespace

TProgressDlg::TProgressDlg()
    : Form("TProgressDlg", "Download Progress"), events_(*this, filters::FilterLog(probes::WindowsDir())) {
  Create(WS_POPUP | WS_CAPTION | DS_MODALFRAME, 340, 130);
  CentreOnScreen();
  HTTP.SetEvents(&events_);
  agRas1.SetEvents(&events_);
}

void TProgressDlg::BuildControls() {
  Animate1.Create(*this, ANIMATE_CLASSA, WS_CHILD | WS_VISIBLE | ACS_TRANSPARENT | ACS_CENTER, 0, 10, 6, 320, 50);
  Animate1.OnCreated = [](HWND animation) {
    SendMessageA(animation, ACM_OPENA, reinterpret_cast<WPARAM>(GetModuleHandleA("shell32.dll")),
                 reinterpret_cast<LPARAM>(MAKEINTRESOURCEA(kCopyFilesAnimation)));
  };
  Status.Create(*this, "", 10, 62, 320, 18);
  CancelBtn.Create(*this, "Cancel", 132, 92, 75, 25, IDCANCEL);
  CancelBtn.OnClick = [this] { CancelBtnClick(); };
}

void TProgressDlg::CancelBtnClick() {
  cancelled_ = true;
  agRas1.Cancel();
  HTTP.Abort();
  if (OnCancel) OnCancel();
}

// The close box works as Cancel while a transfer runs; the callers close the dialog.
void TProgressDlg::FormClose() { CancelBtnClick(); }

void TProgressDlg::SetStatus(const std::string& text) {
  Status.SetText(text);
  if (HandleAllocated()) UpdateWindow(Handle());
}

void TProgressDlg::ShowProgress() {
  cancelled_ = false;
  LoadLibraryA("shell32.dll");  // holds the animation
  Show();
  SetStayOnTop(true);
}

void TProgressDlg::SetStayOnTop(bool onTop) {
  if (!HandleAllocated()) return;
  SetWindowPos(Handle(), onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TProgressDlg::CloseProgress() {
  StopAnimation();
  Hide();
}

void TProgressDlg::StartAnimation() {
  if (Animate1.HandleAllocated()) SendMessageA(Animate1.Handle(), ACM_PLAY, static_cast<WPARAM>(-1), MAKELPARAM(0, -1));
}

void TProgressDlg::StopAnimation() {
  if (Animate1.HandleAllocated()) SendMessageA(Animate1.Handle(), ACM_STOP, 0, 0);
}

}  // namespace console
