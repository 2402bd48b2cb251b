#include "console/monitor/ViolationsReport.h"

#include <gtest/gtest.h>

namespace monitor {
namespace {

TEST(SplitLines, CountsLinesAsATextBoxDoes) {
  const struct {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"one", {"one"}},
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"one\rtwo\nthree", {"one", "two", "three"}},
      {"\r\n\r\n", {"", ""}},
      {"a\n\r\nb", {"a", "", "b"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
}

TEST(ReportClockText, TwelveHourClockWithoutLeadingZero) {
  EXPECT_EQ(ReportClockText(0, 5), "12:05am");
  EXPECT_EQ(ReportClockText(9, 30), "9:30am");
  EXPECT_EQ(ReportClockText(12, 0), "12:00pm");
  EXPECT_EQ(ReportClockText(23, 59), "11:59pm");
}

// Records the report as "B:" / "R:" lines, by the type in force.
class Recorder : public ReportSink {
 public:
  void SetBold(bool bold) override { bold_ = bold; }
  void Line(const std::string& text) override { lines.push_back((bold_ ? "B:" : "R:") + text); }
  void Close() override {}
  std::vector<std::string> lines;
  bool Bold() const { return bold_; }

 private:
  bool bold_ = false;
};

TEST(ViolationsReport, HeaderEveryLineAndFooterInTheirTypes) {
  Recorder sink;
  WriteViolationsReport(sink, {"first", "", "third"}, "1/2/99 3:04pm");
  const std::vector<std::string> expected = {"B: ",
                                             "B: ",
                                             "B:   Hearthguard 97 Report - Printed: 1/2/99 3:04pm",
                                             "R: ",
                                             "R:first",
                                             "R:",
                                             "R:third",
                                             "B: ",
                                             "B: ",
                                             "B:   Lines Printed: 3",
                                             "B:   <End of Report>"};
  EXPECT_EQ(sink.lines, expected);
  EXPECT_FALSE(sink.Bold());  // back to regular
}

TEST(ViolationsReport, AnEmptyFileStillHasHeaderAndFooter) {
  Recorder sink;
  WriteViolationsReport(sink, {}, "x");
  ASSERT_EQ(sink.lines.size(), 8u);
  EXPECT_EQ(sink.lines[6], "B:   Lines Printed: 0");
  EXPECT_EQ(sink.lines[7], "B:   <End of Report>");
}

}  // namespace
}  // namespace monitor
