// A list view in report view: columns, rows with sub-item texts and an item data value, the
// selection and the focus.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>

#include "recorder/ui/Control.h"

namespace dlg {

class ListView : public Control {
 public:
  void InsertColumn(int index, const std::string& heading, int width, int format);
  int ColumnCount() const;
  HWND Header() const { return reinterpret_cast<HWND>(Send(LVM_GETHEADER)); }

  int ItemCount() const { return static_cast<int>(Send(LVM_GETITEMCOUNT)); }
  // Inserts a row with the text of column 0; returns its index, or -1.
  int InsertItem(int index, const std::string& text);
  void SetItemText(int item, int column, const std::string& text);
  // At most `limit` characters, as a row of the list keeps them.
  std::string ItemText(int item, int column, int limit = 1023) const;
  void SetItemData(int item, LPARAM data);
  LPARAM ItemData(int item) const;
  bool DeleteItem(int item) { return Send(LVM_DELETEITEM, item) != 0; }

  // The first row after `start` (-1: from the top) with all the LVNI_ flags given; -1 when none.
  int NextItem(int start, int flags) const { return static_cast<int>(Send(LVM_GETNEXTITEM, start, flags)); }
  int FocusedItem() const { return NextItem(-1, LVNI_FOCUSED); }
  int FirstSelected() const { return NextItem(-1, LVNI_SELECTED); }
  bool IsSelected(int item) const;
  void SetSelected(int item, bool selected);
  // Makes the row selected and focused (the others keep their selection).
  void SelectAndFocus(int item);
  // The row under a point of the client area; -1 when none.
  int HitTest(POINT clientPoint) const;
};

}  // namespace dlg
