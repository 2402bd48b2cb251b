#pragma once
// The proxy dialog of the Filter Files page: the HTTP proxy for filter downloads.
#include "console/ui/Controls.h"
#include "console/ui/Form.h"

namespace console {

class THTTPAdvanced : public ui::Form {
 public:
  THTTPAdvanced();

  ui::Label Label1, Label2;
  ui::Edit HTTPProxy;
  ui::Button ApplyBtn, CancelBtn;

  void FormShow() override;
  void ApplyBtnClick();

 protected:
  void BuildControls() override;
};

}  // namespace console
