#pragma once
// The About box: product, program version, icon and Windows version.
#include "console/ui/Controls.h"
#include "console/ui/Form.h"

namespace console {

class TAboutBox : public ui::Form {
 public:
  TAboutBox();

  ui::IconImage ProgramIcon;
  ui::Label ProductName;
  ui::Label Version;
  ui::Label OSVersion;
  ui::Button OKBtn;

  void FormShow() override;

 protected:
  void BuildControls() override;
};

}  // namespace console
