#pragma once
// The maintenance-password dialog of the Security page. The maintenance password lets its user
// update the filter files and nothing else.
#include "console/ApplyDialog.h"

namespace console {

class TAdvSecurity : public ApplyDialog {
 public:
  TAdvSecurity();

  ui::Label Explanation, NoEffect, PasswordLabel, ConfirmLabel;
  ui::Edit Password, Confirm;

  void FormShow() override;
  void ApplyBtnClick() override;

 protected:
  void BuildControls() override;
};

}  // namespace console
