#pragma once
// The file viewer: shows a violations file (or the filter description after a list download)
// read-only, and opens other violations files, saves a copy, deletes the file and prints it as
// a report. The console only reads, copies and deletes these files, never writes into them.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "console/monitor/ViolationsReport.h"
#include "console/ui/Form.h"
#include "console/ui/Menu.h"
#include "console/ui/RichEdit.h"
#include "console/ui/ToolBar.h"

namespace console {

class TViolations : public ui::Form {
 public:
  TViolations();

  ui::ToolBar ToolBar1;
  // Tool bar button ids.
  int DeleteBtn = 0, CloseBtn = 0, SaveAsBtn = 0, PrintBtn = 0, OpenBtn = 0, HelpBtn = 0;
  ui::RichEdit RViewer;
  ui::MainMenu MainMenu1;
  int OpenItem = 0, SaveAsItem = 0, DeleteItem = 0, PrintItem = 0, ExitItem = 0, HelpItem = 0;

  // The full path of the file shown.
  std::string CurrentFile;

  // Shows `path` modally with its path as the caption: the current violations file from the
  // main window, or the filter description file after a filter list download.
  int ShowFile(const std::string& path);

  // Starts the printed report on the printer chosen in the print dialog; replaceable so that a
  // test can make the printer fail.
  std::function<std::unique_ptr<monitor::ReportSink>(HDC printer)> OpenReport;

  void FormCreate() override;
  void FormShow() override;
  void FormClose() override;
  void FormResize() override;
  void FormHelp() override { HelpBtnClick(); }
  void OpenBtnClick();
  void SaveAsBtnClick();
  void DeleteBtnClick();
  void PrintBtnClick();
  void HelpBtnClick();
  void ExitBtnClick();

 protected:
  void BuildControls() override;

 private:
  void BuildMenu();
};

}  // namespace console
