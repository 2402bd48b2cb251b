#pragma once
// "Custom Sites": the block list and the allow list, one entry per line, edited on two pages
// and published for the filtering engine on Save.
#include <string>
#include <vector>

#include "console/ui/Controls.h"
#include "console/ui/Form.h"
#include "console/ui/PageControl.h"

namespace console {

struct ConsoleWindows;

class TCustom : public ui::Form {
 public:
  explicit TCustom(ConsoleWindows& windows);

  ui::PageControl Pages;
  ui::TabSheet BlockPage, AllowPage;
  ui::Label BlockHelp, AllowHelp;
  ui::CustomControl Memo1, Memo2;
  ui::Panel ButtonPanel;
  ui::Button SaveBtn, CancelBtn;

  // Shows the dialog modally, then closes it as the close box would.
  void Execute();

  void FormShow() override;
  void SaveBtnClick();
  void CancelBtnClick();
  void FormClose() override;
  void FormResize() override;

  // Either memo changed since loading or saving.
  bool Changed();

 protected:
  void BuildControls() override;

 private:
  void Save();
  void MarkUnchanged();
  ConsoleWindows& windows_;
};

// Memo text and list lines: CR LF between lines, a break at the end adds no line.
std::vector<std::string> MemoLines(const std::string& text);
std::string MemoText(const std::vector<std::string>& lines);

}  // namespace console
