#pragma once
// The port dialog of the Blocking page: ports excluded from filtering and further ports denied.
#include "console/ApplyDialog.h"

namespace console {

class TAdvancedOptions : public ApplyDialog {
 public:
  TAdvancedOptions();

  ui::Label Warning, ExcludeLabel, DenyLabel;
  ui::Edit Exclude, Deny;

  void FormShow() override;
  void ApplyBtnClick() override;

 protected:
  void BuildControls() override;
};

}  // namespace console
