#include "recorder/device/ShowTrace.h"

#include <utility>

namespace device {

namespace {

TraceHandler& CurrentHandler() {
  static TraceHandler handler;
  return handler;
}

}  // namespace

void ShowTrace(const char* text) {
  const TraceHandler& handler = CurrentHandler();
  if (handler) {
    handler(text);
    return;
  }
  DefaultShowTrace(text);
}

TraceHandler SetTraceHandler(TraceHandler handler) {
  return std::exchange(CurrentHandler(), std::move(handler));
}

}  // namespace device
