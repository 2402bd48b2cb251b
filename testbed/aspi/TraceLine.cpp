#include "testbed/aspi/TraceLine.h"

#include <cstdio>

namespace testbed {

std::string TraceLine(const TraceEntry& e) {
  std::string cdb(e.cdb.empty() ? 1 : 2 * e.cdb.size(), '-');
  const char* digits = "0123456789abcdef";
  for (size_t i = 0; i < e.cdb.size(); ++i) {
    cdb[2 * i] = digits[e.cdb[i] >> 4];
    cdb[2 * i + 1] = digits[e.cdb[i] & 0x0F];
  }
  char sense[16] = "-";
  if (e.hasSense)
    std::snprintf(sense, sizeof sense, "%02X/%02X/%02X", e.sense.key, e.sense.asc, e.sense.ascq);
  char line[256];
  std::snprintf(line, sizeof line, "%u\t%.3f\t%.3f\t%d:%d\t%s\t%s\t%s\t%u\t%02X\t%02X\t%02X\t%s\n",
                e.sequence, e.startMs, e.endMs, e.adapter, e.target, e.command.c_str(), cdb.c_str(),
                e.direction, e.length, e.status, e.haStat, e.targStat, sense);
  return line;
}

}  // namespace testbed
