// The three small dialogs of Options, and the main window's commands that open Options.
#include <gtest/gtest.h>

#include <memory>

#include "console/ConsoleWindows.h"
#include "console/SettingsStore.h"
#include "console/testing/ConsoleFixture.h"

namespace console {
namespace {

using settings::kNet98Key;
using settings::kNetKey;
const HKEY HKLM = HKEY_LOCAL_MACHINE;

void Click(ui::Control& c) { SendMessageA(c.Handle(), BM_CLICK, 0, 0); }

class SmallDialogs : public testing::ConsoleFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    SetWinsock2(GetParam());
    windows = std::make_unique<ConsoleWindows>();
  }
  void TearDown() override {
    windows.reset();
    ConsoleFixture::TearDown();
  }
  std::string EngineKey() const { return GetParam() ? kNet98Key : kNetKey; }
  std::unique_ptr<ConsoleWindows> windows;
};

INSTANTIATE_TEST_SUITE_P(EngineSets, SmallDialogs, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Winsock2" : "OlderEngine"; });

TEST_P(SmallDialogs, ProxyDialogShowsTheWinsock2ProxyAndAppliesToTheEngineSet) {
  THTTPAdvanced& dialog = *windows->httpAdvanced;
  SetText(HKLM, kNet98Key, "Proxy", "proxy98:8080");
  SetText(HKLM, kNetKey, "Proxy", "proxyold:3128");
  onModal = [&](ui::Form&) {
    EXPECT_EQ(dialog.HTTPProxy.Text(), "proxy98:8080");
    dialog.HTTPProxy.SetText("typed:1");
    Click(dialog.CancelBtn);
  };
  EXPECT_EQ(dialog.ShowModal(), IDCANCEL);
  EXPECT_EQ(Text(HKLM, kNet98Key, "Proxy"), "proxy98:8080");
  EXPECT_EQ(Text(HKLM, kNetKey, "Proxy"), "proxyold:3128");
  EXPECT_FALSE(Exists(HKLM, kNet98Key, "RL"));

  onModal = [&](ui::Form&) {
    dialog.HTTPProxy.SetText("cache.example:8000");
    Click(dialog.ApplyBtn);
  };
  EXPECT_EQ(dialog.ShowModal(), IDOK);
  EXPECT_EQ(Text(HKLM, EngineKey(), "Proxy"), "cache.example:8000");
  EXPECT_EQ(Text(HKLM, GetParam() ? kNetKey : kNet98Key, "Proxy"), GetParam() ? "proxyold:3128" : "proxy98:8080");
  EXPECT_EQ(Dword(HKLM, kNet98Key, "RL"), GetParam() ? 1 : -1);
}

TEST_P(SmallDialogs, PortDialogAppliesExcludedAndDeniedPortsAsTyped) {
  TAdvancedOptions& dialog = *windows->advancedOptions;
  const char* excludeName = GetParam() ? "P02" : "Opt7";
  SetText(HKLM, EngineKey(), excludeName, "6667");
  SetText(HKLM, EngineKey(), "Optd1", "5190,21");
  SetText(HKLM, EngineKey(), "Optd2", "23");
  onModal = [&](ui::Form&) {
    EXPECT_EQ(dialog.Exclude.Text(), "6667");
    EXPECT_EQ(dialog.Deny.Text(), "23");
    dialog.Exclude.SetText(" 6667, 7000");
    dialog.Deny.SetText("8080");
    Click(dialog.ApplyBtn);
  };
  EXPECT_EQ(dialog.ShowModal(), IDOK);
  EXPECT_EQ(Text(HKLM, EngineKey(), excludeName), " 6667, 7000");
  EXPECT_EQ(Text(HKLM, EngineKey(), "Optd2"), "8080");
  EXPECT_EQ(Text(HKLM, EngineKey(), GetParam() ? "P03" : "Opt8"), "5190,21,8080");
  EXPECT_EQ(Dword(HKLM, kNet98Key, "RL"), GetParam() ? 1 : -1);

  // An empty deny list leaves the service ports alone in the effective list; Cancel writes nothing.
  onModal = [&](ui::Form&) {
    dialog.Deny.SetText("");
    Click(dialog.ApplyBtn);
  };
  dialog.ShowModal();
  EXPECT_EQ(Text(HKLM, EngineKey(), GetParam() ? "P03" : "Opt8"), "5190,21");
  onModal = [&](ui::Form&) {
    dialog.Deny.SetText("1");
    Click(dialog.CancelBtn);
  };
  dialog.ShowModal();
  EXPECT_EQ(Text(HKLM, EngineKey(), "Optd2"), "");
}

TEST_P(SmallDialogs, MaintenancePasswordMismatchKeepsTheDialogOpen) {
  TAdvSecurity& dialog = *windows->advSecurity;
  settings::WriteSecret("EMM", "old");
  std::vector<int> midway;
  onModal = [&](ui::Form&) {
    EXPECT_EQ(dialog.Password.Text(), "old");
    EXPECT_EQ(dialog.Confirm.Text(), "old");
    dialog.Password.SetText("new");  // clears Confirm
    EXPECT_EQ(dialog.Confirm.Text(), "");
    dialog.Confirm.SetText("New");  // differs by case only
    Click(dialog.ApplyBtn);
    midway.push_back(dialog.ModalResult());
    EXPECT_EQ(dialog.Password.Text(), "");
    EXPECT_EQ(dialog.Confirm.Text(), "");
    EXPECT_EQ(GetFocus(), dialog.Password.Handle());
    EXPECT_EQ(settings::ReadSecret("EMM"), "old");
    dialog.Password.SetText("new");
    dialog.Confirm.SetText("new");
    Click(dialog.ApplyBtn);
  };
  EXPECT_EQ(dialog.ShowModal(), IDOK);
  EXPECT_EQ(midway, std::vector<int>{0});
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Passwords do not match");
  EXPECT_EQ(settings::ReadSecret("EMM"), "new");
}

using MainWindowCommands = testing::ConsoleFixture;

TEST_F(MainWindowCommands, OpenOptionsOnEachPage) {
  auto windows = std::make_unique<ConsoleWindows>();
  TMain& main = *windows->main;
  TOptions& options = *windows->options;
  std::vector<int> pages;
  onModal = [&](ui::Form& form) {
    if (&form == &options) pages.push_back(options.PageControl1.ActivePageIndex());
  };
  for (int id : {main.EMailItem, main.ConnectionItem, main.SecurityItem, main.FilterFilesItem, main.BlockingItem})
    SendMessageA(main.Handle(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
  Click(main.SetupBtn);
  Click(main.SettingsBtn);
  EXPECT_EQ(pages, (std::vector<int>{0, 1, 2, 3, 4, 0, 3}));
  EXPECT_EQ(options.Owner(), &main);
}

}  // namespace
}  // namespace console
