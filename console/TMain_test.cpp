#include "console/TMain.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>

#include "console/ConsoleWindows.h"
#include "console/RunState.h"
#include "console/SettingsStore.h"
#include "console/testing/ConsoleFixture.h"

namespace console {
namespace {

using settings::kNet98Key;
using settings::kNetKey;
using settings::kUserKey;
const HKEY HKLM = HKEY_LOCAL_MACHINE;

constexpr char kStubV400[] = "wsock_v400.exe";
constexpr char kStubV410[] = "wsock_v410.exe";

class MainWindow : public testing::ConsoleFixture {
 protected:
  void TearDown() override {
    windows.reset();
    SetMaintenanceMode(false);
    ConsoleFixture::TearDown();
  }
  // Creates the windows of a run, as start-up does.
  void Create() {
    windows.reset();
    windows = std::make_unique<ConsoleWindows>();
    main = windows->main.get();
    stat = windows->stat.get();
  }
  // Creates the windows and shows the main window, with Winsock taken as loaded.
  TMain& Open() {
    Create();
    main->LoadWinsock = [] { return true; };
    main->FormShow();
    return *main;
  }
  static void ClickWithMouse(ui::Control& c) { SendMessageA(c.Handle(), BM_CLICK, 0, 0); }
  static void PressSpace(ui::Control& c) {
    SendMessageA(c.Handle(), WM_KEYDOWN, VK_SPACE, 0);
    SendMessageA(c.Handle(), WM_KEYUP, VK_SPACE, 0xC0000001);
  }
  std::unique_ptr<ConsoleWindows> windows;
  TMain* main = nullptr;
  TStatDialog* stat = nullptr;
};

struct SwitchCase {
  bool winsock2;
  std::vector<std::pair<const char*, DWORD>> values;  // in Net98 with Winsock 2, else in Net
  bool block, record, visited, recordEnabled;
};
const SwitchCase kSwitchCases[] = {
    {true, {}, true, true, true, true},
    {true, {{"E01", 0}, {"LA18", 0}, {"LA04", 0}}, false, false, false, false},
    {true, {{"E01", 7}, {"LA18", 2}, {"LA04", 1}}, true, false, true, true},
    {false, {}, true, true, true, true},  // "Opt1" missing reads 3, "OptLogAll" follows it
    {false, {{"Opt1", 2}}, true, false, false, true},
    {false, {{"Opt1", 1}, {"OptLogAll", 3}}, false, true, true, true},
    {false, {{"Opt1", 0}}, false, false, false, true},
};

class MainWindowSwitches : public MainWindow, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(MainWindowSwitches, ShowTheEngineSetInForce) {
  const SwitchCase& c = GetParam();
  SetWinsock2(c.winsock2);
  // The other set holds the opposite, and must not be read.
  for (const char* name : {"E01", "LA18", "LA04", "Opt1", "OptLogAll"})
    SetDword(HKLM, c.winsock2 ? kNetKey : kNet98Key, name, c.winsock2 ? 0 : 3);
  for (const auto& [name, value] : c.values) SetDword(HKLM, c.winsock2 ? kNet98Key : kNetKey, name, value);
  TMain& m = Open();
  SCOPED_TRACE(::testing::Message() << "winsock2=" << c.winsock2 << " values=" << c.values.size());
  EXPECT_EQ(m.BlockBox.Checked(), c.block);
  EXPECT_EQ(m.RecordBox.Checked(), c.record);
  EXPECT_EQ(m.VisitedBox.Checked(), c.visited);
  EXPECT_EQ(m.RecordBox.Enabled(), c.recordEnabled);
  EXPECT_EQ(m.Label2.Enabled(), c.recordEnabled);
}

INSTANTIATE_TEST_SUITE_P(Cases, MainWindowSwitches, ::testing::ValuesIn(kSwitchCases));

TEST_F(MainWindow, StartUpMakesEveryFormButOnlyTheMainWindowsWindow) {
  Create();
  const std::vector<ui::Form*> forms = windows->All();
  ASSERT_EQ(forms.size(), 15u);
  EXPECT_EQ(forms.front(), main);
  EXPECT_TRUE(main->HandleAllocated());
  for (std::size_t i = 1; i < forms.size(); ++i)
    EXPECT_FALSE(forms[i]->HandleAllocated()) << forms[i]->ClassName();
  // A form's window comes with its first showing.
  main->AboutClick();
  EXPECT_TRUE(windows->about->HandleAllocated());
}

TEST_F(MainWindow, BoxesStoreMouseAndKeyboardChangesInTheSetInForce) {
  SetWinsock2(true);
  TMain& m = Open();  // all three boxes on by default
  PressSpace(m.BlockBox);
  EXPECT_FALSE(m.BlockBox.Checked());
  EXPECT_EQ(Dword(HKLM, kNet98Key, "E01"), 0);
  EXPECT_EQ(Dword(HKLM, kNet98Key, "E02"), 0);
  EXPECT_EQ(Dword(HKLM, kNet98Key, "LA18"), 1);
  EXPECT_EQ(Dword(HKLM, kNet98Key, "LA02"), 2);
  EXPECT_FALSE(m.RecordBox.Enabled());
  SetDword(HKLM, kNet98Key, "RL", 0);
  ClickWithMouse(m.VisitedBox);
  EXPECT_EQ(Dword(HKLM, kNet98Key, "LA02"), 1);  // 2 x visited + record
  EXPECT_EQ(Dword(HKLM, kNet98Key, "LA04"), 0);
  EXPECT_EQ(Dword(HKLM, kNet98Key, "RL"), 1);

  // Winsock 2 gone: the next change goes to the Net key, without a restart.
  SetWinsock2(false);
  ClickWithMouse(m.BlockBox);  // block on again, record still on
  EXPECT_EQ(Dword(HKLM, kNetKey, "Opt1"), 3);
  EXPECT_EQ(Dword(HKLM, kNetKey, "Opt2"), 3);
  EXPECT_EQ(Dword(HKLM, kNetKey, "Opt3"), 3);
  PressSpace(m.RecordBox);
  EXPECT_EQ(Dword(HKLM, kNetKey, "Opt1"), 2);
  PressSpace(m.VisitedBox);
  EXPECT_EQ(Dword(HKLM, kNetKey, "OptLogAll"), 3);
  EXPECT_EQ(Dword(HKLM, kNet98Key, "E01"), 0);  // untouched since
  // A click on a label works its box.
  SendMessageA(m.Handle(), WM_COMMAND, MAKEWPARAM(m.Label3.Id(), STN_CLICKED),
               reinterpret_cast<LPARAM>(m.Label3.Handle()));
  EXPECT_FALSE(m.VisitedBox.Checked());
  EXPECT_EQ(Dword(HKLM, kNetKey, "OptLogAll"), 0);
}

enum Setup { Lsp, NoLsp, OldEngine, NoEngine, NtNoWinsock2 };
struct ActiveCase {
  Setup setup;
  const char* caption;
  bool down, enabled;
  const char* clickedCaption;
  bool clickedDown;
  const char* value;  // written by the click, in the set in force
  long long stored;   // before the click: 1
};
const ActiveCase kActiveCases[] = {
    {Lsp, "Active", false, true, "In&active", true, "E00", 0},
    {NoLsp, "Inactive", true, false, nullptr, true, "E00", 1},
    {OldEngine, "Active", false, true, "In&active", true, "OptStat", 0},
    {NoEngine, "Inactive", true, true, "In&active", true, "OptStat", 1},
    {NtNoWinsock2, "Active", false, true, "In&active", true, "OptStat", 0},
};

class MainWindowActiveButton : public MainWindow, public ::testing::WithParamInterface<ActiveCase> {};

TEST_P(MainWindowActiveButton, InEachEngineCase) {
  const ActiveCase& c = GetParam();
  SCOPED_TRACE(c.setup);
  const bool winsock2 = c.setup == Lsp || c.setup == NoLsp;
  SetWinsock2(winsock2);
  SetVersion(c.setup == NtNoWinsock2 || winsock2 ? testing::Version::NT4 : testing::Version::Win95);
  if (c.setup == Lsp) RegisterProvider();
  if (c.setup == NoLsp) AddSystemFile("lspcs.dll");  // the file alone is not enough
  if (c.setup == OldEngine) AddWsock32(kStubV400, true);
  SetDword(HKLM, winsock2 ? kNet98Key : kNetKey, c.value, 1);
  TMain& m = Open();
  EXPECT_EQ(m.ActiveBtn.Text(), c.caption);
  EXPECT_EQ(m.ActiveBtn.Down(), c.down);
  EXPECT_EQ(m.ActiveBtn.Enabled(), c.enabled);
  EXPECT_EQ(Dword(HKLM, winsock2 ? kNet98Key : kNetKey, c.value), 1);
  if (!c.clickedCaption) return;
  SendMessageA(m.ActiveBtn.Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(m.ActiveBtn.Text(), c.clickedCaption);
  EXPECT_EQ(m.ActiveBtn.Down(), c.clickedDown);
  EXPECT_EQ(Dword(HKLM, winsock2 ? kNet98Key : kNetKey, c.value), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Cases, MainWindowActiveButton, ::testing::ValuesIn(kActiveCases));

TEST_F(MainWindow, ActiveButtonTogglesBackAndTellsOnceHowToDeactivate) {
  SetWinsock2(true);
  RegisterProvider();
  SetDword(HKLM, kNet98Key, "E00", 1);
  TMain& m = Open();
  onModal = [](ui::Form& form) { static_cast<TStatDialog&>(form).NoShow.SetChecked(true); };
  SendMessageA(m.ActiveBtn.Handle(), BM_CLICK, 0, 0);
  ASSERT_EQ(modalForms, std::vector<std::string>{"TStatDialog"});
  EXPECT_NE(stat->Msg.Text().find("exit your browser and restart it"), std::string::npos);
  EXPECT_EQ(Dword(HKLM, kNetKey, "ActiveMsg"), 0);
  SendMessageA(m.ActiveBtn.Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(m.ActiveBtn.Text(), "&Active");
  EXPECT_FALSE(m.ActiveBtn.Down());
  EXPECT_EQ(Dword(HKLM, kNet98Key, "E00"), 1);
  SendMessageA(m.ActiveBtn.Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(Dword(HKLM, kNet98Key, "E00"), 0);
  EXPECT_EQ(modalForms.size(), 1u);  // not shown again
}

TEST_F(MainWindow, ShowOnceTickCarriesOverToTheNextMessage) {
  Open();
  onModal = [](ui::Form& form) { static_cast<TStatDialog&>(form).NoShow.SetChecked(true); };
  ShowOnceMessage(*stat, "UpdateMsg", "first");
  onModal = nullptr;  // the user presses OK again without unticking
  ShowOnceMessage(*stat, "CustomMsg", "second");
  EXPECT_EQ(modalForms.size(), 2u);
  EXPECT_EQ(Dword(HKLM, kNetKey, "UpdateMsg"), 0);
  EXPECT_EQ(Dword(HKLM, kNetKey, "CustomMsg"), 0);
  ShowOnceMessage(*stat, "CustomMsg", "third");
  EXPECT_EQ(modalForms.size(), 2u);
}

struct PauseCase {
  bool winsock2;
  testing::Version version;
  const char* state;   // the active value read and restored
  const char* paused;  // the value that reads 0 while Winsock loads
};
const PauseCase kPauseCases[] = {
    {true, testing::Version::Win98, "E00", "E00"},
    {true, testing::Version::Win95, "E00", "OptStat"},  // Windows 95 with Winsock 2
    {false, testing::Version::Win95, "OptStat", "OptStat"},
};

class MainWindowFilterPause : public MainWindow, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(MainWindowFilterPause, WhileWinsockLoads) {
  const PauseCase& c = GetParam();
  SCOPED_TRACE(c.paused);
  SetWinsock2(c.winsock2);
  SetVersion(c.version);
  const std::string stateKey = c.winsock2 ? kNet98Key : kNetKey;
  SetDword(HKLM, stateKey, c.state, 1);
  SetDword(HKLM, kNetKey, "OptStat", 1);
  Create();
  long long duringState = -1, duringPaused = -1;
  main->LoadWinsock = [&] {
    duringState = Dword(HKLM, stateKey, c.state);
    duringPaused = Dword(HKLM, std::string(c.paused) == "E00" ? kNet98Key : kNetKey, c.paused);
    return true;
  };
  main->FormShow();
  EXPECT_EQ(duringPaused, 0);
  if (std::string(c.paused) != c.state) {
    EXPECT_EQ(duringState, 1);
  }
  EXPECT_EQ(Dword(HKLM, stateKey, c.state), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, MainWindowFilterPause, ::testing::ValuesIn(kPauseCases));

TEST_F(MainWindow, WinsockFailureEndsTheWindowButRestoresTheState) {
  SetWinsock2(false);
  SetDword(HKLM, kNetKey, "OptStat", 1);
  Create();
  main->LoadWinsock = [] { return false; };
  main->FormShow();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            "Error loading Winsock. Hearthguard 99 requires that you use Windows 95 Dial-up Networking.");
  EXPECT_EQ(boxes[0].caption, "Hearthguard Error");
  EXPECT_EQ(boxes[0].flags, static_cast<UINT>(MB_OK | MB_ICONERROR | MB_TASKMODAL));
  EXPECT_FALSE(IsWindow(main->Handle()));
  EXPECT_EQ(Dword(HKLM, kNetKey, "OptStat"), 1);
}

// One row of each table proves the wiring; the tables themselves live in TMain.cpp.
TEST_F(MainWindow, ControlsCarryTheirCaptionsTagsAndTooltips) {
  TMain& m = Open();
  const struct {
    ui::Control& control;
    const char* caption;
    int tag;
    const char* tooltip;
  } rows[] = {
      {m.UpdateBtn, "&Update", 1, "Update filter file"},
      {m.Label1, "Block access to selected Internet material", 0, ""},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(row.control.Text(), row.caption);
    EXPECT_EQ(row.control.Tag, row.tag) << row.caption;
    EXPECT_EQ(m.Hints.TextOf(row.control), row.tooltip) << row.caption;
  }
  EXPECT_EQ(m.ActiveBtn.Tag, 1);
  EXPECT_EQ(m.Hints.TextOf(m.ActiveBtn), "Toggle active status");
  EXPECT_EQ(m.BlockBox.Tag, 2);
  EXPECT_EQ(m.RecordBox.Tag, 1);
  EXPECT_EQ(m.VisitedBox.Tag, 0);
}

TEST_F(MainWindow, HintsAndTheirFallBackToTheLastUpdate) {
  TMain& m = Open();
  EXPECT_EQ(m.Msg.Text(), "Last filter update: Never");
  const std::pair<ui::Control*, const char*> hints[] = {
      {&m.UpdateBtn, "Connect to server and update your filter files."},
      {&m.RecordBox, "Record all blocked accesses to violations file."},
      {&m.Label3, "Record all web sites visited to violations file."},
  };
  for (const auto& [control, text] : hints) {
    // Each hint starts the seven-second count afresh, whatever the timer was set to.
    m.Timer1.SetInterval(1000);
    SendMessageA(control->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(m.Msg.Text(), text);
    EXPECT_EQ(m.Timer1.Interval(), 7000u) << text;
  }
  // The tick after a hint: the last update, which was unknown.
  SendMessageA(m.Handle(), WM_TIMER, m.Timer1.Id(), 0);
  EXPECT_EQ(m.Msg.Text(), "Last filter update: ");
}

TEST_F(MainWindow, LastUpdateShownInTheUsersFormat) {
  SetText(HKLM, kNetKey, "Last", settings::NowAsStoredDateTime());
  TMain& m = Open();
  EXPECT_FALSE(m.LastUpdateText.empty());
  EXPECT_EQ(m.Msg.Text(), "Last filter update: " + m.LastUpdateText);
  m.ShowHint("x");
  m.Timer1Timer();
  EXPECT_EQ(m.Msg.Text(), "Last filter update: " + m.LastUpdateText);
  SetText(HKLM, kNetKey, "Last", "yesterday");
  windows.reset();
  EXPECT_EQ(Open().Msg.Text(), "Last filter update: Never");
}

TEST_F(MainWindow, MaintenanceModeAndBusyControls) {
  SetWinsock2(true);
  RegisterProvider();
  SetMaintenanceMode(true);
  TMain& m = Open();  // inactive: the Active button is down
  for (ui::Control* off :
       std::initializer_list<ui::Control*>{&m.ViolationsBtn, &m.ActiveBtn, &m.SetupBtn, &m.SettingsBtn,
                                           &m.CustomBtn, &m.BlockBox, &m.RecordBox, &m.VisitedBox})
    EXPECT_FALSE(off->Enabled()) << off->Text();
  for (ui::Control* on : {&m.UpdateBtn, &m.NewsBtn, &m.HelpBtn, &m.ExitBtn})
    EXPECT_TRUE(on->Enabled()) << on->Text();
  for (int item : {m.CustomItem, m.UninstallItem, m.ViolationsItem, m.EMailItem, m.ConnectionItem,
                   m.SecurityItem, m.FilterFilesItem, m.BlockingItem, m.SupportItem})
    EXPECT_FALSE(m.MainMenu1.ItemEnabled(item)) << item;
  for (int item : {m.UpdateItem, m.ExitItem, m.TopicsItem, m.SearchItem, m.AboutItem})
    EXPECT_TRUE(m.MainMenu1.ItemEnabled(item)) << item;
  EXPECT_FALSE(m.MainMenu1.PopupEnabled(TMain::kToolsMenu));

  m.DisableControls();
  EXPECT_TRUE(m.ActiveBtn.Down());
  EXPECT_FALSE(m.UpdateBtn.Enabled());
  m.EnableControls();
  EXPECT_TRUE(m.UpdateBtn.Enabled());
  EXPECT_FALSE(m.ActiveBtn.Enabled());  // maintenance mode applied again
  EXPECT_FALSE(m.CustomBtn.Enabled());

  // Outside maintenance mode a down Active button stays usable while busy.
  SetMaintenanceMode(false);
  m.EnableControls();
  m.DisableControls();
  EXPECT_TRUE(m.ActiveBtn.Enabled());
  for (ui::Control* off : {&m.UpdateBtn, &m.ViolationsBtn, &m.SetupBtn, &m.NewsBtn, &m.HelpBtn, &m.ExitBtn,
                           &m.SettingsBtn, &m.CustomBtn})
    EXPECT_FALSE(off->Enabled()) << off->Text();
  m.EnableControls();
  EXPECT_TRUE(m.CustomBtn.Enabled());
}

TEST_F(MainWindow, BusyControlsKeepActiveOffWithoutTheProvider) {
  SetWinsock2(true);  // no "tcprov": the Active button is locked down
  SetDword(HKLM, kNet98Key, "E00", 0);
  TMain& m = Open();
  ASSERT_FALSE(m.ActiveBtn.Enabled());
  m.DisableControls();
  m.EnableControls();
  EXPECT_FALSE(m.ActiveBtn.Enabled());
  EXPECT_TRUE(m.ActiveBtn.Down());
  EXPECT_TRUE(m.CustomBtn.Enabled());
  EXPECT_EQ(Dword(HKLM, kNet98Key, "E00"), 0);
}

TEST_F(MainWindow, PlaceIsRestoredOrCentredAndSavedOnClose) {
  const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  const struct {
    int top, left;
    bool centred;
  } cases[] = {{0, 0, true}, {0, 50, true}, {120, 0, true}, {120, 80, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.top << "," << c.left);
    SetDword(HKLM, settings::WindowPlaceKey("FM"), "Top", static_cast<DWORD>(c.top));
    SetDword(HKLM, settings::WindowPlaceKey("FM"), "Left", static_cast<DWORD>(c.left));
    Create();
    if (c.centred) {
      EXPECT_EQ(main->Left(), (screenW - main->Width()) / 2);
      EXPECT_EQ(main->Top(), (screenH - main->Height()) / 2);
    } else {
      EXPECT_EQ(main->Top(), 120);
      EXPECT_EQ(main->Left(), 80);
    }
  }
  SetWinsock2(true);
  main->SetBounds(33, 44, main->Width(), main->Height());
  main->FormClose();
  EXPECT_EQ(Dword(HKLM, settings::WindowPlaceKey("FM"), "Top"), 44);
  EXPECT_EQ(Dword(HKLM, settings::WindowPlaceKey("FM"), "Left"), 33);
  EXPECT_EQ(Dword(HKLM, settings::WindowPlaceKey("FM"), "Width"), main->Width());
  EXPECT_EQ(Dword(HKLM, settings::WindowPlaceKey("FM"), "Height"), main->Height());
  EXPECT_FALSE(Text(HKEY_CURRENT_USER, kUserKey, "Last Use").empty());
  EXPECT_EQ(Dword(HKLM, kNet98Key, "RL"), 1);
  // After an uninstall the place is left alone.
  main->Uninstalled = true;
  main->SetBounds(70, 90, main->Width(), main->Height());
  main->FormClose();
  EXPECT_EQ(Dword(HKLM, settings::WindowPlaceKey("FM"), "Left"), 33);
}

constexpr char incompatible[] =
    "Hearthguard has determined that an incompatable version of\n\rWSOCK32.DLL (Winsock 2)";
constexpr char different[] = "Hearthguard has determined that a different version of \n\rWSOCK32.DLL";
struct Wsock32Case {
  bool winsock2;
  const char* stub;  // none: no WSOCK32.DLL
  bool mark;
  const char* expected;  // none: no warning
};
const Wsock32Case kWsock32Cases[] = {
    {false, kStubV410, false, incompatible}, {false, kStubV410, true, incompatible},
    {false, kStubV400, false, different},    {false, kStubV400, true, nullptr},
    {false, nullptr, false, nullptr},        {true, kStubV410, false, nullptr},
};

class MainWindowWsock32 : public MainWindow, public ::testing::WithParamInterface<Wsock32Case> {};

TEST_P(MainWindowWsock32, Warnings) {
  const Wsock32Case& c = GetParam();
  SCOPED_TRACE(::testing::Message() << (c.stub ? c.stub : "none") << " mark=" << c.mark
                                    << " ws2=" << c.winsock2);
  SetVersion(testing::Version::Win95);
  SetWinsock2(c.winsock2);
  if (c.stub) AddWsock32(c.stub, c.mark);
  Open();
  if (!c.expected) {
    EXPECT_TRUE(boxes.empty());
    return;
  }
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text.rfind(c.expected, 0), 0u) << boxes[0].text;
  EXPECT_EQ(boxes[0].caption, "Hearthguard Error");
}

INSTANTIATE_TEST_SUITE_P(Cases, MainWindowWsock32, ::testing::ValuesIn(kWsock32Cases));

TEST_F(MainWindow, CreationAndShowingWriteTheFirstStartAndTheMailAddress) {
  SetWinsock2(true);
  SetText(HKLM, kNet98Key, "PHRXXPATH", "C:\\filters\\");
  SetText(HKEY_CURRENT_USER, kUserKey, "UserMail", "parent@example.com");
  TMain& m = Open();
  EXPECT_EQ(m.Caption(), "Hearthguard 99 - Windows NT");
  const std::string firstStart = Text(HKLM, kNet98Key, "OptID");
  EXPECT_TRUE(settings::ParseStoredDateTime(firstStart).has_value()) << firstStart;
  EXPECT_EQ(FilterDir(), "C:\\filters\\");
  EXPECT_EQ(settings::ReadSecret("EMA"), "parent@example.com");
  EXPECT_EQ(Dword(HKLM, kNet98Key, "RL"), 1);
  // A second start keeps both.
  SetText(HKEY_CURRENT_USER, kUserKey, "UserMail", "other@example.com");
  SetText(HKLM, kNet98Key, "PHRXXPATH", "");
  windows.reset();
  Open();
  EXPECT_EQ(Text(HKLM, kNet98Key, "OptID"), firstStart);
  EXPECT_EQ(settings::ReadSecret("EMA"), "parent@example.com");
  EXPECT_EQ(FilterDir(), SysDir() + "\\");
}

TEST_F(MainWindow, AnErrorInAHandlerIsShownAndTheWindowCarriesOn) {
  SetWinsock2(true);
  SetText(HKLM, kNet98Key, "E01", "yes");  // a text where a number belongs
  Create();
  main->LoadWinsock = [] { return true; };
  main->Show();
  Pump();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Invalid data type for 'E01'.");
  EXPECT_EQ(boxes[0].flags & MB_ICONSTOP, static_cast<UINT>(MB_ICONSTOP));
  EXPECT_EQ(Text(HKLM, kNet98Key, "E01"), "yes");  // nothing changed
  // The window still works.
  SendMessageA(main->UpdateBtn.Handle(), WM_MOUSEMOVE, 0, 0);
  EXPECT_EQ(main->Msg.Text(), "Connect to server and update your filter files.");
}

}  // namespace
}  // namespace console

namespace console {
namespace {

class MainWindowExit : public MainWindow {
 protected:
  void HoldCtrl(bool held) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = held ? 0x80 : 0;
    SetKeyboardState(keys);
  }
  void TearDown() override {
    HoldCtrl(false);
    MainWindow::TearDown();
  }
};

TEST_F(MainWindowExit, CtrlExitReportsMissingFilesAndReloadsTheEngine) {
  TMain& m = Open();
  HoldCtrl(true);
  m.ExitBtnClick();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].text, "Loader Not Found. Please reinstall.");
  EXPECT_EQ(boxes[1].text, "LSP Not Found. Please reinstall.");
  EXPECT_EQ(boxes[2].text, "Hearthguard engine reload requested.");
  EXPECT_EQ(boxes[2].caption, "Hearthguard Message");
  EXPECT_FALSE(IsWindow(m.Handle()));  // closed in every case
}

TEST_F(MainWindowExit, ReloadStartsTheLoaderWithTheProviderAndLog) {
  char exe[MAX_PATH];
  GetModuleFileNameA(nullptr, exe, MAX_PATH);
  const std::string dir = std::string(exe).substr(0, std::string(exe).find_last_of('\\'));
  ASSERT_TRUE(CopyFileA((dir + "\\" + kStubV400).c_str(), (SysDir() + "\\mslspc.exe").c_str(), FALSE));
  AddSystemFile("lspcs.dll");
  TMain& m = Open();
  HoldCtrl(true);
  m.ExitBtnClick();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Hearthguard engine reload requested.");
  const std::string args = SysDir() + "\\mslspc.exe.args";
  std::string line;
  // The loader is a process of its own, which a busy machine may start late; wait for its trace.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (line.empty() && std::chrono::steady_clock::now() < end) {
    std::ifstream in(args);
    std::getline(in, line);
    if (line.empty()) Sleep(10);
  }
  char windows[MAX_PATH];
  GetWindowsDirectoryA(windows, MAX_PATH);
  EXPECT_NE(line.find(SysDir() + "\\lspcs.dll 1 " + windows + "\\hglsplog.txt"), std::string::npos) << line;
}

TEST_F(MainWindowExit, AboutBoxAndPlainExit) {
  TMain& m = Open();
  TAboutBox& about = *windows->about;
  m.AboutClick();
  EXPECT_EQ(modalForms, std::vector<std::string>{"TAboutBox"});
  EXPECT_EQ(about.ProductName.Text(), "Hearthguard 99");
  EXPECT_EQ(about.Version.Text(), "Hearthguard vUnknown");  // this test program has no version resource
  EXPECT_EQ(about.OSVersion.Text(), "Windows NT v4.0 Service Pack 6a");
  m.ExitBtnClick();
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(IsWindow(m.Handle()));
}

}  // namespace
}  // namespace console
