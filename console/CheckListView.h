#pragma once
// A check list: a list view with check boxes, one column, no header. The rows live in the
// object until the window exists. OnClickCheck runs when the user ticks or unticks a row (with
// the mouse or the space bar); filling the list from code runs nothing.
#include <windows.h>
#include <commctrl.h>

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "console/filters/FilterListPage.h"
#include "console/ui/Controls.h"

namespace console {

class CheckListView : public ui::CustomControl, public filters::CheckList {
 public:
  void Create(ui::Container& parent, int x, int y, int width, int height);

  void Clear() override;
  void Add(const std::string& text, bool checked) override;
  std::size_t Count() const { return rows_.size(); }
  const std::string& RowText(std::size_t row) const { return rows_.at(row).first; }
  bool Checked(std::size_t row) const;
  // As the user does it: the tick changes and OnClickCheck runs.
  void SetChecked(std::size_t row, bool checked);

  std::function<void(std::size_t row, bool checked)> OnClickCheck;

 private:
  void Fill(HWND wnd);
  LRESULT ItemChanged(const NMLISTVIEW& change);

  std::vector<std::pair<std::string, bool>> rows_;
  bool filling_ = false;
};

}  // namespace console
