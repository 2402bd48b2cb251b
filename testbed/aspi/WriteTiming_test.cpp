#include "testbed/aspi/WriteTiming.h"

#include <gtest/gtest.h>

namespace testbed {
namespace {

constexpr int64_t kSecond = 1000000;

TEST(WriteTimingTest, WritesCompleteAtOnceUntilTheBufferIsFull) {
  WriteTiming t(1, 150);  // 75 sectors a second, a 2-second buffer
  EXPECT_EQ(t.Accept(0, 75).completeAt, 0);
  EXPECT_EQ(t.Accept(0, 75).completeAt, 0);
  // The buffer holds 150 sectors; 75 more fit once the first 75 are burnt.
  EXPECT_EQ(t.Accept(0, 75).completeAt, kSecond);
  EXPECT_EQ(t.DrainedAt(0), 3 * kSecond);
}

TEST(WriteTimingTest, ABufferLeftDryIsReported) {
  WriteTiming t(2, 300);  // 150 sectors a second
  EXPECT_EQ(t.Accept(0, 150).dryFor, 0);
  EXPECT_EQ(t.Accept(kSecond / 2, 150).dryFor, 0);  // still 75 sectors left
  WriteTiming::Accepted late = t.Accept(3 * kSecond, 150);
  EXPECT_EQ(late.dryFor, kSecond);  // burnt empty at 2 s
  EXPECT_EQ(late.completeAt, 3 * kSecond);
}

TEST(WriteTimingTest, UnlimitedSpeedNeverWaitsNorRunsDry) {
  WriteTiming t(0, 150);
  for (int i = 0; i < 10; ++i) {
    WriteTiming::Accepted a = t.Accept(i * kSecond, 1000);
    EXPECT_EQ(a.completeAt, i * kSecond);
    EXPECT_EQ(a.dryFor, 0);
  }
}

}  // namespace
}  // namespace testbed
