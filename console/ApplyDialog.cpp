#include "console/ApplyDialog.h"

namespace console {

void ApplyDialog::CreateCentred(int clientWidth, int clientHeight) {
  clientWidth_ = clientWidth;
  Create(WS_POPUP | WS_CAPTION | DS_MODALFRAME, clientWidth, clientHeight);
  CentreOnScreen();
}

void ApplyDialog::BuildButtons(int y) {
  const int left = clientWidth_ / 2 - 84;
  ApplyBtn.Create(*this, "Apply", left, y, 75, 25, IDOK, true);
  ApplyBtn.OnClick = [this] { ApplyBtnClick(); };
  CancelBtn.Create(*this, "Cancel", left + 93, y, 75, 25, IDCANCEL);
  CancelBtn.OnClick = [this] { SetModalResult(IDCANCEL); };
}

}  // namespace console
