// The one path for device, writer and export messages. By default a system-modal box captioned
// "trace"; tests install a handler that records and answers it.
#pragma once

#include <functional>

namespace device {

using TraceHandler = std::function<void(const char* text)>;

void ShowTrace(const char* text);

// Installs `handler` (an empty one restores the default box) and returns the one it replaces.
TraceHandler SetTraceHandler(TraceHandler handler);

// The platform's own way of showing a trace text.
void DefaultShowTrace(const char* text);

}  // namespace device
