#include "console/monitor/TPropDlg.h"

namespace console {

TPropDlg::TPropDlg() : Form("TPropDlg", "Properties") {
  Create(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 360, 250);
}

void TPropDlg::BuildControls() {
  DateLabel.Create(*this, "Date:", 8, 10, 80, 16);
  FileDate.Create(*this, "", 92, 10, 260, 16);
  TitleLabel.Create(*this, "Page Title:", 8, 36, 80, 16);
  TitleMemo.Create(*this, 92, 34, 260, 60, ui::Edit::Multiline);
  TitleMemo.SetReadOnly(true);
  WordsLabel.Create(*this, "Words Found:", 8, 104, 80, 16);
  WordsMemo.Create(*this, 92, 102, 260, 104, ui::Edit::Multiline);
  WordsMemo.SetReadOnly(true);
  OKBtn.Create(*this, "OK", 142, 216, 75, 25, IDOK, true);
  OKBtn.OnClick = [this] { Close(); };
}

void TPropDlg::ShowFile(const std::string& date, const std::string& title, const std::string& words) {
  FileDate.SetText(date);
  TitleMemo.SetText(title);
  WordsMemo.SetText(words);
  Show();
  SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  CentreOnScreen();
}

}  // namespace console
