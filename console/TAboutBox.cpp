#include "console/TAboutBox.h"

#include "console/SystemProbes.h"
#include "console/ui/Application.h"

namespace console {

TAboutBox::TAboutBox() : Form("TAboutBox", "About") {
  Create(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 280, 130);
  CentreOnScreen();
}

void TAboutBox::BuildControls() {
  ProgramIcon.Create(*this, LoadIconA(ui::Application::Instance(), MAKEINTRESOURCEA(1)), 14, 14);
  ProductName.Create(*this, "Hearthguard 99", 60, 14, 208, 16);
  Version.Create(*this, "", 60, 36, 208, 16);
  OSVersion.Create(*this, "", 60, 58, 208, 16);
  OKBtn.Create(*this, "OK", 102, 94, 75, 25, IDOK, true);
  OKBtn.OnClick = [this] { SetModalResult(IDOK); };
}

void TAboutBox::FormShow() {
  Version.SetText("Hearthguard v" + probes::FileVersionText(ui::Application::ExeName()));
  OSVersion.SetText("Windows " + probes::WindowsVersionText());
}

}  // namespace console
