#include "console/monitor/ScanPump.h"

namespace console {

bool PumpDue(snoop::PumpPoint point, DWORD& last) {
  const DWORD now = GetTickCount();
  if (point == snoop::PumpPoint::File && now - last < kPumpInterval) return false;
  last = now;
  return true;
}

}  // namespace console
