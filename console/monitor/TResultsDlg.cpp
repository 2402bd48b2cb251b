#include "console/monitor/TResultsDlg.h"

namespace console {

TResultsDlg::TResultsDlg() : Form("TResultsDlg", "Scan Results") {
  Create(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 440, 300);
}

void TResultsDlg::BuildControls() {
  Memo1.Create(*this, 8, 8, 424, 248, ui::Edit::Multiline);
  Memo1.SetReadOnly(true);
  OKBtn.Create(*this, "OK", 182, 266, 75, 25, IDOK, true);
  OKBtn.OnClick = [this] { SetModalResult(IDOK); };
}

void TResultsDlg::SetLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  Memo1.SetText(text);
}

}  // namespace console
