#include "console/monitor/PrinterReportSink.h"

#include <stdexcept>

namespace monitor {
namespace {

HFONT Fixedsys(HDC dc, bool bold) {
  LOGFONTA font{};
  font.lfHeight = -MulDiv(10, GetDeviceCaps(dc, LOGPIXELSY), 72);
  font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  lstrcpyA(font.lfFaceName, "Fixedsys");
  return CreateFontIndirectA(&font);
}

void Check(bool ok) {
  if (!ok) throw std::runtime_error("Printing failed");
}

}  // namespace

PrinterReportSink::PrinterReportSink(HDC printer, const std::string& jobName) : dc_(printer) {
  regular_ = Fixedsys(dc_, false);
  bold_ = Fixedsys(dc_, true);
  pageHeight_ = GetDeviceCaps(dc_, VERTRES);
  DOCINFOA doc{};
  doc.cbSize = sizeof doc;
  doc.lpszDocName = jobName.c_str();
  jobOpen_ = StartDocA(dc_, &doc) > 0;
  if (!jobOpen_ || !regular_ || !bold_) {
    Release();  // no destructor runs for a constructor that throws
    throw std::runtime_error("Printing failed");
  }
}

PrinterReportSink::~PrinterReportSink() { Release(); }

void PrinterReportSink::Release() {
  if (jobOpen_) AbortDoc(dc_);
  jobOpen_ = false;
  if (originalFont_) SelectObject(dc_, originalFont_);
  originalFont_ = nullptr;
  if (regular_) DeleteObject(regular_);
  if (bold_) DeleteObject(bold_);
  regular_ = bold_ = nullptr;
  if (dc_) DeleteDC(dc_);
  dc_ = nullptr;
}

void PrinterReportSink::SetBold(bool bold) {
  isBold_ = bold;
  if (pageOpen_) SelectObject(dc_, isBold_ ? bold_ : regular_);
}

void PrinterReportSink::StartPageIfNeeded() {
  if (pageOpen_ && y_ + lineHeight_ <= pageHeight_) return;
  if (pageOpen_) Check(EndPage(dc_) > 0);
  Check(StartPage(dc_) > 0);
  pageOpen_ = true;
  // Some drivers reset the device context with each page: choose the font again.
  const HGDIOBJ previous = SelectObject(dc_, isBold_ ? bold_ : regular_);
  if (!originalFont_) originalFont_ = previous;
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc_, &metrics);
  lineHeight_ = metrics.tmHeight + metrics.tmExternalLeading;
  y_ = 0;
}

void PrinterReportSink::Line(const std::string& text) {
  StartPageIfNeeded();
  Check(TextOutA(dc_, 0, y_, text.c_str(), static_cast<int>(text.size())) != FALSE);
  y_ += lineHeight_;
}

void PrinterReportSink::Close() {
  if (!pageOpen_) StartPageIfNeeded();  // an empty job still ejects its page
  pageOpen_ = false;
  Check(EndPage(dc_) > 0);
  jobOpen_ = false;
  Check(EndDoc(dc_) > 0);
}

}  // namespace monitor
