// The System Snooper from hgpanel.exe's menu on the desktop: a scan of a scratch fixed disk
// (drive S:, mapped by the test's fixture; Z:, the Unix root, is a network drive meanwhile),
// the results, the Properties of a listed page, and screenshots of each window.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <fstream>

#include "tests/e2e/E2eDriver.h"

namespace e2e {
namespace {

void Write(const std::string& path, const std::string& contents) {
  std::ofstream(path, std::ios::binary) << contents;
}

TEST(Snooper, ScanFromTheMainWindowThenPropertiesOfAPage) {
  CreateDirectoryA("S:\\Temporary Internet Files", nullptr);
  CreateDirectoryA("S:\\Temp", nullptr);
  Write("S:\\Temporary Internet Files\\hit[1].htm",
        "<html><head><title>AAA Hit page</title></head><body>Sex and drugs</body></html>");
  Write("S:\\Temporary Internet Files\\quiet[1].htm", "<title>Quiet</title> Essex and Sussex");
  Write("S:\\Temp\\pic.gif", "GIF89a");

  RunningProgram program(BuiltProgram("console/hgpanel.exe"));
  Control main = program.WaitForWindow("Hearthguard 99*");
  ASSERT_TRUE(main);
  // "&Tools" opens on its first entry; "System Snooper" is the next one.
  SetForegroundWindow(main.hwnd);
  PressKey('T', {VK_MENU});
  PressKey(VK_DOWN);
  PressKey(VK_RETURN);

  Control snoop = program.WaitForWindow("Hearthguard System Snooper");
  ASSERT_TRUE(snoop);
  EXPECT_FALSE(Screenshot(snoop, "snooper-idle").empty());
  Control scan = FindByText(snoop, "Scan", "Button");
  Control stop = FindByText(snoop, "Stop", "Button");
  ASSERT_TRUE(scan && stop);
  EXPECT_FALSE(IsEnabled(stop));
  Click(scan);

  Control results = program.WaitForWindow("Scan Results", std::chrono::seconds(120));
  ASSERT_TRUE(results) << "the scan did not end";
  Control status = FindByClass(snoop, STATUSCLASSNAMEA);
  const std::string found = Text(status);
  EXPECT_EQ(found.rfind("Found ", 0), 0u) << found;
  Control memo = FindByClass(results, "Edit");
  EXPECT_EQ(Text(memo).rfind("Your scan returned ", 0), 0u) << Text(memo);
  EXPECT_FALSE(Screenshot(results, "snooper-results").empty());
  Click(FindByText(results, "OK", "Button"));
  EXPECT_TRUE(WaitUntil([&] { return !IsVisible(results); }));
  EXPECT_TRUE(IsEnabled(scan));
  EXPECT_FALSE(IsEnabled(stop));

  Control list = FindByClass(snoop, WC_LISTVIEWA);
  ASSERT_TRUE(list);
  EXPECT_GE(SendMessageA(list.hwnd, LVM_GETITEMCOUNT, 0, 0), 1);
  Click(FindByClass(list, WC_HEADERA));  // the Title column: ascending, "AAA Hit page" first
  EXPECT_FALSE(Screenshot(snoop, "snooper-list").empty());

  // First row, then its pop-up menu from the keyboard, then its last entry, "Properties".
  Click(list);
  PressKey(VK_HOME);
  PressKey(VK_F10, {VK_SHIFT});
  EXPECT_TRUE(WaitUntil([] { return FindWindowA("#32768", nullptr) != nullptr; }));
  PressKey(VK_UP);
  PressKey(VK_RETURN);
  Control prop = program.WaitForWindow("Properties");
  ASSERT_TRUE(prop);
  EXPECT_EQ(Text(FindByClass(prop, "Edit", 0)), "AAA Hit page");
  EXPECT_EQ(Text(FindByClass(prop, "Edit", 1)), "drugs ");
  EXPECT_NE(Text(FindByClass(prop, "Static", 1)).find(", 20"), std::string::npos);
  EXPECT_FALSE(Screenshot(prop, "snooper-properties").empty());
  Click(FindByText(prop, "OK", "Button"));
  EXPECT_TRUE(WaitUntil([&] { return !IsVisible(prop); }));

  Click(FindByText(snoop, "E&xit", "Button"));
  EXPECT_TRUE(WaitUntil([&] { return !IsVisible(snoop); }));
  EXPECT_TRUE(program.Close(main));
}

}  // namespace
}  // namespace e2e
