#include "recorder/ui/ListView.h"

#include <vector>

namespace dlg {

void ListView::InsertColumn(int index, const std::string& heading, int width, int format) {
  LVCOLUMNA column{};
  column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
  column.fmt = format;
  column.cx = width;
  column.pszText = const_cast<char*>(heading.c_str());
  column.iSubItem = index;
  Send(LVM_INSERTCOLUMNA, index, reinterpret_cast<LPARAM>(&column));
}

int ListView::ColumnCount() const { return static_cast<int>(SendMessageA(Header(), HDM_GETITEMCOUNT, 0, 0)); }

int ListView::InsertItem(int index, const std::string& text) {
  LVITEMA item{};
  item.mask = LVIF_TEXT;
  item.iItem = index;
  item.pszText = const_cast<char*>(text.c_str());
  return static_cast<int>(Send(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
}

void ListView::SetItemText(int item, int column, const std::string& text) {
  LVITEMA sub{};
  sub.iSubItem = column;
  sub.pszText = const_cast<char*>(text.c_str());
  Send(LVM_SETITEMTEXTA, item, reinterpret_cast<LPARAM>(&sub));
}

std::string ListView::ItemText(int item, int column, int limit) const {
  std::vector<char> text(limit + 1, '\0');
  LVITEMA sub{};
  sub.iSubItem = column;
  sub.pszText = text.data();
  sub.cchTextMax = limit + 1;
  Send(LVM_GETITEMTEXTA, item, reinterpret_cast<LPARAM>(&sub));
  return text.data();
}

void ListView::SetItemData(int item, LPARAM data) {
  LVITEMA row{};
  row.mask = LVIF_PARAM;
  row.iItem = item;
  row.lParam = data;
  Send(LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&row));
}

LPARAM ListView::ItemData(int item) const {
  LVITEMA row{};
  row.mask = LVIF_PARAM;
  row.iItem = item;
  Send(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&row));
  return row.lParam;
}

bool ListView::IsSelected(int item) const { return Send(LVM_GETITEMSTATE, item, LVIS_SELECTED) & LVIS_SELECTED; }

void ListView::SetSelected(int item, bool selected) {
  LVITEMA state{};
  state.stateMask = LVIS_SELECTED;
  state.state = selected ? LVIS_SELECTED : 0;
  Send(LVM_SETITEMSTATE, item, reinterpret_cast<LPARAM>(&state));
}

void ListView::SelectAndFocus(int item) {
  LVITEMA state{};
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  Send(LVM_SETITEMSTATE, item, reinterpret_cast<LPARAM>(&state));
}

int ListView::HitTest(POINT clientPoint) const {
  LVHITTESTINFO info{};
  info.pt = clientPoint;
  // The sub-item test answers for the whole line of a row; the item test of some list views
  // misses points in the first pixels of a label.
  return static_cast<int>(Send(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&info)));
}

}  // namespace dlg
