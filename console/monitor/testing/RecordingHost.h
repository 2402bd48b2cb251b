#pragma once
// A scan host for tests: keeps the rows and status texts, counts message pumps, and can press
// Stop from inside a pump or refuse rows beyond a capacity.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "console/monitor/SnoopScan.h"

namespace snoop::testing {

class RecordingHost : public ScanHost {
 public:
  void PumpMessages(PumpPoint) override {
    ++pumps;
    if (onPump) onPump();
  }
  bool StopRequested() const override { return stop; }
  void ShowStatus(const std::string& text) override { statuses.push_back(text); }
  bool AddRow(const SnoopRow& row) override {
    if (rows.size() >= capacity) return false;
    rows.push_back(row);
    return true;
  }

  std::vector<std::string> Captions() const {
    std::vector<std::string> captions;
    for (const SnoopRow& row : rows) captions.push_back(row.caption);
    return captions;
  }

  std::vector<SnoopRow> rows;
  std::vector<std::string> statuses;
  std::size_t pumps = 0;
  std::size_t capacity = static_cast<std::size_t>(-1);
  bool stop = false;
  std::function<void()> onPump;
};

}  // namespace snoop::testing
