#pragma once
// A printer for tests: Wine's PostScript driver with Ghostscript's generic PPD, on a port that
// pipes each job through ps2pdf and pdftotext into a text file, so that a test can read back
// what was printed.
#include <windows.h>

#include <string>

namespace console::testing {

class TestPrinter {
 public:
  TestPrinter();   // adds the printer (a name of its own per process)
  ~TestPrinter();  // removes it
  TestPrinter(const TestPrinter&) = delete;
  TestPrinter& operator=(const TestPrinter&) = delete;

  bool Ready() const { return ready_; }
  const std::string& Name() const { return name_; }
  // A device context for a job on this printer, as the print dialog returns one.
  HDC CreateDc() const;
  // The text of the last finished job; empty when none arrived within the bound.
  std::string WaitForText(DWORD timeoutMs = 30000) const;

 private:
  std::string name_;
  std::string textPath_;  // Windows path of the job's text
  bool ready_ = false;
};

}  // namespace console::testing
