// The driver against windows of its own process, shown from a second thread as a program
// under test would show them: message boxes, file dialogs, typing and clicking.
#include <gtest/gtest.h>

#include <future>

#include "tests/e2e/E2eDriver.h"
// After windows.h, which the driver brings.
#include <commdlg.h>

namespace e2e {
namespace {

TEST(E2eDriver, ReadsAndAnswersAMessageBox) {
  auto answer = std::async(std::launch::async, [] {
    return MessageBoxA(nullptr, "Replace the file?\n\rIt exists.", "Driver Question", MB_YESNO | MB_TASKMODAL);
  });
  MessageBoxSeen box = WaitForMessageBox("Driver Question");
  ASSERT_TRUE(box.box);
  EXPECT_EQ(box.text, "Replace the file?\n\rIt exists.");
  EXPECT_TRUE(AnswerMessageBox(box, IDNO));
  EXPECT_EQ(answer.get(), IDNO);
}

TEST(E2eDriver, EntersANameIntoTheOpenDialog) {
  auto chosen = std::async(std::launch::async, [] {
    char file[MAX_PATH] = "";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrTitle = "Driver Open";
    ofn.Flags = OFN_EXPLORER;
    return GetOpenFileNameA(&ofn) ? std::string(file) : std::string("cancelled");
  });
  ASSERT_TRUE(AnswerFileDialog("Driver Open", "C:\\windows\\win.ini"));
  EXPECT_EQ(chosen.get(), "C:\\windows\\win.ini");
}

TEST(E2eDriver, TypesClicksAndTakesAScreenshot) {
  WNDCLASSA cls{};
  cls.lpfnWndProc = DefWindowProcA;
  cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  cls.lpszClassName = "DriverForm";
  RegisterClassA(&cls);
  HWND window = CreateWindowExA(0, "DriverForm", "Driver Form", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200,
                                nullptr, nullptr, nullptr, nullptr);
  HWND edit = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE, 10, 10, 200, 24, window,
                              reinterpret_cast<HMENU>(101), nullptr, nullptr);
  HWND box = CreateWindowExA(0, "BUTTON", "Block", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 10, 50, 200, 24,
                             window, reinterpret_cast<HMENU>(102), nullptr, nullptr);
  ASSERT_TRUE(window && edit && box);
  // This thread owns the windows, so its messages must flow while the driver waits.
  Type(FindById(Control{window}, 101), "Abc 12!");
  WaitUntil([&] { return Text(Control{edit}) == "Abc 12!"; });
  EXPECT_EQ(Text(Control{edit}), "Abc 12!");
  Click(FindByText(Control{window}, "Block", "Button"));
  WaitUntil([&] { return IsChecked(Control{box}); });
  EXPECT_TRUE(IsChecked(Control{box}));
  const std::string png = Screenshot(Control{window}, "driver-form");
  EXPECT_FALSE(png.empty());
  DestroyWindow(window);
}

}  // namespace
}  // namespace e2e
