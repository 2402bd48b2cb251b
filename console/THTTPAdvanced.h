#pragma once
// The proxy dialog of the Filter Files page: the HTTP proxy for filter downloads.
#include "console/ApplyDialog.h"

namespace console {

class THTTPAdvanced : public ApplyDialog {
 public:
  THTTPAdvanced();

  ui::Label Label1, Label2;
  ui::Edit HTTPProxy;

  void FormShow() override;
  void ApplyBtnClick() override;

 protected:
  void BuildControls() override;
};

}  // namespace console
