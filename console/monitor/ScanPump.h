#pragma once
// How often the snooper's scan hands pending messages to the window.
#include <windows.h>

#include "console/monitor/SnoopScan.h"

namespace console {

// Whether the scan's window should take its pending messages now: after every folder, and after
// a file once kPumpInterval has passed since the last time (`last` is updated when it is due).
// Looking at the message queue costs tens of microseconds under some systems, more than reading
// a small page; fifty times a second keeps the window just as lively.
constexpr DWORD kPumpInterval = 20;
bool PumpDue(snoop::PumpPoint point, DWORD& last);

}  // namespace console
