#pragma once
// The System Snooper window: scans the fixed disks for web pages that hold listed words, or for
// GIF and JPEG pictures kept in cache and temporary folders, lists what it finds and lets the
// user open a file, read a page's source or see its properties. The scan runs on this thread
// and keeps the window alive by letting pending messages run; Stop takes effect at the next
// folder.
#include <memory>
#include <string>
#include <vector>

#include "console/monitor/SnoopScan.h"
#include "console/ui/Controls.h"
#include "console/ui/Form.h"

namespace console {

struct ConsoleWindows;

class TSnoopDlg : public ui::Form, private snoop::ScanHost {
 public:
  explicit TSnoopDlg(ConsoleWindows& windows);
  ~TSnoopDlg() override;

  ui::Label Label1, Label2, SearchLabel;
  ui::ComboBox ComboBox1;
  ui::Button BitBtn1, BitBtn2, BitBtn3, BitBtn4;  // Scan, Stop, Exit, Help
  ui::CustomControl ListView1, StatusBar1;
  // Pop-up menu command ids.
  int ViewFileItem = 0, ViewSourceItem = 0, PropertiesItem = 0;

  // The disks a scan walks; a test puts a scratch disk set in place.
  std::unique_ptr<snoop::SnoopDisk> Disk;
  // Rows beyond this are refused as beyond the list's capacity.
  std::size_t ListCapacity = 100000;

  void FormCreate() override;
  void FormShow() override;
  void FormClose() override;
  void FormResize() override;
  void BitBtn1Click();  // Scan
  void BitBtn2Click();  // Stop
  void BitBtn3Click();  // Exit
  void BitBtn4Click();  // Help
  void ListView1DblClick();
  void Viewsource1Click();
  void Properties1Click();
  // Builds the pop-up menu for the rows (null when there are none) as it would be shown now.
  HMENU PopmenuPopup();
  void ListView1ColumnClick(int column);

  bool Scanning() const { return scanning_; }
  const std::vector<snoop::SnoopRow>& Rows() const { return rows_; }
  // The rows in the order the list shows them.
  std::vector<snoop::SnoopRow> ListedRows();
  std::string StatusText() const { return status_; }
  int SelectedRow();
  void SelectRow(int index);

 protected:
  void BuildControls() override;
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  // ScanHost: what the scan asks of the window.
  void PumpMessages(snoop::PumpPoint point) override;
  bool StopRequested() const override { return stop_; }
  void ShowStatus(const std::string& text) override;
  bool AddRow(const snoop::SnoopRow& row) override;

  void SetScanning(bool scanning);
  void ClearList();
  void ShowResults();
  void ShowPopup(int x, int y);
  LRESULT ListNotify(NMHDR& header);
  void AddColumns(HWND list);
  HWND List() { return ListView1.Handle(); }

  ConsoleWindows& windows_;
  snoop::WordMatcher words_;
  std::vector<snoop::SnoopRow> rows_;
  snoop::SearchKind rowsKind_ = snoop::SearchKind::WebPages;
  std::string status_;
  bool stop_ = false;
  bool quitting_ = false;
  bool scanning_ = false;
  bool popupAttached_ = false;
  bool sortAscending_ = false;
  DWORD lastPump_ = 0;
};

}  // namespace console
