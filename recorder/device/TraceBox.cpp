#include "recorder/device/TraceBox.h"

#include "recorder/device/ShowTrace.h"

namespace device {

namespace {

HWND traceOwner = nullptr;

}  // namespace

void SetTraceOwner(HWND owner) { traceOwner = owner; }

// Before the main window exists (ASPI messages at start-up) the box has no owner; being
// system-modal it still stays on top.
void DefaultShowTrace(const char* text) { MessageBoxA(traceOwner, text, "trace", MB_OK | MB_SYSTEMMODAL); }

}  // namespace device
