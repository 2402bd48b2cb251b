#include "console/DeniedPorts.h"

#include <gtest/gtest.h>

namespace console {
namespace {

TEST(DeniedPorts, EffectiveListJoinsOnlyNonEmptyParts) {
  struct Case {
    const char *list, *extra, *effective;
  };
  const Case cases[] = {
      {"5190,21", "8080", "5190,21,8080"}, {"", "8080", "8080"}, {"5190,21", "", "5190,21"}, {"", "", ""},
      {"119", " 25 ; 110", "119, 25 ; 110"},  // typed ports are kept as typed
  };
  for (const Case& c : cases) EXPECT_EQ(EffectivePorts(c.list, c.extra), c.effective) << c.list << "|" << c.extra;
}

TEST(DeniedPorts, ServiceListFollowsTheBoxOrder) {
  EXPECT_EQ(ServicePortList({true, true, true, true}), "5190,21,4000,119");
  EXPECT_EQ(ServicePortList({false, true, false, true}), "21,119");
  EXPECT_EQ(ServicePortList({false, false, false, false}), "");
}

TEST(DeniedPorts, StoredListTicksByPlainSubstring) {
  EXPECT_TRUE(ServiceTicked("2100", "21"));
  EXPECT_FALSE(ServiceTicked("2100", "119"));
  EXPECT_TRUE(ServiceTicked("119,5190", "5190"));
  EXPECT_FALSE(ServiceTicked("", "21"));
}

}  // namespace
}  // namespace console
