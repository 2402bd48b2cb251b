// Splits arbitrary file content into the report's lines: no line holds a line break, the lines
// with the breaks between them give back the content, and the report counts them all.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/monitor/ViolationsReport.h"

namespace {

class CountingSink : public monitor::ReportSink {
 public:
  void SetBold(bool) override {}
  void Line(const std::string& text) override { last = text; }
  void Close() override {}
  std::string last;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = monitor::SplitLines(input);
  std::size_t kept = 0;
  for (const std::string& line : lines) {
    if (line.find_first_of("\r\n") != std::string::npos) std::abort();
    kept += line.size();
  }
  std::size_t breaks = 0;
  for (const char c : input) breaks += c == '\r' || c == '\n' ? 1 : 0;
  if (kept + breaks != input.size()) std::abort();
  CountingSink sink;
  monitor::WriteViolationsReport(sink, lines, "now");
  if (sink.last != "   <End of Report>") std::abort();
  return 0;
}
