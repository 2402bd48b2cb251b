#include "recorder/app/CPlayListCtrl.h"

#include <windowsx.h>

namespace app {

void CPlayListCtrl::SelectRowOnLine(int y) {
  // Column 0 starts at the left edge, so a point just inside it hits the row whatever column
  // was clicked.
  const int row = HitTest(POINT{2, y});
  if (row >= 0) SelectAndFocus(row);
}

LRESULT CPlayListCtrl::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  const LRESULT result = CallDefault(msg, wp, lp);
  if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN) SelectRowOnLine(GET_Y_LPARAM(lp));
  return result;
}

}  // namespace app
