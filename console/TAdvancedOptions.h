#pragma once
// The port dialog of the Blocking page: ports excluded from filtering and further ports denied.
#include "console/ui/Controls.h"
#include "console/ui/Form.h"

namespace console {

class TAdvancedOptions : public ui::Form {
 public:
  TAdvancedOptions();

  ui::Label Warning, ExcludeLabel, DenyLabel;
  ui::Edit Exclude, Deny;
  ui::Button ApplyBtn, CancelBtn;

  void FormShow() override;
  void ApplyBtnClick();

 protected:
  void BuildControls() override;
};

}  // namespace console
