#pragma once
// The small dialogs of Options: fields shown from the registry, stored by Apply, left as they
// were by Cancel (or the Escape key).
#include "console/ui/Controls.h"
#include "console/ui/Form.h"

namespace console {

class ApplyDialog : public ui::Form {
 public:
  ui::Button ApplyBtn, CancelBtn;

  virtual void ApplyBtnClick() = 0;

 protected:
  using Form::Form;
  // Dialog border, no border icons, centred; call from the constructor of the dialog.
  void CreateCentred(int clientWidth, int clientHeight);
  // Apply (the default button) and Cancel, side by side in the middle of row `y`.
  void BuildButtons(int y);

 private:
  int clientWidth_ = 0;
};

}  // namespace console
