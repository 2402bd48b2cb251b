#include "console/TLogin.h"

namespace console {

TLogin::TLogin() : Form("TLogin", "Password  Required") {
  // Dialog border and no border icons.
  Create(WS_POPUP | WS_CAPTION | DS_MODALFRAME, 260, 100);
  CentreOnScreen();
}

void TLogin::BuildControls() {
  PromptLabel.Create(*this, "Enter password:", 12, 14, 236, 16);
  Password.Create(*this, 12, 34, 236, 22, ui::Edit::Password);
  OKBtn.Create(*this, "OK", 48, 66, 75, 25, IDOK, true);
  OKBtn.OnClick = [this] { SetModalResult(IDOK); };
  CancelBtn.Create(*this, "Cancel", 137, 66, 75, 25, IDCANCEL);
  CancelBtn.OnClick = [this] { SetModalResult(IDCANCEL); };
}

}  // namespace console
