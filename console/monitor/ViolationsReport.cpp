#include "console/monitor/ViolationsReport.h"

#include <cstdio>

namespace monitor {

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::string ReportClockText(int hour, int minute) {
  const int twelve = hour % 12 == 0 ? 12 : hour % 12;
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d%s", twelve, minute, hour < 12 ? "am" : "pm");
  return text;
}

void WriteViolationsReport(ReportSink& sink, const std::vector<std::string>& lines,
                           const std::string& printedAt) {
  sink.SetBold(true);
  sink.Line(" ");
  sink.Line(" ");
  sink.Line("   Hearthguard 97 Report - Printed: " + printedAt);
  sink.SetBold(false);
  sink.Line(" ");
  for (const std::string& line : lines) sink.Line(line);
  sink.SetBold(true);
  sink.Line(" ");
  sink.Line(" ");
  sink.Line("   Lines Printed: " + std::to_string(lines.size()));
  sink.Line("   <End of Report>");
  sink.SetBold(false);
}

}  // namespace monitor
