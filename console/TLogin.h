#pragma once
// The password dialog shown at start-up when a password is set.
#include "console/ui/Controls.h"
#include "console/ui/Form.h"

namespace console {

class TLogin : public ui::Form {
 public:
  TLogin();

  ui::Label PromptLabel;
  ui::Edit Password;
  ui::Button OKBtn;
  ui::Button CancelBtn;

 protected:
  void BuildControls() override;
};

}  // namespace console
