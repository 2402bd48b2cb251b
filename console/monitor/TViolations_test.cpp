#include "console/monitor/TViolations.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <richedit.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>

#include "console/ConsoleWindows.h"
#include "console/RunState.h"
#include "console/SettingsStore.h"
#include "console/monitor/PrinterReportSink.h"
#include "console/testing/ConsoleFixture.h"
#include "console/testing/TestPrinter.h"
#include "console/ui/Application.h"

namespace console {
namespace {

using settings::kNet98Key;
using settings::kNetKey;
const HKEY HKLM = HKEY_LOCAL_MACHINE;

const char kRichText[] =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Courier New;}}\\f0 {\\b Blocked:} www.example.com\\par second line\\par}";

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool FileExists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

class Viewer : public testing::ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    viewer = std::make_unique<TViolations>();
    // The dialogs start where the older engine keeps its file.
    SetText(HKLM, kNetKey, "AltFile", SysDir() + "\\engine.ivf");
  }
  void TearDown() override {
    viewer.reset();
    ConsoleFixture::TearDown();
  }
  std::string Write(const std::string& name, const std::string& content) {
    const std::string path = SysDir() + "\\" + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  // The viewer as the main window opens it, with `path` as the current file.
  void ShowWith(const std::string& path) {
    viewer->CurrentFile = path;
    viewer->Show();
  }
  std::unique_ptr<TViolations> viewer;
};

TEST_F(Viewer, RichTextIsShownFormattedAndPlainTextUnchanged) {
  const std::string rtf = Write("rich.ivf", kRichText);
  ShowWith(rtf);
  EXPECT_EQ(viewer->Caption(), rtf);
  const std::string shown = viewer->RViewer.Text();
  EXPECT_NE(shown.find("Blocked: www.example.com"), std::string::npos) << shown;
  EXPECT_NE(shown.find("second line"), std::string::npos);
  EXPECT_EQ(shown.find("rtf1"), std::string::npos);
  CHARFORMATA format{};
  format.cbSize = sizeof format;
  SendMessageA(viewer->RViewer.Handle(), EM_SETSEL, 0, 1);
  SendMessageA(viewer->RViewer.Handle(), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  EXPECT_TRUE(format.dwEffects & CFE_BOLD);
  EXPECT_TRUE(GetWindowLongA(viewer->RViewer.Handle(), GWL_STYLE) & ES_READONLY);

  const std::string plain = Write("plain.ivf", "{not rich} 10:01 http://a.example/\r\nsecond\r\n");
  viewer->Hide();
  ShowWith(plain);
  EXPECT_EQ(viewer->Caption(), plain);
  EXPECT_EQ(monitor::SplitLines(viewer->RViewer.Text()),
            (std::vector<std::string>{"{not rich} 10:01 http://a.example/", "second"}));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(Viewer, BinaryLoadsHarmlesslyAndAHugeFileIsRefusedWithTheViewerOpen) {
  std::string bytes;
  for (int i = 0; i < 8192; ++i) bytes.push_back(static_cast<char>(i % 256));
  ShowWith(Write("binary.ivf", bytes));
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(viewer->Visible());

  const std::string huge = SysDir() + "\\huge.ivf";
  {
    const HANDLE file = CreateFileA(huge.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    LARGE_INTEGER size{};
    size.QuadPart = ui::RichEdit::kMaxFileBytes + 1;
    SetFilePointerEx(file, size, nullptr, FILE_BEGIN);
    SetEndOfFile(file);
    CloseHandle(file);
  }
  viewer->Hide();
  ShowWith(huge);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "The file is too large to show: " + huge + ".");
  EXPECT_TRUE(viewer->Visible());
  EXPECT_EQ(viewer->RViewer.Text(), "");
}

TEST_F(Viewer, SaveAsThenNoKeepsBothFilesAndTheOldOneShown) {
  const std::string current = Write("current.ivf", kRichText);
  const std::string copy = SysDir() + "\\copy.ivf";
  ShowWith(current);
  fileAnswers = {copy};
  boxAnswer = IDNO;
  viewer->SaveAsBtnClick();
  ASSERT_EQ(fileDialogs.size(), 1u);
  const ui::FileDialogOptions& dialog = fileDialogs[0];
  EXPECT_TRUE(dialog.save);
  EXPECT_EQ(dialog.title, "Save as");
  EXPECT_EQ(dialog.defaultExt, "ivf");
  EXPECT_EQ(dialog.filter, "Violation Files (*.ivf)|*.ivf");
  EXPECT_EQ(dialog.initialDir, SysDir());
  EXPECT_EQ(dialog.flags, static_cast<DWORD>(OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Do you want to delete the current file?");
  EXPECT_EQ(boxes[0].flags & MB_TYPEMASK, static_cast<UINT>(MB_YESNOCANCEL));
  EXPECT_EQ(ReadAll(copy).rfind("{\\rtf", 0), 0u);  // written as rich text
  EXPECT_TRUE(FileExists(current));
  EXPECT_EQ(viewer->CurrentFile, current);
  EXPECT_NE(viewer->RViewer.Text().find("second line"), std::string::npos);

  // The copy shows what the viewer showed.
  const std::string before = viewer->RViewer.Text();
  viewer->Hide();
  ShowWith(copy);
  EXPECT_EQ(viewer->RViewer.Text(), before);
}

TEST_F(Viewer, SaveAsThenYesDeletesTheCurrentFile) {
  const std::string current = Write("current.ivf", "line\r\n");
  const std::string copy = SysDir() + "\\kept.ivf";
  ShowWith(current);
  fileAnswers = {copy};
  boxAnswer = IDYES;
  viewer->SaveAsBtnClick();
  EXPECT_FALSE(FileExists(current));
  EXPECT_TRUE(FileExists(copy));
  EXPECT_EQ(viewer->RViewer.Text(), "");
  EXPECT_TRUE(viewer->Visible());
}

TEST_F(Viewer, SavingOverTheCurrentFileNeverOffersToDeleteIt) {
  const std::string current = Write("current.ivf", "line\r\n");
  ShowWith(current);
  fileAnswers = {current};
  boxAnswer = IDYES;
  viewer->SaveAsBtnClick();
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(FileExists(current));
}

TEST_F(Viewer, SaveAndOpenErrorsGoToTheErrorBoxAndTheViewerCarriesOn) {
  const std::string current = Write("current.ivf", "line\r\n");
  ShowWith(current);
  const std::string nowhere = SysDir() + "\\missing folder\\copy.ivf";
  fileAnswers = {nowhere, SysDir() + "\\gone.ivf"};
  ui::Form::Guard([&] { viewer->SaveAsBtnClick(); });
  ui::Form::Guard([&] { viewer->OpenBtnClick(); });
  ASSERT_EQ(boxes.size(), 2u);  // no delete question after a failed save
  EXPECT_EQ(boxes[0].text, "Cannot create file " + nowhere + ".");
  EXPECT_EQ(boxes[1].text, "Cannot open file " + SysDir() + "\\gone.ivf.");
  EXPECT_EQ(boxes[1].flags & MB_ICONSTOP, static_cast<UINT>(MB_ICONSTOP));
  EXPECT_TRUE(FileExists(current));
  EXPECT_EQ(viewer->CurrentFile, current);
  EXPECT_EQ(viewer->Caption(), current);
  EXPECT_EQ(viewer->RViewer.Text().rfind("line", 0), 0u);
  EXPECT_TRUE(viewer->Visible());
}

TEST_F(Viewer, OpenMakesTheChosenFileCurrent) {
  ShowWith(Write("first.ivf", "first\r\n"));
  const std::string other = Write("other.ivf", kRichText);
  fileAnswers = {other};
  viewer->OpenBtnClick();
  ASSERT_EQ(fileDialogs.size(), 1u);
  EXPECT_FALSE(fileDialogs[0].save);
  EXPECT_EQ(fileDialogs[0].defaultExt, "ivf");
  EXPECT_EQ(fileDialogs[0].filter, "Violations Files (*.ivf)|*.ivf");
  EXPECT_EQ(fileDialogs[0].initialDir, SysDir());
  EXPECT_EQ(viewer->CurrentFile, other);
  EXPECT_EQ(viewer->Caption(), other);
  EXPECT_NE(viewer->RViewer.Text().find("Blocked:"), std::string::npos);
  // Cancel changes nothing.
  viewer->OpenBtnClick();
  EXPECT_EQ(viewer->CurrentFile, other);
}

TEST_F(Viewer, DeleteRemovesAReadOnlyFileAndCancelKeepsIt) {
  const std::string current = Write("current.ivf", "line\r\n");
  SetFileAttributesA(current.c_str(), FILE_ATTRIBUTE_READONLY);
  ShowWith(current);
  boxAnswer = IDCANCEL;
  viewer->DeleteBtnClick();
  EXPECT_TRUE(FileExists(current));
  EXPECT_NE(viewer->RViewer.Text(), "");
  boxAnswer = IDYES;
  viewer->DeleteBtnClick();
  EXPECT_FALSE(FileExists(current));
  EXPECT_EQ(viewer->RViewer.Text(), "");
  EXPECT_TRUE(viewer->Visible());
  EXPECT_EQ(boxes[1].caption, "Confirm");
}

TEST_F(Viewer, TheFilterDescriptionIsShownAndDeletedFromTheListDownload) {
  const std::string description = Write("filtdesc.txt", "Filter files available:\r\nPHR01 adult\r\n");
  std::string caption, shown;
  boxAnswer = IDYES;
  onModal = [&](ui::Form&) {
    caption = viewer->Caption();
    shown = viewer->RViewer.Text();
    viewer->DeleteBtnClick();
  };
  viewer->ShowFile(description);
  EXPECT_EQ(caption, description);
  EXPECT_EQ(monitor::SplitLines(shown), (std::vector<std::string>{"Filter files available:", "PHR01 adult"}));
  EXPECT_FALSE(FileExists(description));
  EXPECT_EQ(modalForms, std::vector<std::string>{"TViolations"});
}

TEST_F(Viewer, ToolBarAndMenuReachTheirHandlers) {
  ShowWith(Write("current.ivf", "line\r\n"));
  char caption[32] = {};
  SendMessageA(viewer->ToolBar1.Handle(), TB_GETBUTTONTEXTA, static_cast<WPARAM>(viewer->SaveAsBtn),
               reinterpret_cast<LPARAM>(caption));
  EXPECT_STREQ(caption, "&Save as");
  EXPECT_EQ(viewer->ToolBar1.HintOf(viewer->SaveAsBtn), "Save violations as");
  EXPECT_EQ(SendMessageA(viewer->ToolBar1.Handle(), TB_BUTTONCOUNT, 0, 0), 6);
  // A click on the Open button, as a person makes it.
  const RECT r = viewer->ToolBar1.ButtonRect(viewer->OpenBtn);
  const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  SendMessageA(viewer->ToolBar1.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(viewer->ToolBar1.Handle(), WM_LBUTTONUP, 0, at);
  EXPECT_EQ(fileDialogs.size(), 1u);
  // The menu's Delete item asks its question.
  boxAnswer = IDNO;
  SendMessageA(viewer->Handle(), WM_COMMAND, MAKEWPARAM(viewer->DeleteItem, 0), 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Do you want to delete the current file?");
  // The viewer text fills the window below the tool bar, and follows its size.
  viewer->SetBounds(20, 20, 700, 500);
  RECT client{}, text{};
  GetClientRect(viewer->Handle(), &client);
  GetWindowRect(viewer->RViewer.Handle(), &text);
  EXPECT_EQ(text.right - text.left, client.right);
  EXPECT_EQ(text.bottom - text.top, client.bottom - viewer->ToolBar1.BarHeight());
}

TEST_F(Viewer, PlaceAndSizeAreKeptUnderFV) {
  viewer->Show();
  viewer->SetBounds(30, 40, 640, 420);
  viewer->FormClose();
  const std::string key = settings::WindowPlaceKey("FV");
  EXPECT_EQ(Dword(HKLM, key, "Top"), 40);
  EXPECT_EQ(Dword(HKLM, key, "Left"), 30);
  EXPECT_EQ(Dword(HKLM, key, "Width"), 640);
  EXPECT_EQ(Dword(HKLM, key, "Height"), 420);
  viewer = std::make_unique<TViolations>();
  EXPECT_EQ(viewer->Left(), 30);
  EXPECT_EQ(viewer->Height(), 420);
}

// The printed report, read back from a PostScript printer.
// The spooler finds its printers in the real registry, so printing runs with it in place.
class ViewerPrinting : public Viewer {
 protected:
  void SetUp() override {
    Viewer::SetUp();
    printerAnswer = [this] { return printer.CreateDc(); };
  }
  void Print() {
    WithRealRegistry([this] { viewer->PrintBtnClick(); });
  }
  testing::TestPrinter printer;
};

TEST_F(ViewerPrinting, TheReportHasHeaderEveryLineAndFooter) {
  ASSERT_TRUE(printer.Ready());
  ShowWith(Write("current.ivf", "10:01 blocked www.one.example\r\n10:02 blocked www.two.example\r\n"));
  Print();
  const std::string text = printer.WaitForText();
  SYSTEMTIME now;
  GetLocalTime(&now);
  char date[64] = {};
  GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &now, nullptr, date, sizeof date);
  const std::regex header(std::string("Hearthguard 97 Report - Printed: ") + date + " \\d{1,2}:\\d\\d[ap]m");
  EXPECT_TRUE(std::regex_search(text, header)) << text;
  const std::size_t one = text.find("10:01 blocked www.one.example");
  const std::size_t two = text.find("10:02 blocked www.two.example");
  const std::size_t count = text.find("Lines Printed: 2");
  const std::size_t end = text.find("<End of Report>");
  EXPECT_TRUE(one < two && two < count && count < end && end != std::string::npos) << text;
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(ui::Application::Busy());
}

TEST_F(ViewerPrinting, AnEmptyFilePrintsHeaderAndFooter) {
  ASSERT_TRUE(printer.Ready());
  ShowWith(Write("empty.ivf", ""));
  Print();
  const std::string text = printer.WaitForText();
  EXPECT_NE(text.find("Hearthguard 97 Report - Printed: "), std::string::npos) << text;
  EXPECT_NE(text.find("Lines Printed: 0"), std::string::npos) << text;
  EXPECT_NE(text.find("<End of Report>"), std::string::npos) << text;
}

TEST_F(ViewerPrinting, ALongFileGoesOnOverFurtherPages) {
  ASSERT_TRUE(printer.Ready());
  std::string content;
  for (int i = 1; i <= 150; ++i) content += "entry " + std::to_string(i) + " blocked\r\n";
  ShowWith(Write("long.ivf", content));
  Print();
  const std::string text = printer.WaitForText();
  EXPECT_NE(text.find("entry 1 blocked"), std::string::npos);
  EXPECT_NE(text.find("entry 150 blocked"), std::string::npos)
      << text.substr(text.size() > 400 ? text.size() - 400 : 0);
  EXPECT_NE(text.find("Lines Printed: 150"), std::string::npos);
  EXPECT_GE(std::count(text.begin(), text.end(), '\f'), 1);  // a page break between pages
}

// A printer that gives out after a few lines.
class FailingPrinter : public monitor::ReportSink {
 public:
  FailingPrinter(HDC dc, int linesBeforeFailure) : real_(dc, "failing"), left_(linesBeforeFailure) {}
  void SetBold(bool bold) override { real_.SetBold(bold); }
  void Line(const std::string& text) override {
    if (left_-- == 0) throw std::runtime_error("The printer is out of paper");
    real_.Line(text);
  }
  void Close() override { real_.Close(); }

 private:
  monitor::PrinterReportSink real_;
  int left_;
};

TEST_F(ViewerPrinting, APrinterFailingMidReportIsReportedWithCursorAndPrinterRestored) {
  ASSERT_TRUE(printer.Ready());
  HDC dc = nullptr;
  printerAnswer = [&] { return dc = printer.CreateDc(); };
  viewer->OpenReport = [](HDC printer) { return std::make_unique<FailingPrinter>(printer, 5); };
  ShowWith(Write("current.ivf", "a\r\nb\r\nc\r\nd\r\n"));
  // Through the Print button, as the user prints.
  WithRealRegistry([this] {
    SendMessageA(viewer->Handle(), WM_COMMAND, MAKEWPARAM(viewer->PrintBtn, BN_CLICKED),
                 reinterpret_cast<LPARAM>(viewer->ToolBar1.Handle()));
  });
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "The printer is out of paper.");
  EXPECT_FALSE(ui::Application::Busy());
  EXPECT_EQ(GetObjectType(dc), 0u);  // the printer's device context is gone: the job was ended
  EXPECT_TRUE(viewer->Visible());
}

TEST_F(ViewerPrinting, CancelInThePrintDialogPrintsNothing) {
  printerAnswer = nullptr;
  ShowWith(Write("current.ivf", "a\r\n"));
  bool opened = false;
  viewer->OpenReport = [&](HDC) -> std::unique_ptr<monitor::ReportSink> {
    opened = true;
    return nullptr;
  };
  Print();
  EXPECT_FALSE(opened);
  EXPECT_TRUE(boxes.empty());
}

// The main window's Violations command.
struct CommandCase {
  bool winsock2;
  bool maintenance;
  bool present;
};

class MainWindowViolations : public testing::ConsoleFixture,
                             public ::testing::WithParamInterface<CommandCase> {
 protected:
  void TearDown() override {
    SetMaintenanceMode(false);
    ConsoleFixture::TearDown();
  }
};

TEST_P(MainWindowViolations, ShowsTheCurrentFileOrSaysThereIsNone) {
  const CommandCase& c = GetParam();
  SetWinsock2(c.winsock2);
  SetMaintenanceMode(c.maintenance);
  const std::string path = SysDir() + "\\current.ivf";
  if (c.present) std::ofstream(path) << "line\r\n";
  // The set not in force names another file, which must not be shown.
  SetText(HKLM, kNet98Key, "LA05", c.winsock2 ? path : SysDir() + "\\other.ivf");
  SetText(HKLM, kNetKey, "AltFile", c.winsock2 ? SysDir() + "\\other.ivf" : path);
  ConsoleWindows windows;
  std::string shown;
  onModal = [&](ui::Form&) { shown = windows.violations->Caption(); };
  windows.main->ViolationsBtnClick();
  if (c.maintenance) {
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(modalForms.empty());
    return;
  }
  if (!c.present) {
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "No current violations recorded.");
    EXPECT_EQ(boxes[0].caption, "Hearthguard Message");
    EXPECT_TRUE(modalForms.empty());
    // The menu's entry runs the same command.
    SendMessageA(windows.main->Handle(), WM_COMMAND, MAKEWPARAM(windows.main->ViolationsItem, 0), 0);
    EXPECT_EQ(boxes.size(), 2u);
    return;
  }
  EXPECT_EQ(modalForms, std::vector<std::string>{"TViolations"});
  EXPECT_EQ(shown, path);
  EXPECT_EQ(windows.violations->Owner(), windows.main.get());
}

INSTANTIATE_TEST_SUITE_P(Cases, MainWindowViolations,
                         ::testing::Values(CommandCase{true, false, true}, CommandCase{false, false, true},
                                           CommandCase{true, false, false}, CommandCase{true, true, true}));

}  // namespace
}  // namespace console
