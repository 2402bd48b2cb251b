// The play list: a list view in which a click anywhere on a row's line, in any column, selects
// the row and gives it the focus.
#pragma once

#include "recorder/ui/ListView.h"

namespace app {

class CPlayListCtrl : public dlg::ListView {
 public:
  // Selects and focuses the row on the line at `y` of the client area, if any.
  void SelectRowOnLine(int y);

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
};

}  // namespace app
