#pragma once
// The message dialog with "Do not show this message again". One instance serves the whole run
// and its tick is never reset, so a tick given once stays for later messages of the run.
#include <string>

#include "console/ui/Controls.h"
#include "console/ui/Form.h"

namespace console {

class TStatDialog : public ui::Form {
 public:
  TStatDialog();

  ui::Label Msg;
  ui::IconImage Image;
  ui::CheckBox NoShow;
  ui::Label NoShowLabel;
  ui::Button OKBtn;

  void OKBtnClick();

 protected:
  void BuildControls() override;
};

// Shows `text` in `dialog` unless the flag (Net key, default true) is off; a tick in NoShow
// turns it off.
void ShowOnceMessage(TStatDialog& dialog, const std::string& flag, const std::string& text);

}  // namespace console
