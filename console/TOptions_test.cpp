#include "console/TOptions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "console/ConsoleWindows.h"
#include "console/RunState.h"
#include "console/SettingsStore.h"
#include "console/filters/LineFile.h"
#include "console/filters/RasDialer.h"
#include "console/filters/testing/FaultServer.h"
#include "console/testing/ConsoleFixture.h"

namespace console {
namespace {

using settings::kNet98Key;
using settings::kNetKey;
using settings::kRunKey;
const HKEY HKLM = HKEY_LOCAL_MACHINE;

std::string Env(const char* name) {
  char value[MAX_PATH] = {};
  return GetEnvironmentVariableA(name, value, MAX_PATH) ? value : "";
}

void Click(ui::Control& c) { SendMessageA(c.Handle(), BM_CLICK, 0, 0); }

void Type(ui::Edit& edit, const std::string& text) {
  for (char ch : text) SendMessageA(edit.Handle(), WM_CHAR, static_cast<unsigned char>(ch), 1);
}

// A click on a tab, as the mouse gives it: the tab control asks before it changes page.
void ClickTab(ui::PageControl& pages, int index) {
  RECT r{};
  SendMessageA(pages.Handle(), TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
  const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  SendMessageA(pages.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(pages.Handle(), WM_LBUTTONUP, 0, at);
}

// Options as the main window opens it, with the current directory (where the companions are
// looked for), the filter folder and the dial-up phone book of the test's own.
class OptionsDialog : public testing::ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    static int counter = 0;
    work_ = std::string(temp) + "hgoptions_" + std::to_string(GetCurrentProcessId()) + "_" +
            std::to_string(++counter) + "\\";
    CreateDirectoryA(work_.c_str(), nullptr);
    char cwd[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, cwd);
    savedDir_ = cwd;
    SetCurrentDirectoryA(work_.c_str());
    Phonebook({});
    windows = std::make_unique<ConsoleWindows>();
    SetFilterDir(work_);  // after the main window has set it from the registry
    options = windows->options.get();
    dialer = std::make_unique<dialup::RasDialer>(Env("HG_RAS_DLL"));
    options->Dialup = dialer.get();
  }
  void TearDown() override {
    windows.reset();
    SetCurrentDirectoryA(savedDir_.c_str());
    SetEnvironmentVariableA("HG_RAS_CONFIG", nullptr);
    for (const char* name : {"INITSYS.EXE", "AKEEPER.EXE", "ras.ini", "wfileu.drv"})
      DeleteFileA((work_ + name).c_str());
    RemoveDirectoryA(work_.c_str());
    ConsoleFixture::TearDown();
  }
  void Phonebook(const std::vector<std::string>& entries) {
    std::ofstream config(work_ + "ras.ini");
    for (const std::string& entry : entries) config << "entry=" << entry << "\n";
    SetEnvironmentVariableA("HG_RAS_CONFIG", (work_ + "ras.ini").c_str());
  }
  void Companion(const char* name) { std::ofstream(work_ + name) << "x"; }
  void WriteDefinition(const std::vector<std::string>& lines) {
    std::ofstream(work_ + "wfileu.drv", std::ios::binary) << filters::JoinLines(filters::EncipherLines(lines));
  }
  std::vector<std::string> Definition() {
    std::ifstream in(work_ + "wfileu.drv", std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return filters::DecipherLines(filters::SplitLines(content));
  }
  // The definition file is there unless a test is about its absence.
  void Show() {
    if (GetFileAttributesA((work_ + "wfileu.drv").c_str()) == INVALID_FILE_ATTRIBUTES) WriteDefinition({});
    options->FormShow();
  }
  static std::string Key(bool winsock2) { return winsock2 ? kNet98Key : kNetKey; }

  std::unique_ptr<ConsoleWindows> windows;
  TOptions* options = nullptr;
  std::unique_ptr<dialup::RasDialer> dialer;
  std::string work_;

 private:
  std::string savedDir_;
};

class OnBothEngines : public OptionsDialog, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    OptionsDialog::SetUp();
    SetWinsock2(GetParam());
  }
  std::string EngineKey() const { return Key(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(EngineSets, OnBothEngines, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Winsock2" : "OlderEngine"; });

TEST_P(OnBothEngines, StoredPortsTickServiceBoxesBySubstringAndShowingRewritesThem) {
  SetText(HKLM, EngineKey(), "Optd1", "2100");
  Show();
  EXPECT_TRUE(options->FTPBox.Checked());
  EXPECT_FALSE(options->IRCBox.Checked());
  EXPECT_FALSE(options->NNTPBox.Checked());
  // The box that showing ticked ran its click rule: the list is now the boxes'.
  EXPECT_EQ(Text(HKLM, EngineKey(), "Optd1"), "21");

  // Shown again with the boxes already as stored, nothing is rewritten until a box is clicked.
  SetText(HKLM, EngineKey(), "Optd1", "2100");
  Show();
  EXPECT_EQ(Text(HKLM, EngineKey(), "Optd1"), "2100");
  Click(options->NNTPBox);
  EXPECT_EQ(Text(HKLM, EngineKey(), "Optd1"), "21,119");
}

TEST_P(OnBothEngines, ServiceClickWritesTheEffectivePortsOfItsEngineSet) {
  struct Case {
    std::vector<ui::CheckBox TOptions::*> boxes;  // clicked once each
    const char *optd2, *optd1, *effective;
  };
  const Case cases[] = {
      {{&TOptions::IRCBox, &TOptions::IRCBox}, "", "", ""},
      {{&TOptions::IRCBox, &TOptions::IRCBox}, "8080", "", "8080"},
      {{&TOptions::FTPBox, &TOptions::IRCBox}, "", "5190,21", "5190,21"},
      {{&TOptions::FTPBox, &TOptions::IRCBox}, "8080", "5190,21", "5190,21,8080"},
      {{&TOptions::NNTPBox, &TOptions::ICQBox, &TOptions::IRCBox, &TOptions::FTPBox}, "25", "5190,21,4000,119",
       "5190,21,4000,119,25"},
  };
  const char* effectiveName = GetParam() ? "P03" : "Opt8";
  for (const Case& c : cases) {
    SetText(HKLM, EngineKey(), "Optd1", "");
    SetText(HKLM, EngineKey(), "Optd2", c.optd2);
    Show();
    for (auto box : c.boxes) Click(options->*box);
    EXPECT_EQ(Text(HKLM, EngineKey(), "Optd1"), c.optd1);
    EXPECT_EQ(Text(HKLM, EngineKey(), effectiveName), c.effective) << c.optd1 << " + " << c.optd2;
    for (auto box : c.boxes)
      if ((options->*box).Checked()) Click(options->*box);
  }
  // The other engine's set is left alone; only the Winsock 2 engine is told to reload.
  EXPECT_FALSE(Exists(HKLM, Key(!GetParam()), "Optd1"));
  EXPECT_FALSE(Exists(HKLM, Key(!GetParam()), GetParam() ? "Opt8" : "P03"));
  EXPECT_EQ(Dword(HKLM, kNet98Key, "RL"), GetParam() ? 1 : -1);
}

TEST_P(OnBothEngines, MailAndSearchBoxesShowTheirValuesAndStoreClicks) {
  SetDword(HKLM, kNet98Key, "E14", 0);
  SetDword(HKLM, EngineKey(), GetParam() ? "P01" : "Opt6", 1);
  Show();
  EXPECT_TRUE(options->NoEMailBox.Checked());
  EXPECT_EQ(options->SearchBox.Visible(), GetParam());
  EXPECT_FALSE(options->SearchBox.Checked());
  Click(options->NoEMailBox);
  EXPECT_EQ(Dword(HKLM, EngineKey(), GetParam() ? "P01" : "Opt6"), 0);
  if (!GetParam()) return;
  Click(options->SearchBox);
  EXPECT_EQ(Dword(HKLM, kNet98Key, "E14"), 1);
  EXPECT_EQ(Dword(HKLM, kNet98Key, "RL"), 1);
}

TEST_F(OptionsDialog, WithoutPhoneBookEntriesShowingTicksNoDialupAndStoresIt) {
  Show();
  EXPECT_FALSE(options->ServiceBox.Enabled());
  EXPECT_TRUE(options->NoDialup.Checked());
  EXPECT_EQ(Dword(HKLM, kNetKey, "Opt10"), 1);
  EXPECT_TRUE(options->ServiceBox.Items().empty());
}

TEST_F(OptionsDialog, PhoneBookEntriesShowThePreferredConnection) {
  struct Case {
    const char* pdc;
    int shown;  // -1: nothing chosen
  };
  const Case cases[] = {{"", 0}, {"Work", 1}, {"Gone", -1}};
  Phonebook({"Home ISP", "Work"});
  for (const Case& c : cases) {
    settings::WriteSecret("PDC", c.pdc);
    Show();
    EXPECT_EQ(options->ServiceBox.Items(), (std::vector<std::string>{"Home ISP", "Work"}));
    EXPECT_EQ(options->ServiceBox.ItemIndex(), c.shown) << c.pdc;
    EXPECT_TRUE(options->ServiceBox.Enabled());
  }
  EXPECT_FALSE(Exists(HKLM, kNetKey, "Opt10"));
  // "Use direct connection" turns the choice off, and on again.
  Click(options->NoDialup);
  EXPECT_FALSE(options->ServiceBox.Enabled());
  EXPECT_EQ(Dword(HKLM, kNetKey, "Opt10"), 1);
  Click(options->NoDialup);
  EXPECT_TRUE(options->ServiceBox.Enabled());
  EXPECT_EQ(Dword(HKLM, kNetKey, "Opt10"), 0);
}

TEST_F(OptionsDialog, ClosingStoresTheChosenConnectionAndKeepsItWhenNoneIsShown) {
  settings::WriteSecret("PDC", "Old entry");
  Show();  // no phone book: nothing to show
  options->OKBtnClick();
  EXPECT_EQ(settings::ReadSecret("PDC"), "Old entry");

  Phonebook({"Home ISP", "Work"});
  settings::WriteSecret("PDC", "");
  Show();
  options->ServiceBox.SetItemIndex(1);
  options->OKBtnClick();
  EXPECT_EQ(settings::ReadSecret("PDC"), "Work");
}

struct CompanionCase {
  const char* name;
  testing::Version version;
  bool initsys, akeeper;
  DWORD opt9, opt11;
  bool bootVisible, bootEnabled, bootChecked, keeperEnabled, keeperChecked;
};

class Companions : public OptionsDialog, public ::testing::WithParamInterface<CompanionCase> {};

const CompanionCase kCompanionCases[] = {
    {"Win98Present", testing::Version::Win98, true, true, 1, 1, true, true, true, true, true},
    {"Win98Absent", testing::Version::Win98, false, false, 1, 1, true, false, true, false, false},
    {"Win95PresentOff", testing::Version::Win95, true, true, 0, 0, true, true, false, true, false},
    {"NT4", testing::Version::NT4, true, true, 1, 1, false, true, false, true, true},
};
INSTANTIATE_TEST_SUITE_P(Cases, Companions, ::testing::ValuesIn(kCompanionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(Companions, DecideWhetherTheBootAndUpdateBoxesWork) {
  const CompanionCase& c = GetParam();
  SetVersion(c.version);
  if (c.initsys) Companion("INITSYS.EXE");
  if (c.akeeper) Companion("AKEEPER.EXE");
  SetDword(HKLM, kNetKey, "Opt9", c.opt9);
  SetDword(HKLM, kNetKey, "Opt11", c.opt11);
  Show();
  EXPECT_EQ(options->HginitBox.Visible(), c.bootVisible);
  if (c.bootVisible) {
    EXPECT_EQ(options->HginitBox.Enabled(), c.bootEnabled);
  }
  EXPECT_EQ(options->HginitBox.Checked(), c.bootChecked);
  EXPECT_EQ(options->AutoKeeper.Enabled(), c.keeperEnabled);
  EXPECT_EQ(options->AutoKeeper.Checked(), c.keeperChecked);
  // A box ticked by showing ran its click rule: its run entry is registered.
  EXPECT_EQ(Text(HKLM, kRunKey, "CInit"), c.bootChecked ? "INITSYS.EXE" : "");
  EXPECT_EQ(Text(HKLM, kRunKey, "AKeeper"), c.keeperChecked ? "AKEEPER.EXE" : "");
}

TEST_F(OptionsDialog, BootAndUpdateBoxesWriteAndEmptyTheirRunEntries) {
  SetVersion(testing::Version::Win98);
  Companion("INITSYS.EXE");
  Companion("AKEEPER.EXE");
  Show();
  struct Box {
    ui::CheckBox& box;
    const char *entry, *program, *flag;
  };
  for (const Box& b : {Box{options->HginitBox, "CInit", "INITSYS.EXE", "Opt9"},
                       Box{options->AutoKeeper, "AKeeper", "AKEEPER.EXE", "Opt11"}}) {
    Click(b.box);
    EXPECT_EQ(Text(HKLM, kRunKey, b.entry), b.program);
    EXPECT_EQ(Dword(HKLM, kNetKey, b.flag), 1);
    Click(b.box);
    EXPECT_TRUE(Exists(HKLM, kRunKey, b.entry));  // kept, holding an empty text
    EXPECT_EQ(Text(HKLM, kRunKey, b.entry), "");
    EXPECT_EQ(Dword(HKLM, kNetKey, b.flag), 0);
  }
}

TEST_F(OptionsDialog, MismatchedPasswordsKeepThePageAndAreCleared) {
  settings::WriteSecret("EMP", "secret");
  Show();
  options->PageControl1.SetActivePage(options->SecurityPage);
  EXPECT_EQ(options->Confirm.Text(), "secret");
  Type(options->Password, "x");  // typing clears Confirm
  EXPECT_EQ(options->Confirm.Text(), "");
  ClickTab(options->PageControl1, 0);
  EXPECT_EQ(options->PageControl1.ActivePageIndex(), 2);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Passwords do not match");
  EXPECT_EQ(boxes[0].caption, "Hearthguard Error");
  EXPECT_EQ(options->Password.Text(), "");
  EXPECT_EQ(GetFocus(), options->Password.Handle());
  // Both empty now: they agree, so the page may change.
  ClickTab(options->PageControl1, 0);
  EXPECT_EQ(options->PageControl1.ActivePageIndex(), 0);
  EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(OptionsDialog, ClosingWithMismatchedPasswordsShowsTheSecurityPageAndStaysOpen) {
  settings::WriteSecret("EMP", "secret");
  settings::WriteSecret("EMA", "old@example.com");
  WriteDefinition({});
  std::vector<int> results;
  onModal = [&](ui::Form&) {
    options->EMail.SetText("new@example.com");
    options->PageControl1.SetActivePage(options->SecurityPage);
    Type(options->Password, "2");  // "secret2" with Confirm left empty
    ClickTab(options->PageControl1, 0);
    EXPECT_EQ(options->PageControl1.ActivePageIndex(), 2);
    options->Password.SetText("better");
    options->Confirm.SetText("betterX");
    ClickTab(options->PageControl1, 1);
    EXPECT_EQ(options->PageControl1.ActivePageIndex(), 2);
    options->Password.SetText("better");
    options->Confirm.SetText("betterX");
    options->PageControl1.SetActivePage(options->EMailPage);
    SendMessageA(options->Handle(), WM_CLOSE, 0, 0);  // Alt+F4 goes the way of OK
    results.push_back(options->ModalResult());
    EXPECT_EQ(options->PageControl1.ActivePageIndex(), 2);
    EXPECT_EQ(settings::ReadSecret("EMA"), "old@example.com");  // nothing written yet
    options->Password.SetText("better");
    options->Confirm.SetText("better");
    options->OKBtnClick();
  };
  EXPECT_EQ(options->ShowOnPage(OptionsPage::EMail), IDOK);
  EXPECT_EQ(results, std::vector<int>{0});
  EXPECT_EQ(boxes.size(), 3u);
  EXPECT_EQ(settings::ReadSecret("EMP"), "better");
  EXPECT_EQ(settings::ReadSecret("EMA"), "new@example.com");
}

TEST_F(OptionsDialog, ClosingWritesTheTextsAndAnEmptyPasswordClearsTheMaintenancePassword) {
  SetWinsock2(true);
  settings::WriteSecret("EMP", "secret");
  settings::WriteSecret("EMM", "service");
  settings::WriteSecret("EMS", "mail.example.com");
  Show();
  EXPECT_EQ(options->SMTP.Text(), "mail.example.com");
  EXPECT_FALSE(options->SMTP.Visible());
  options->EMail.SetText("parent@example.com");
  options->OKBtnClick();
  EXPECT_EQ(settings::ReadSecret("EMM"), "service");  // a password stays set: kept
  EXPECT_EQ(settings::ReadSecret("EMA"), "parent@example.com");
  EXPECT_EQ(settings::ReadSecret("EMS"), "mail.example.com");
  EXPECT_EQ(Dword(HKLM, kNet98Key, "RL"), 1);
  EXPECT_TRUE(Exists(HKLM, settings::WindowPlaceKey("OP"), "Top"));

  Show();
  options->Password.SetText("");
  options->Confirm.SetText("");
  options->OKBtnClick();
  EXPECT_EQ(settings::ReadSecret("EMP"), "");
  EXPECT_EQ(settings::ReadSecret("EMM"), "");
}

TEST_F(OptionsDialog, FilterListShowsTheDefinitionAndStoresTicks) {
  WriteDefinition({"1|Vendor|Adult sites|adult.dll|80|http://h/a", "0|Vendor|Gambling|gamble.dll|80|http://h/g",
                   "2|Other|Hate|hate.dll|80|http://h/h"});
  Show();
  ASSERT_EQ(options->URLList.Count(), 3u);
  EXPECT_EQ(options->URLList.RowText(1), "Vendor - Gambling");
  EXPECT_TRUE(options->URLList.Checked(0));
  EXPECT_FALSE(options->URLList.Checked(1));
  EXPECT_TRUE(options->URLList.Checked(2));
  ASSERT_TRUE(options->URLList.Handle());  // the tick goes through the list view, as a click does
  options->URLList.SetChecked(1, true);
  options->URLList.SetChecked(0, false);
  const std::vector<std::string> lines = Definition();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "0|Vendor|Adult sites|adult.dll|80|http://h/a");
  EXPECT_EQ(lines[1], "1|Vendor|Gambling|gamble.dll|80|http://h/g");
  EXPECT_EQ(lines[2], "2|Other|Hate|hate.dll|80|http://h/h");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(OptionsDialog, MissingDefinitionLeavesTheListEmptyWithAMessage) {
  options->FormShow();
  EXPECT_EQ(options->URLList.Count(), 0u);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Cannot find filter definition file.");
}

TEST_F(OptionsDialog, AdvancedButtonsOpenTheirDialogsModally) {
  Show();
  Click(options->SecAdvanced);
  Click(options->HTTPAdvBtn);
  Click(options->AdvancedBtn);
  EXPECT_EQ(modalForms, (std::vector<std::string>{"TAdvSecurity", "THTTPAdvanced", "TAdvancedOptions"}));
}

TEST_F(OptionsDialog, UpdateListDownloadsTheListAndGivesTheControlsBackEvenAfterAnError) {
  WriteDefinition({"1|Vendor|Adult sites|adult.dll|80|http://h/a"});
  Show();
  ASSERT_EQ(options->URLList.Count(), 1u);
  // Nothing listens: the request fails, its error goes to the error box, the dialog works on.
  SetText(HKEY_CURRENT_USER, settings::kUserKey, "HostURL",
          "http://127.0.0.1:" + std::to_string(filters::testing::FaultServer::RefusedPort()) + "/");
  boxAnswer = IDYES;
  Click(options->GetListsBtn);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Are you sure you want update your filter file list now?");
  EXPECT_EQ(boxes[1].flags & MB_ICONSTOP, static_cast<UINT>(MB_ICONSTOP));  // the general error box
  EXPECT_EQ(boxes[1].text, "Connection refused.");
  for (ui::Control* c : std::initializer_list<ui::Control*>{&options->GetListsBtn, &options->PageControl1,
                                                            &options->OKBtn, &options->HelpBtn})
    EXPECT_TRUE(c->Enabled());
  EXPECT_EQ(Definition().size(), 1u);

  filters::testing::FaultServer server;
  SetText(HKEY_CURRENT_USER, settings::kUserKey, "HostURL", server.Url("/"));
  boxes.clear();
  Click(options->GetListsBtn);
  EXPECT_EQ(boxes.size(), 1u);  // only the question
  std::ifstream stored(work_ + "wfileu.drv", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stored), std::istreambuf_iterator<char>()),
            "fault-server-ok");
  EXPECT_EQ(options->URLList.Count(), 1u);  // refilled from the new file
  EXPECT_NE(options->URLList.RowText(0), "Vendor - Adult sites");
  // The description ends the download in the file viewer.
  EXPECT_EQ(modalForms, std::vector<std::string>{"TViolations"});
  EXPECT_EQ(windows->violations->CurrentFile, work_ + "filtdesc.txt");
  EXPECT_TRUE(options->GetListsBtn.Enabled());
  DeleteFileA((work_ + "filtdesc.txt").c_str());
  DeleteFileA("Headers.txt");
}

}  // namespace
}  // namespace console
