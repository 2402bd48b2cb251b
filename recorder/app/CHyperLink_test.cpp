// Links in-process (headless): the command taken from the ".htm" registration, the colour
// rules, opening through the shell or the fallback, and the about box that carries them.
#include "recorder/app/CHyperLink.h"

#include <gtest/gtest.h>
#include <shlwapi.h>

#include "recorder/app/CAboutDlg.h"
#include "recorder/app/LinkCommand.h"
#include "recorder/app/resource.h"

namespace app {
namespace {

TEST(LinkCommand, CutsTheRegisteredCommandAtItsPlaceholder) {
  const struct {
    const char* registered;
    const char* command;
  } cases[] = {
      {"\"C:\\Web\\browse.exe\" \"%1\"", "\"C:\\Web\\browse.exe\"  http://a.example/"},
      {"C:\\Web\\browse.exe -nohome %1 -new", "C:\\Web\\browse.exe -nohome  http://a.example/"},
      {"C:\\Web\\browse.exe", "C:\\Web\\browse.exe http://a.example/"},
  };
  for (const auto& c : cases) EXPECT_EQ(LinkCommand(c.registered, "http://a.example/"), c.command) << c.registered;
}

// Records what the link asked for instead of opening anything.
class LinkTest : public testing::Test {
 protected:
  void SetUp() override {
    saved = CHyperLink::Opening();
    CHyperLink::Opening() = {[this](const std::string& address) {
                               shellAsked.push_back(address);
                               return shellResult;
                             },
                             [this](const std::string& commandLine) {
                               runAsked.push_back(commandLine);
                               return runWorks;
                             },
                             [this](const std::string& text) { told.push_back(text); }};
    CHyperLink::SetColours(RGB(0, 0, 255), RGB(0, 128, 128), RGB(128, 0, 128), RGB(255, 0, 0));
    ASSERT_TRUE(about.Create(nullptr));
    ShowWindow(about.Handle(), SW_SHOWNOACTIVATE);
  }
  void TearDown() override {
    CHyperLink::Opening() = saved;
    if (classes) {
      RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
      RegCloseKey(classes);
      SHDeleteKeyA(HKEY_CURRENT_USER, kScratch);
    }
  }
  // HKEY_CLASSES_ROOT as a scratch key that registers `command` for ".htm" files.
  void RegisterHtm(const char* command) {
    RegCreateKeyA(HKEY_CURRENT_USER, kScratch, &classes);
    RegSetValueA(classes, ".htm", REG_SZ, "tpfile", 6);
    RegSetValueA(classes, "tpfile\\shell\\open\\command", REG_SZ, command, static_cast<DWORD>(strlen(command)));
    RegOverridePredefKey(HKEY_CLASSES_ROOT, classes);
  }
  CHyperLink& Link() { return about.Link(); }

  static constexpr char kScratch[] = "Software\\TunepressTest\\Classes";
  CHyperLink::Opener saved;
  CAboutDlg about;
  INT_PTR shellResult = 42;
  bool runWorks = true;
  std::vector<std::string> shellAsked, runAsked, told;
  HKEY classes = nullptr;
};

TEST_F(LinkTest, TheAboutBoxCarriesTheTextAndTheVendorsPage) {
  char text[512] = "";
  GetDlgItemTextA(about.Handle(), IDC_ABOUT_TEXT, text, sizeof text);
  EXPECT_EQ(std::string(text).rfind("Tunepress 1.04", 0), 0u) << text;
  EXPECT_EQ(Link().URL(), "http://www.tunepress.example/");
  EXPECT_EQ(Link().Options(), 0x15u);
  EXPECT_EQ(SendMessageA(Link().Handle(), WM_NCHITTEST, 0, 0), HTCLIENT);
}

TEST_F(LinkTest, ColourFollowsHoverFocusAndVisits) {
  CHyperLink& link = Link();
  EXPECT_EQ(link.TextColour(), RGB(0, 0, 255));
  link.SetVisited(true);
  EXPECT_EQ(link.TextColour(), RGB(128, 0, 128));
  SendMessageA(link.Handle(), WM_SETFOCUS, 0, 0);
  EXPECT_EQ(link.TextColour(), RGB(0, 128, 128));
  link.SetOptions(link.Options() | CHyperLink::kNoFocusColour);
  EXPECT_EQ(link.TextColour(), RGB(128, 0, 128));
  // Hovering shows only with the hover option, and the system highlight stands in for -1.
  SendMessageA(link.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
  EXPECT_TRUE(link.Hovering());
  EXPECT_EQ(link.TextColour(), RGB(128, 0, 128));
  link.SetOptions(link.Options() | CHyperLink::kUseHover);
  EXPECT_EQ(link.TextColour(), RGB(255, 0, 0));
  CHyperLink::SetColours(RGB(0, 0, 255), RGB(0, 128, 128), RGB(128, 0, 128), CHyperLink::kSystemHighlight);
  EXPECT_EQ(link.TextColour(), GetSysColor(COLOR_HIGHLIGHT));
  // Leaving the control, or losing the focus, ends the hover.
  SendMessageA(link.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(-5, -5));
  EXPECT_FALSE(link.Hovering());
  SendMessageA(link.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
  SendMessageA(link.Handle(), WM_KILLFOCUS, 0, 0);
  EXPECT_FALSE(link.Hovering());
  EXPECT_FALSE(link.Focused());
}

TEST_F(LinkTest, AClickOpensThePageThroughTheShellOnRelease) {
  SendMessageA(Link().Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  EXPECT_TRUE(shellAsked.empty());
  EXPECT_EQ(GetFocus(), Link().Handle());
  SendMessageA(Link().Handle(), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  EXPECT_EQ(shellAsked, (std::vector<std::string>{"http://www.tunepress.example/"}));
  EXPECT_TRUE(runAsked.empty());
  EXPECT_TRUE(Link().Visited());
  // With the press option the press opens it; the space key does too.
  Link().SetOptions(Link().Options() | CHyperLink::kOpenOnPress);
  SendMessageA(Link().Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  SendMessageA(Link().Handle(), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  SendMessageA(Link().Handle(), WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(shellAsked.size(), 3u);
}

TEST_F(LinkTest, WithoutTheShellTheHtmProgramOpensThePage) {
  shellResult = 31;
  RegisterHtm("\"C:\\Web\\browse.exe\" \"%1\"");
  EXPECT_TRUE(Link().OpenLink());
  EXPECT_EQ(runAsked, (std::vector<std::string>{"\"C:\\Web\\browse.exe\"  http://www.tunepress.example/"}));
  EXPECT_TRUE(told.empty());
  EXPECT_TRUE(Link().Visited());
}

TEST_F(LinkTest, WhenNothingOpensThePageTheUserIsTold) {
  shellResult = 2;
  runWorks = false;
  RegisterHtm("browse.exe %1");
  EXPECT_FALSE(Link().OpenLink());
  EXPECT_EQ(told, (std::vector<std::string>{"Can't open link:\n\nUnknown Error (2) occurred."}));
  EXPECT_FALSE(Link().Visited());
}

}  // namespace
}  // namespace app
