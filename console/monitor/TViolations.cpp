#include "console/monitor/TViolations.h"

#include <stdexcept>

#include "console/SettingsStore.h"
#include "console/SystemProbes.h"
#include "console/WindowPlace.h"
#include "console/monitor/PrinterReportSink.h"
#include "console/monitor/ViewerGlyphs.h"
#include "console/ui/Application.h"
#include "console/ui/BusyCursor.h"
#include "console/ui/CommonDialogs.h"
#include "console/ui/MessageBoxes.h"

namespace console {
namespace {

constexpr int kClientWidth = 560, kClientHeight = 360;

// The dialogs start in the folder of the older engine's violations file, whichever engine runs.
std::string ViolationsFolder() {
  const std::string file = settings::ReadRegValue(HKEY_LOCAL_MACHINE, settings::kNetKey, "AltFile", "");
  const std::size_t slash = file.find_last_of('\\');
  return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

// The user's short date and "h:mmam/pm".
std::string PrintedAtText() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  char date[128] = {};
  GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &now, nullptr, date, sizeof date);
  return std::string(date) + " " + monitor::ReportClockText(now.wHour, now.wMinute);
}

bool SameFile(const std::string& a, const std::string& b) {
  char fullA[MAX_PATH] = {}, fullB[MAX_PATH] = {};
  if (!GetFullPathNameA(a.c_str(), MAX_PATH, fullA, nullptr) ||
      !GetFullPathNameA(b.c_str(), MAX_PATH, fullB, nullptr))
    return false;
  return lstrcmpiA(fullA, fullB) == 0;
}

}  // namespace

TViolations::TViolations() : Form("TViolations", "Hearthguard File Viewer") {
  OpenReport = [](HDC printer) -> std::unique_ptr<monitor::ReportSink> {
    return std::make_unique<monitor::PrinterReportSink>(printer, "Hearthguard Report");
  };
  Create(WS_OVERLAPPEDWINDOW, kClientWidth, kClientHeight);
}

void TViolations::BuildControls() {
  ToolBar1.Create(*this, monitor::MakeViewerGlyphs);
  DeleteBtn = ToolBar1.AddButton("&Delete", "Delete file", [this] { DeleteBtnClick(); });
  CloseBtn = ToolBar1.AddButton("&Close", "Close viewer", [this] { ExitBtnClick(); });
  SaveAsBtn = ToolBar1.AddButton("&Save as", "Save violations as", [this] { SaveAsBtnClick(); });
  PrintBtn = ToolBar1.AddButton("&Print", "Print violations", [this] { PrintBtnClick(); });
  OpenBtn = ToolBar1.AddButton("&Open", "Open violations file", [this] { OpenBtnClick(); });
  HelpBtn = ToolBar1.AddButton("&Help", "On-line help", [this] { HelpBtnClick(); });
  RViewer.Create(*this, 0, 0, kClientWidth, kClientHeight);
  RViewer.SetReadOnly(true);
  RViewer.SetWordWrap(false);
  BuildMenu();
}

void TViolations::BuildMenu() {
  MainMenu1.Create(*this);
  MainMenu1.AddPopup("&File");
  OpenItem = MainMenu1.AddItem("Open", [this] { OpenBtnClick(); });
  SaveAsItem = MainMenu1.AddItem("Save as...", [this] { SaveAsBtnClick(); });
  DeleteItem = MainMenu1.AddItem("Delete violations", [this] { DeleteBtnClick(); });
  PrintItem = MainMenu1.AddItem("Print", [this] { PrintBtnClick(); });
  MainMenu1.AddSeparator();
  ExitItem = MainMenu1.AddItem("E&xit", [this] { ExitBtnClick(); });
  HelpItem = MainMenu1.AddBarItem("Help", [this] { HelpBtnClick(); });
}

void TViolations::FormCreate() { RestoreWindowPlace(*this, "FV", true); }

int TViolations::ShowFile(const std::string& path) {
  CurrentFile = path;
  return ShowModal();
}

void TViolations::FormShow() {
  SetCaption(CurrentFile);
  RViewer.Clear();
  if (probes::FileIsPresent(CurrentFile)) RViewer.LoadFromFile(CurrentFile);
}

void TViolations::FormClose() {
  RViewer.SetWordWrap(false);
  SaveWindowPlace(*this, "FV");
}

void TViolations::FormResize() {
  ToolBar1.AutoSize();
  const RECT client = ClientRect();
  const int top = ToolBar1.BarHeight();
  RViewer.SetBounds(0, top, client.right, client.bottom - top);
}

void TViolations::OpenBtnClick() {
  ui::FileDialogOptions options;
  options.defaultExt = "ivf";
  options.filter = "Violations Files (*.ivf)|*.ivf";
  options.initialDir = ViolationsFolder();
  options.flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST;
  options.owner = Handle();
  const auto chosen = ui::AskFileName(options);
  if (!chosen) return;
  // Loaded first, so that a file that cannot be read leaves the viewer as it was.
  RViewer.LoadFromFile(*chosen);
  CurrentFile = *chosen;
  SetCaption(CurrentFile);
}

void TViolations::SaveAsBtnClick() {
  ui::FileDialogOptions options;
  options.save = true;
  options.title = "Save as";
  options.defaultExt = "ivf";
  options.filter = "Violation Files (*.ivf)|*.ivf";
  options.initialDir = ViolationsFolder();
  options.flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  options.owner = Handle();
  const auto chosen = ui::AskFileName(options);
  if (!chosen) return;
  RViewer.SaveToFile(*chosen);
  // Offering to delete the file just written over would offer to lose the only copy.
  if (!SameFile(*chosen, CurrentFile)) DeleteBtnClick();
}

void TViolations::DeleteBtnClick() {
  if (ui::AskYesNoCancel("Do you want to delete the current file?", "Confirm") != IDYES) return;
  if (!probes::ForceDeleteFile(CurrentFile)) throw std::runtime_error("Cannot delete file " + CurrentFile);
  RViewer.Clear();
}

void TViolations::PrintBtnClick() {
  const HDC printer = ui::AskPrinter(Handle());
  if (!printer) return;
  const ui::BusyCursor busy;
  const std::unique_ptr<monitor::ReportSink> report = OpenReport(printer);
  monitor::WriteViolationsReport(*report, monitor::SplitLines(RViewer.Text()), PrintedAtText());
  report->Close();
}

void TViolations::HelpBtnClick() { ui::Application::ShowHelpTopic(Handle(), "Violations"); }

void TViolations::ExitBtnClick() { Close(); }

}  // namespace console
