#pragma once
// "Properties" of a listed file: its date, the page title and the listed words the page holds.
// It stays above other windows, in the middle of the desktop, and is not modal.
#include <string>

#include "console/ui/Controls.h"
#include "console/ui/Form.h"

namespace console {

class TPropDlg : public ui::Form {
 public:
  TPropDlg();

  ui::Label DateLabel, FileDate, TitleLabel, WordsLabel;
  ui::Edit TitleMemo, WordsMemo;
  ui::Button OKBtn;

  void ShowFile(const std::string& date, const std::string& title, const std::string& words);

 protected:
  void BuildControls() override;
};

}  // namespace console
