// The configuration file is written by hand: any text must give either a configuration within
// the documented ranges or an error that names its line, and never a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "testbed/aspi/AspiConfig.h"

namespace {

using testbed::ConfigResult;
using testbed::DeviceConfig;

// Device keys, so that values reach their parsers without the fuzzer having to spell the key.
constexpr const char* kDeviceKeys[] = {
    "type",
    "vendor",
    "disc",
    "lead_in_start",
    "last_lead_out",
    "speed",
    "drive_buffer_kb",
    "write_types",
    "block_types",
    "page05_length",
    "vendor_commands",
    "gap_lengths",
    "unit_attention",
    "pq_crc",
    "image",
    "fail",
    "fail_once",
    "write_error",
    "stall",
    "underrun_fails",
};

bool MsfInRange(testbed::Msf m, int maxMinute) {
  return m.minute >= 0 && m.minute <= maxMinute && m.second >= 0 && m.second < 60 && m.frame >= 0 &&
         m.frame < 75;
}

void CheckAccepted(const ConfigResult& r) {
  if (!r.error.empty()) {
    bool named = r.error.rfind("line ", 0) == 0 || r.error.rfind("device ", 0) == 0;
    if (!named) std::abort();
    return;
  }
  for (const DeviceConfig& d : r.config.devices) {
    if (d.adapter >= static_cast<int>(r.config.adapters.size())) std::abort();
    if (!MsfInRange(d.leadInStart, 255) || !MsfInRange(d.lastLeadOut, 99)) std::abort();
    if (d.speed < 0 || d.speed > 52 || d.type < 0 || d.type > 31) std::abort();
    for (const auto& f : d.writeErrors)
      if (f.lba < -450150 || f.lba > 450000) std::abort();
    for (const auto& f : d.stalls)
      if (f.lba < -450150 || f.lba > 450000 || f.ms < -1) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckAccepted(testbed::ParseAspiConfig(text));
  if (size == 0) return 0;
  std::string keyed = std::string("[adapter 0]\n[device 0:1]\n") +
                      kDeviceKeys[data[0] % (sizeof kDeviceKeys / sizeof *kDeviceKeys)] + " = " +
                      std::string(text.substr(1));
  CheckAccepted(testbed::ParseAspiConfig(keyed));
  return 0;
}
