#pragma once
// "Scan Results": the graded advice after a scan of web pages, in a read-only memo.
#include <string>
#include <vector>

#include "console/ui/Controls.h"
#include "console/ui/Form.h"

namespace console {

class TResultsDlg : public ui::Form {
 public:
  TResultsDlg();

  ui::Edit Memo1;
  ui::Button OKBtn;

  void SetLines(const std::vector<std::string>& lines);

 protected:
  void BuildControls() override;
};

}  // namespace console
