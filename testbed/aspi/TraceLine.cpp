#include "testbed/aspi/TraceLine.h"

#include <cstdio>

namespace testbed {

std::string TraceLine(const TraceEntry& e) {
  std::string cdb;
  char hex[4];
  for (uint8_t b : e.cdb) {
    std::snprintf(hex, sizeof hex, "%02x", b);
    cdb += hex;
  }
  if (cdb.empty()) cdb = "-";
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
