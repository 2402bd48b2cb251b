#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "testbed/aspi/AspiConfig.h"

// One line of trace.txt per ASPI request (the columns are listed in README.md).
namespace testbed {

struct TraceEntry {
  uint32_t sequence = 0;
  double startMs = 0, endMs = 0;
  int adapter = 0, target = 0;
  std::string command;       // HA_INQUIRY, DEV_TYPE, EXEC, ...
  std::vector<uint8_t> cdb;  // empty for requests without one
  const char* direction = "-";
  uint32_t length = 0;
  uint8_t status = 0, haStat = 0, targStat = 0;
  bool hasSense = false;
  SenseCode sense;
};

std::string TraceLine(const TraceEntry& e);

}  // namespace testbed
