#pragma once
// The maintenance-password dialog of the Security page. The maintenance password lets its user
// update the filter files and nothing else.
#include "console/ui/Controls.h"
#include "console/ui/Form.h"

namespace console {

class TAdvSecurity : public ui::Form {
 public:
  TAdvSecurity();

  ui::Label Explanation, NoEffect, PasswordLabel, ConfirmLabel;
  ui::Edit Password, Confirm;
  ui::Button ApplyBtn, CancelBtn;

  void FormShow() override;
  void ApplyBtnClick();

 protected:
  void BuildControls() override;
};

}  // namespace console
