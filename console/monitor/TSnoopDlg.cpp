#include "console/monitor/TSnoopDlg.h"

#include <commctrl.h>

#include <stdexcept>

#include "console/ConsoleWindows.h"
#include "console/ShellOpen.h"
#include "console/WindowPlace.h"
#include "console/monitor/FileText.h"
#include "console/monitor/PageTitle.h"
#include "console/monitor/ScanPump.h"
#include "console/monitor/Win32SnoopDisk.h"
#include "console/ui/Application.h"
#include "console/ui/MessageBoxes.h"

namespace console {
namespace {

constexpr char kHelpPage[] = "http://www.hearthguard.com/snooperhelp.htm";
constexpr int kMinWidth = 580, kMinHeight = 350;
constexpr int kListTop = 96;

int CompareTexts(const std::string& a, const std::string& b) {
  return CompareStringA(LOCALE_USER_DEFAULT, 0, a.c_str(), -1, b.c_str(), -1) - CSTR_EQUAL;
}

struct SortOrder {
  const std::vector<snoop::SnoopRow>* rows;
  bool byDate;
  bool ascending;
};

int CALLBACK CompareRows(LPARAM first, LPARAM second, LPARAM order) {
  const SortOrder& sort = *reinterpret_cast<const SortOrder*>(order);
  const snoop::SnoopRow& a = (*sort.rows)[first];
  const snoop::SnoopRow& b = (*sort.rows)[second];
  const int result = sort.byDate ? CompareTexts(a.sortKey, b.sortKey) : CompareTexts(a.caption, b.caption);
  return sort.ascending ? result : -result;
}

}  // namespace

TSnoopDlg::TSnoopDlg(ConsoleWindows& windows)
    : Form("TSnoopDlg", "Hearthguard System Snooper"),
      Disk(std::make_unique<Win32SnoopDisk>()),
      windows_(windows),
      words_(snoop::SnoopWordList()) {
  Create(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 584, 330);
}

TSnoopDlg::~TSnoopDlg() = default;

void TSnoopDlg::BuildControls() {
  Label1.Create(
      *this,
      "Hearthguard can scan your hard disks for evidence of recent Internet activity where objectionable "
      "material was accessed. This can help determine if your current settings are adequate for your "
      "needs.",
      8, 8, 568, 32, true);
  SearchLabel.Create(*this, "Search for", 8, 50, 60, 16);
  ComboBox1.Create(*this, 72, 46, 150, 120);
  BitBtn1.Create(*this, "Scan", 250, 44, 75, 25, 0, true);
  BitBtn1.OnClick = [this] { BitBtn1Click(); };
  BitBtn2.Create(*this, "Stop", 331, 44, 75, 25);
  BitBtn2.OnClick = [this] { BitBtn2Click(); };
  BitBtn4.Create(*this, "Help", 412, 44, 75, 25);
  BitBtn4.OnClick = [this] { BitBtn4Click(); };
  BitBtn3.Create(*this, "E&xit", 493, 44, 75, 25);
  BitBtn3.OnClick = [this] { BitBtn3Click(); };
  Label2.Create(*this, "Double-click on any item below to view, or right-click for more options. ", 8, 78,
                568, 16);
  ListView1.Create(*this, WC_LISTVIEWA, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP,
                   WS_EX_CLIENTEDGE, 8, kListTop, 568, 200);
  ListView1.OnCreated = [this](HWND list) { AddColumns(list); };
  ListView1.OnNotify = [this](NMHDR& header) { return ListNotify(header); };
  StatusBar1.Create(*this, STATUSCLASSNAMEA, 0, 0, 0, 0, 0, 0);
  // The last control made: the layout can be done once it is there.
  StatusBar1.OnCreated = [this](HWND) { FormResize(); };
  ViewFileItem = NextId();
  OnCommandId(ViewFileItem, [this] { ListView1DblClick(); });
  ViewSourceItem = NextId();
  OnCommandId(ViewSourceItem, [this] { Viewsource1Click(); });
  PropertiesItem = NextId();
  OnCommandId(PropertiesItem, [this] { Properties1Click(); });
}

void TSnoopDlg::AddColumns(HWND list) {
  SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  const char* titles[] = {"Title (Click here to sort)", "Date (Click here to sort)"};
  for (int c = 0; c < 2; ++c) {
    LVCOLUMNA column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = const_cast<char*>(titles[c]);
    column.cx = 100;
    SendMessageA(list, LVM_INSERTCOLUMNA, c, reinterpret_cast<LPARAM>(&column));
  }
}

void TSnoopDlg::FormCreate() {
  std::vector<std::string> kinds;
  for (const auto& kind : snoop::SearchKinds()) kinds.push_back(kind.text);
  ComboBox1.SetItems(kinds);
  BitBtn2.SetEnabled(false);
  RestoreWindowPlace(*this, "FS", true);
}

void TSnoopDlg::FormShow() {
  ComboBox1.SetItemIndex(0);
  sortAscending_ = false;  // the next click on a column sorts ascending
  FormResize();
}

void TSnoopDlg::FormClose() {
  stop_ = true;  // a scan still running ends at the next folder
  SaveWindowPlace(*this, "FS");
}

void TSnoopDlg::FormResize() {
  if (!ListView1.HandleAllocated() || !StatusBar1.HandleAllocated()) return;
  const RECT client = ClientRect();
  SendMessageA(StatusBar1.Handle(), WM_SIZE, 0, 0);
  RECT status;
  GetWindowRect(StatusBar1.Handle(), &status);
  const int width = client.right - 16;
  Label1.SetBounds(8, 8, width, 32);
  Label2.SetBounds(8, 78, width, 16);
  ListView1.SetBounds(8, kListTop, width, client.bottom - kListTop - (status.bottom - status.top) - 6);
  RECT list;
  GetClientRect(List(), &list);
  SendMessageA(List(), LVM_SETCOLUMNWIDTH, 0, list.right * 66 / 100 + 3);
  SendMessageA(List(), LVM_SETCOLUMNWIDTH, 1, list.right * 33 / 100);
}

LRESULT TSnoopDlg::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_GETMINMAXINFO) {
    auto* info = reinterpret_cast<MINMAXINFO*>(lp);
    info->ptMinTrackSize = {kMinWidth, kMinHeight};
    return 0;
  }
  if (msg == WM_CONTEXTMENU && reinterpret_cast<HWND>(wp) == ListView1.Handle()) {
    ShowPopup(static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)));
    return 0;
  }
  return Form::HandleMessage(msg, wp, lp);
}

void TSnoopDlg::SetScanning(bool scanning) {
  scanning_ = scanning;
  BitBtn1.SetEnabled(!scanning);
  BitBtn3.SetEnabled(!scanning);
  BitBtn4.SetEnabled(!scanning);
  ComboBox1.SetEnabled(!scanning);
  BitBtn2.SetEnabled(scanning);
}

void TSnoopDlg::ClearList() {
  ui::Application::SetBusy(true);
  SendMessageA(List(), LVM_DELETEALLITEMS, 0, 0);
  rows_.clear();
  ui::Application::SetBusy(false);
}

void TSnoopDlg::BitBtn1Click() {
  if (scanning_) return;
  popupAttached_ = false;
  SetScanning(true);
  ClearList();
  stop_ = false;
  rowsKind_ = static_cast<snoop::SearchKind>(std::max(0, ComboBox1.ItemIndex()));
  snoop::ScanEnd end;
  try {
    end = snoop::SnoopScan(*Disk, *this, rowsKind_, words_).Run();
  } catch (...) {
    SetScanning(false);
    throw;
  }
  stop_ = false;
  if (end == snoop::ScanEnd::ListFull) {
    SetScanning(false);
    ui::ShowInfo("Number of files exceeds list box capacity.");
    return;
  }
  ShowStatus(snoop::FoundText(rows_.size()));
  popupAttached_ = !rows_.empty();
  MessageBeep(0);
  SetScanning(false);
  // A window closed during the scan, or a program ending, asks for no advice afterwards.
  if (rowsKind_ == snoop::SearchKind::WebPages && Visible() && !quitting_) ShowResults();
}

void TSnoopDlg::ShowResults() {
  windows_.results->SetLines(snoop::ResultsLines(rows_.size()));
  windows_.results->ShowModal();
}

void TSnoopDlg::BitBtn2Click() { stop_ = true; }

void TSnoopDlg::BitBtn3Click() { Close(); }

void TSnoopDlg::BitBtn4Click() {
  if (ui::AskOkCancel("Make sure you are on-line then click on OK.")) ShellOpen(Handle(), kHelpPage);
}

void TSnoopDlg::PumpMessages(snoop::PumpPoint point) {
  if (!PumpDue(point, lastPump_)) return;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (ui::Application::ProcessMessage(msg)) continue;
    stop_ = quitting_ = true;  // the program is ending
    return;
  }
}

void TSnoopDlg::ShowStatus(const std::string& text) {
  status_ = text;
  StatusBar1.SetText(text);
}

bool TSnoopDlg::AddRow(const snoop::SnoopRow& row) {
  if (rows_.size() >= ListCapacity) return false;
  LVITEMA item = {};
  item.mask = LVIF_TEXT | LVIF_PARAM;
  item.iItem = static_cast<int>(rows_.size());
  item.pszText = const_cast<char*>(row.caption.c_str());
  item.lParam = static_cast<LPARAM>(rows_.size());
  const int index =
      static_cast<int>(SendMessageA(List(), LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
  if (index < 0) return false;
  LVITEMA date = {};
  date.iSubItem = 1;
  date.pszText = const_cast<char*>(row.date.c_str());
  SendMessageA(List(), LVM_SETITEMTEXTA, index, reinterpret_cast<LPARAM>(&date));
  rows_.push_back(row);
  popupAttached_ = true;
  return true;
}

int TSnoopDlg::SelectedRow() {
  const int item =
      static_cast<int>(SendMessageA(List(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  if (item < 0) return -1;
  LVITEMA found = {};
  found.mask = LVIF_PARAM;
  found.iItem = item;
  SendMessageA(List(), LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&found));
  return static_cast<int>(found.lParam);
}

void TSnoopDlg::SelectRow(int index) {
  LVITEMA state = {};
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageA(List(), LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&state));
}

std::vector<snoop::SnoopRow> TSnoopDlg::ListedRows() {
  std::vector<snoop::SnoopRow> listed;
  const int count = static_cast<int>(SendMessageA(List(), LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    LVITEMA item = {};
    item.mask = LVIF_PARAM;
    item.iItem = i;
    SendMessageA(List(), LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    listed.push_back(rows_.at(item.lParam));
  }
  return listed;
}

void TSnoopDlg::ListView1DblClick() {
  const int row = SelectedRow();
  if (row >= 0) ShellOpen(Handle(), rows_[row].path);
}

void TSnoopDlg::Viewsource1Click() {
  const int row = SelectedRow();
  // Quoted: cache folders have blanks in their names.
  if (row >= 0) ShellOpen(Handle(), "notepad.exe", "\"" + rows_[row].path + "\"");
}

void TSnoopDlg::Properties1Click() {
  const int selected = SelectedRow();
  if (selected < 0) return;
  const snoop::SnoopRow row = rows_[selected];
  std::string title = "Graphics File", words = "N/A";
  if (rowsKind_ == snoop::SearchKind::WebPages) {
    const std::optional<std::string_view> bytes = Disk->ReadFile(row.path, 0);
    if (!bytes) throw std::runtime_error("Cannot open file \"" + row.path + "\".");
    title = snoop::PageTitle(snoop::JoinLines(*bytes), snoop::TitleUse::Properties);
    words = snoop::WordsFoundText(words_.Words(), words_.FoundWordsInFile(*bytes));
  }
  windows_.prop->ShowFile(row.date, title, words);
}

HMENU TSnoopDlg::PopmenuPopup() {
  if (!popupAttached_ || rows_.empty()) return nullptr;
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, ViewFileItem, "View file");
  // Only a page has a source worth reading.
  if (rowsKind_ == snoop::SearchKind::WebPages) AppendMenuA(menu, MF_STRING, ViewSourceItem, "View source");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING, PropertiesItem, "Properties");
  return menu;
}

void TSnoopDlg::ShowPopup(int x, int y) {
  HMENU menu = PopmenuPopup();
  if (!menu) return;
  if (x == -1 && y == -1) {  // from the keyboard: at the list's corner
    POINT corner = {0, 0};
    ClientToScreen(List(), &corner);
    x = corner.x;
    y = corner.y;
  }
  TrackPopupMenu(menu, TPM_RIGHTBUTTON, x, y, 0, Handle(), nullptr);
  DestroyMenu(menu);
}

void TSnoopDlg::ListView1ColumnClick(int column) {
  sortAscending_ = !sortAscending_;
  SortOrder order = {&rows_, column == 1, sortAscending_};
  SendMessageA(List(), LVM_SORTITEMS, reinterpret_cast<WPARAM>(&order),
               reinterpret_cast<LPARAM>(&CompareRows));
}

LRESULT TSnoopDlg::ListNotify(NMHDR& header) {
  if (header.code == NM_DBLCLK) ListView1DblClick();
  if (header.code == LVN_COLUMNCLICK) ListView1ColumnClick(reinterpret_cast<NMLISTVIEW&>(header).iSubItem);
  return 0;
}

}  // namespace console
