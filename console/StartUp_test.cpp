#include "console/StartUp.h"

#include <gtest/gtest.h>

#include "console/SettingsStore.h"
#include "console/testing/ConsoleFixture.h"

namespace console {
namespace {

using settings::kNetKey;
using StartUp = testing::ConsoleFixture;

TEST_F(StartUp, FailedWindowCreationEndsThePauseOfTheOlderEngine) {
  SetDword(HKEY_LOCAL_MACHINE, kNetKey, "OptStat", 1);
  SetDword(HKEY_LOCAL_MACHINE, kNetKey, "Last", 5);  // a number where a date text belongs
  EXPECT_EQ(RunConsole(GetModuleHandleA(nullptr)), 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Invalid data type for 'Last'.");
  EXPECT_EQ(Dword(HKEY_LOCAL_MACHINE, kNetKey, "OptStat"), 1);
}

}  // namespace
}  // namespace console
