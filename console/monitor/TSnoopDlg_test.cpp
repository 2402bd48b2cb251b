// The snooper's windows in-process under Wine, scanning an in-memory disk set in place of the
// real disks (the real ones are scanned by SnoopDisk_test and the end-to-end test).
#include "console/monitor/TSnoopDlg.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>

#include "console/ConsoleWindows.h"
#include "console/SettingsStore.h"
#include "console/monitor/testing/FakeDisk.h"
#include "console/testing/ConsoleFixture.h"

namespace console {
namespace {

using Strings = std::vector<std::string>;
const char kHit[] = "<title>Hit</title> drugs";

// A disk set that presses a button of the window while the scan lists its n-th folder.
class ClickingDisk : public snoop::testing::FakeDisk {
 public:
  bool ListFolder(const std::string& folder, std::vector<snoop::FolderEntry>& entries) override {
    if (++listed_ == clickAt) PostMessageA(button, BM_CLICK, 0, 0);
    return FakeDisk::ListFolder(folder, entries);
  }
  int clickAt = 0;
  HWND button = nullptr;

 private:
  int listed_ = 0;
};

class SnoopWindow : public testing::ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    windows = std::make_unique<ConsoleWindows>();
    dlg = windows->snoop.get();
    auto owned = std::make_unique<ClickingDisk>();
    disk = owned.get();
    dlg->Disk = std::move(owned);
    onModal = [this](ui::Form& form) {
      if (&form == windows->results.get()) resultsText = windows->results->Memo1.Text();
    };
  }
  void TearDown() override {
    windows.reset();
    ConsoleFixture::TearDown();
  }
  Strings Captions() {
    Strings captions;
    for (const auto& row : dlg->ListedRows()) captions.push_back(row.caption);
    return captions;
  }
  void Scan(int kind = 0) {
    dlg->ComboBox1.SetItemIndex(kind);
    dlg->BitBtn1Click();
  }

  std::unique_ptr<ConsoleWindows> windows;
  TSnoopDlg* dlg = nullptr;
  ClickingDisk* disk = nullptr;
  std::string resultsText;
};

TEST_F(SnoopWindow, ScanOfPagesListsThemAndGradesTheCount) {
  disk->AddFile("C:\\cache\\a.htm", "<title>A page</title> Sex and drugs", {2026, 1, 2, 13, 15});
  disk->AddFile("C:\\cache\\b.htm", "nothing to see");
  disk->AddFile("D:\\c.html", "NUDE");
  dlg->Show();
  EXPECT_EQ(dlg->Caption(), "Hearthguard System Snooper");
  EXPECT_EQ(dlg->ComboBox1.Items(), (Strings{"Web pages", "GIF Files", "JPG Files"}));
  Scan();

  EXPECT_EQ(Captions(), (Strings{"A page", "No title"}));
  EXPECT_EQ(dlg->StatusText(), "Found 2 suspect files.");
  EXPECT_EQ(modalForms, Strings{"TResultsDlg"});
  EXPECT_EQ(windows->results->Caption(), "Scan Results");
  EXPECT_EQ(resultsText.rfind("Your scan returned 2 suspect files.\r\n \r\nThis is an average number", 0),
            0u);
  // The list shows the title and the date.
  char date[64] = {};
  LVITEMA item = {};
  item.iSubItem = 1;
  item.pszText = date;
  item.cchTextMax = sizeof date;
  SendMessageA(dlg->ListView1.Handle(), LVM_GETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&item));
  EXPECT_STREQ(date, "Fri - Jan 2, 2026 01:15 pm");
  // Idle again: Scan, Exit, Help and the box usable, Stop not.
  EXPECT_TRUE(dlg->BitBtn1.Enabled() && dlg->BitBtn3.Enabled() && dlg->BitBtn4.Enabled() &&
              dlg->ComboBox1.Enabled());
  EXPECT_FALSE(dlg->BitBtn2.Enabled());

  // Showing again resets the kind but keeps the rows; the place is kept under "FS".
  dlg->ComboBox1.SetItemIndex(2);
  dlg->BitBtn3Click();
  EXPECT_FALSE(dlg->Visible());
  EXPECT_NE(Dword(HKEY_LOCAL_MACHINE, settings::WindowPlaceKey("FS"), "Width"), -1);
  dlg->Show();
  EXPECT_EQ(dlg->ComboBox1.ItemIndex(), 0);
  EXPECT_EQ(dlg->Rows().size(), 2u);
}

TEST_F(SnoopWindow, PicturesNeedNoResultsAndHaveNoSource) {
  disk->AddFile("C:\\Temp\\x.gif", "GIF89a");
  disk->AddFile("C:\\Photos\\y.gif", "GIF89a");
  dlg->Show();
  Scan(1);
  EXPECT_EQ(Captions(), Strings{"x.gif"});
  EXPECT_TRUE(modalForms.empty());

  HMENU menu = dlg->PopmenuPopup();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(GetMenuItemCount(menu), 3);  // View file, separator, Properties
  EXPECT_EQ(GetMenuState(menu, dlg->ViewSourceItem, MF_BYCOMMAND), static_cast<UINT>(-1));
  DestroyMenu(menu);

  dlg->SelectRow(0);
  dlg->Properties1Click();
  EXPECT_TRUE(windows->prop->Visible());
  EXPECT_EQ(windows->prop->TitleMemo.Text(), "Graphics File");
  EXPECT_EQ(windows->prop->WordsMemo.Text(), "N/A");
}

TEST_F(SnoopWindow, PropertiesOfAPage) {
  disk->AddFile("C:\\cache\\a.htm", "<title>   </title> some sex here, drugs and a shotgun",
                {2026, 1, 2, 11, 40});
  dlg->Show();
  Scan();
  EXPECT_EQ(Captions(), Strings{"No title"});
  HMENU menu = dlg->PopmenuPopup();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(GetMenuItemCount(menu), 4);
  DestroyMenu(menu);

  dlg->Properties1Click();  // nothing selected: nothing happens
  EXPECT_FALSE(windows->prop->Visible());
  dlg->SelectRow(0);
  dlg->Properties1Click();
  const TPropDlg& prop = *windows->prop;
  EXPECT_EQ(prop.Caption(), "Properties");
  EXPECT_EQ(prop.FileDate.Text(), "Fri - Jan 2, 2026 11:40 am");
  EXPECT_EQ(prop.TitleMemo.Text(), "");  // all blank: empty here, "No title" in the list
  EXPECT_EQ(prop.WordsMemo.Text(), " sex  drugs shotgun ");
  EXPECT_TRUE(GetWindowLongA(prop.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
}

TEST_F(SnoopWindow, SortByEitherColumnWithOneDirectionFlag) {
  disk->AddFile("C:\\a\\1.htm", "<title>beta</title> drugs", {2026, 1, 2, 11, 40});
  disk->AddFile("C:\\a\\2.htm", "<title>Alpha</title> drugs", {2026, 1, 2, 13, 15});
  disk->AddFile("C:\\a\\3.htm", "<title>gamma</title> drugs", {2025, 12, 31, 9, 0});
  dlg->Show();
  Scan();
  dlg->ListView1ColumnClick(1);  // ascending by date text: 01:15 pm before 11:40 am
  EXPECT_EQ(Captions(), (Strings{"gamma", "Alpha", "beta"}));
  dlg->ListView1ColumnClick(1);  // descending
  EXPECT_EQ(Captions(), (Strings{"beta", "Alpha", "gamma"}));
  dlg->ListView1ColumnClick(0);  // the flag alternates across columns: ascending by title
  EXPECT_EQ(Captions(), (Strings{"Alpha", "beta", "gamma"}));
  dlg->ListView1ColumnClick(0);
  EXPECT_EQ(Captions(), (Strings{"gamma", "beta", "Alpha"}));
  // A real click on the header goes the same way.
  dlg->Hide();
  dlg->Show();  // showing resets the direction: the next click sorts ascending
  NMLISTVIEW click = {};
  click.hdr.hwndFrom = dlg->ListView1.Handle();
  click.hdr.idFrom = GetDlgCtrlID(dlg->ListView1.Handle());
  click.hdr.code = LVN_COLUMNCLICK;
  click.iSubItem = 1;
  SendMessageA(dlg->Handle(), WM_NOTIFY, click.hdr.idFrom, reinterpret_cast<LPARAM>(&click));
  EXPECT_EQ(Captions(), (Strings{"gamma", "Alpha", "beta"}));
}

TEST_F(SnoopWindow, StopButtonEndsTheScanAtTheNextFolder) {
  disk->AddFile("C:\\a\\1.htm", kHit);
  disk->AddFile("C:\\b\\2.htm", kHit);
  disk->AddFile("D:\\3.htm", kHit);
  dlg->Show();
  disk->button = dlg->BitBtn2.Handle();
  disk->clickAt = 3;  // while C:\b is listed, after C:\a's page: C:\b is left at once
  Scan();
  EXPECT_EQ(Captions(), Strings{"Hit"});
  EXPECT_EQ(dlg->StatusText(), "Found 1 suspect files.");
  EXPECT_FALSE(dlg->Scanning());
  EXPECT_FALSE(dlg->BitBtn2.Enabled());
}

TEST_F(SnoopWindow, FullListEndsTheScanWithTheCapacityMessage) {
  for (int i = 0; i < 4; ++i) disk->AddFile("C:\\a\\" + std::to_string(i) + ".htm", kHit);
  dlg->ListCapacity = 3;
  dlg->Show();
  Scan();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Number of files exceeds list box capacity.");
  EXPECT_EQ(boxes[0].caption, "Hearthguard Message");
  EXPECT_TRUE(modalForms.empty());  // no results
  EXPECT_NE(dlg->StatusText().rfind("Found", 0), 0u);
  EXPECT_TRUE(dlg->BitBtn1.Enabled());
}

TEST_F(SnoopWindow, HelpAsksFirstAndResizeKeepsTheColumnShares) {
  boxAnswer = IDCANCEL;
  dlg->BitBtn4Click();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Make sure you are on-line then click on OK.");
  EXPECT_TRUE(boxes[0].flags & MB_OKCANCEL);

  dlg->Show();
  dlg->SetBounds(dlg->Left(), dlg->Top(), 800, 500);
  RECT list;
  GetClientRect(dlg->ListView1.Handle(), &list);
  const HWND view = dlg->ListView1.Handle();
  EXPECT_EQ(SendMessageA(view, LVM_GETCOLUMNWIDTH, 0, 0), list.right * 66 / 100 + 3);
  EXPECT_EQ(SendMessageA(view, LVM_GETCOLUMNWIDTH, 1, 0), list.right * 33 / 100);
  // Never smaller than 580 x 350.
  dlg->SetBounds(dlg->Left(), dlg->Top(), 200, 100);
  RECT window;
  GetWindowRect(dlg->Handle(), &window);
  EXPECT_GE(window.right - window.left, 580);
  EXPECT_GE(window.bottom - window.top, 350);
}

}  // namespace
}  // namespace console
