#include "console/TStatDialog.h"

#include "console/SettingsStore.h"
#include "console/ui/Application.h"

namespace console {

TStatDialog::TStatDialog() : Form("TStatDialog", "Hearthguard Message") {
  Create(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 340, 150);
  CentreOnScreen();
}

void TStatDialog::BuildControls() {
  Image.Create(*this, LoadIconA(nullptr, IDI_INFORMATION), 12, 12);
  Msg.Create(*this, "", 56, 12, 272, 70, true);
  NoShow.Create(*this, 56, 90, 16, 16, 0);
  NoShowLabel.Create(*this, "Do not show this message again", 76, 90, 240, 16);
  NoShowLabel.OnClick = [this] { NoShow.SetChecked(!NoShow.Checked()); };
  OKBtn.Create(*this, "OK", 135, 116, 75, 25, IDOK, true);
  OKBtn.OnClick = [this] { OKBtnClick(); };
}

void TStatDialog::OKBtnClick() { SetModalResult(IDOK); }

void ShowOnceMessage(TStatDialog& dialog, const std::string& flag, const std::string& text) {
  if (!settings::ReadRegValue(HKEY_LOCAL_MACHINE, settings::kNetKey, flag, true)) return;
  dialog.Msg.SetText(text);
  dialog.ShowModal();
  if (dialog.NoShow.Checked()) settings::WriteRegValue(HKEY_LOCAL_MACHINE, settings::kNetKey, flag, false);
}

}  // namespace console
