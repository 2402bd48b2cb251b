#include "console/CheckListView.h"

#include <commctrl.h>


namespace console {
namespace {

bool StateChecked(UINT state) { return (state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2); }

}  // namespace

void CheckListView::Create(ui::Container& parent, int x, int y, int width, int height) {
  ui::CustomControl::Create(parent, WC_LISTVIEWA,
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_NOCOLUMNHEADER |
                                LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                            WS_EX_CLIENTEDGE, x, y, width, height);
  OnCreated = [this, width](HWND wnd) {
    ListView_SetExtendedListViewStyle(wnd, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    LVCOLUMNA column{};
    column.mask = LVCF_WIDTH;
    column.cx = width - GetSystemMetrics(SM_CXVSCROLL) - 6;
    SendMessageA(wnd, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    Fill(wnd);
  };
  OnNotify = [this](NMHDR& header) -> LRESULT {
    if (header.code != LVN_ITEMCHANGED) return 0;
    return ItemChanged(reinterpret_cast<NMLISTVIEW&>(header));
  };
}

void CheckListView::Fill(HWND wnd) {
  filling_ = true;
  ListView_DeleteAllItems(wnd);
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(i);
    item.pszText = const_cast<char*>(rows_[i].first.c_str());
    SendMessageA(wnd, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    ListView_SetCheckState(wnd, static_cast<int>(i), rows_[i].second);
  }
  filling_ = false;
}

void CheckListView::Clear() {
  rows_.clear();
  if (HandleAllocated()) Fill(Handle());
}

void CheckListView::Add(const std::string& text, bool checked) {
  rows_.emplace_back(text, checked);
  if (!HandleAllocated()) return;
  filling_ = true;
  LVITEMA item{};
  item.mask = LVIF_TEXT;
  item.iItem = static_cast<int>(rows_.size() - 1);
  item.pszText = const_cast<char*>(text.c_str());
  SendMessageA(Handle(), LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  ListView_SetCheckState(Handle(), item.iItem, checked);
  filling_ = false;
}

bool CheckListView::Checked(std::size_t row) const { return rows_.at(row).second; }

void CheckListView::SetChecked(std::size_t row, bool checked) {
  if (row >= rows_.size() || rows_[row].second == checked) return;
  if (HandleAllocated()) {
    ListView_SetCheckState(Handle(), static_cast<int>(row), checked);  // reported as a change
    return;
  }
  rows_[row].second = checked;
  if (OnClickCheck) OnClickCheck(row, checked);
}

LRESULT CheckListView::ItemChanged(const NMLISTVIEW& change) {
  // Only a change of the check box image counts; selection and focus changes do not.
  if (!(change.uChanged & LVIF_STATE) || change.iItem < 0) return 0;
  if (((change.uNewState ^ change.uOldState) & LVIS_STATEIMAGEMASK) == 0) return 0;
  const auto row = static_cast<std::size_t>(change.iItem);
  if (filling_ || row >= rows_.size()) return 0;
  const bool checked = StateChecked(change.uNewState);
  if (rows_[row].second == checked) return 0;
  rows_[row].second = checked;
  if (OnClickCheck) OnClickCheck(row, checked);
  return 0;
}

}  // namespace console
