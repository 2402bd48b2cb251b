#include "console/TAdvSecurity.h"

#include "console/SettingsStore.h"
#include "console/ui/MessageBoxes.h"

namespace console {

TAdvSecurity::TAdvSecurity() : ApplyDialog("TAdvSecurity", "Advanced Security") {
  CreateCentred(300, 236);
}

void TAdvSecurity::BuildControls() {
  Explanation.Create(*this,
                     "The maintenance password allows its user to update the filter files only. All other "
                     "settings stay locked.",
                     12, 10, 276, 44, true);
  NoEffect.Create(*this, "If no primary password is specified, this setting will have no effect.", 12, 56, 276,
                  30, true);
  PasswordLabel.Create(*this, "Enter Maintenance Password", 12, 94, 276, 16);
  Password.Create(*this, 12, 112, 276, 22, ui::Edit::Password);
  Password.OnChange = [this] { Confirm.SetText(""); };
  ConfirmLabel.Create(*this, "Confirm Maintenance Password", 12, 144, 276, 16);
  Confirm.Create(*this, 12, 162, 276, 22, ui::Edit::Password);
  BuildButtons(200);
}

void TAdvSecurity::FormShow() {
  const std::string stored = settings::ReadSecret("EMM");
  Password.SetText(stored);
  Confirm.SetText(stored);
}

void TAdvSecurity::ApplyBtnClick() {
  if (Password.Text() != Confirm.Text()) {
    ui::ShowError("Passwords do not match");
    Password.SetText("");
    Confirm.SetText("");
    Password.SetFocus();
    return;
  }
  settings::WriteSecret("EMM", Password.Text());
  SetModalResult(IDOK);
}

}  // namespace console
