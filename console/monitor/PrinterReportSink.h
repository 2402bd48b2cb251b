#pragma once
// The printer as a text device: lines of Fixedsys 10 pt from the top of the page down, a new
// page when one is full. The job is aborted and the printer closed if the sink goes before
// Close, so a failure part-way never leaves a job open.
#include <windows.h>

#include <string>

#include "console/monitor/ViolationsReport.h"

namespace monitor {

class PrinterReportSink : public ReportSink {
 public:
  // Takes over the printer's device context and starts a job; errors are exceptions.
  PrinterReportSink(HDC printer, const std::string& jobName);
  ~PrinterReportSink() override;
  PrinterReportSink(const PrinterReportSink&) = delete;
  PrinterReportSink& operator=(const PrinterReportSink&) = delete;

  void SetBold(bool bold) override;
  void Line(const std::string& text) override;
  // Ends the page (ejecting it) and the job.
  void Close() override;

 private:
  void StartPageIfNeeded();
  void Release();
  HDC dc_;
  HFONT regular_ = nullptr;
  HFONT bold_ = nullptr;
  HGDIOBJ originalFont_ = nullptr;
  bool isBold_ = false;
  bool jobOpen_ = false;
  bool pageOpen_ = false;
  int y_ = 0;
  int lineHeight_ = 0;
  int pageHeight_ = 0;
};

}  // namespace monitor
