// Both programs start on the desktop, show their main window, and end cleanly when closed.
#include <gtest/gtest.h>

#include "tests/e2e/E2eDriver.h"

namespace e2e {
namespace {

TEST(Smoke, HgpanelShowsItsMainWindowAndEnds) {
  RunningProgram program(BuiltProgram("console/hgpanel.exe"));
  Control main = program.WaitForWindow("Hearthguard 99*");
  ASSERT_TRUE(main) << "no main window";
  EXPECT_FALSE(Screenshot(main, "smoke-hgpanel").empty());
  EXPECT_TRUE(program.Close(main));
  EXPECT_EQ(program.ExitCode(), 0u);
}

TEST(Smoke, TunepressShowsItsMainDialogAndEndsOnOk) {
  RunningProgram program(BuiltProgram("recorder/app/tunepress.exe"));
  // A first start shows the tip of the day before the main dialog; a later one does not. Which
  // one comes is known only when either window is there, however slowly the program starts.
  Control tip;
  Control dialog;
  ASSERT_TRUE(WaitUntil([&] {
    return (tip = program.WaitForWindow("Tip of the Day", 0ms)) || (dialog = program.WaitForWindow("Tunepress 1.04", 0ms));
  }, 60s));
  if (tip) {
    Click(FindById(tip, IDOK));
    dialog = program.WaitForWindow("Tunepress 1.04");
  }
  ASSERT_TRUE(dialog) << "no main dialog";
  EXPECT_FALSE(Screenshot(dialog, "smoke-tunepress").empty());
  Click(FindById(dialog, IDOK));
  EXPECT_TRUE(program.WaitForExit());
  EXPECT_EQ(program.ExitCode(), 0u);
}

}  // namespace
}  // namespace e2e
