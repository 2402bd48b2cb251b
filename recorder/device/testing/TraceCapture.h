// Collects the trace texts shown while it lives, instead of showing boxes.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "recorder/device/ShowTrace.h"

namespace device::test {

class TraceCapture {
 public:
  TraceCapture() {
    previous = SetTraceHandler([this](const char* text) { texts.emplace_back(text); });
  }
  ~TraceCapture() { SetTraceHandler(std::move(previous)); }
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;

  std::vector<std::string> texts;

 private:
  TraceHandler previous;
};

}  // namespace device::test
