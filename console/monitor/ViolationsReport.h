#pragma once
// The printed violations report: a bold header with the time of printing, every line of the
// viewer in regular type, and a bold footer with the number of lines. It is written line by
// line to a sink (the printer, in the program).
#include <string>
#include <string_view>
#include <vector>

namespace monitor {

class ReportSink {
 public:
  virtual ~ReportSink() = default;
  virtual void SetBold(bool bold) = 0;
  virtual void Line(const std::string& text) = 0;
  // Ends the report (the printer ejects the page).
  virtual void Close() = 0;
};

// The lines of a text as a text box counts them: CR LF, CR or LF ends a line; a break at the
// very end starts no further line, and an empty text has none.
std::vector<std::string> SplitLines(std::string_view text);

// "h:mmam" / "h:mmpm": hour of the 12-hour clock without a leading zero, from a 24-hour time.
std::string ReportClockText(int hour, int minute);

// Writes the report; closing the sink is the caller's.
void WriteViolationsReport(ReportSink& sink, const std::vector<std::string>& lines,
                           const std::string& printedAt);

}  // namespace monitor
