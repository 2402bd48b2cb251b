#include "console/PasswordGate.h"

#include <gtest/gtest.h>

namespace console {
namespace {

TEST(PasswordGate, OutcomesForPrimaryAndMaintenancePasswords) {
  const struct {
    const char* primary;
    const char* maintenance;
    const char* entered;
    LoginOutcome expected;
  } cases[] = {
      {"Secret", "Fixit", "Secret", LoginOutcome::Normal},
      {"Secret", "Fixit", "sECRET", LoginOutcome::Normal},      // primary in other letter case
      {"Secret", "Fixit", "fixit", LoginOutcome::Maintenance},  // maintenance in any case
      {"Secret", "Fixit", "Secre", LoginOutcome::Refused},
      {"Secret", "Fixit", "", LoginOutcome::Refused},  // empty entry
      {"Secret", "", "", LoginOutcome::Refused},       // no maintenance password: empty is no match
      {"Same", "Same", "same", LoginOutcome::Normal},  // equal passwords never restrict
      {"Secret", "Fixit", "Secret ", LoginOutcome::Refused},
      {"P\xE9", "x", "p\xC9", LoginOutcome::Refused},  // only ASCII letters fold
  };
  for (const auto& c : cases)
    EXPECT_EQ(CheckLogin(c.primary, c.maintenance, c.entered), c.expected)
        << c.primary << "/" << c.maintenance << " entered '" << c.entered << "'";
}

}  // namespace
}  // namespace console
