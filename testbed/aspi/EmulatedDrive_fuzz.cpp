// Command blocks and parameter lists from the host are outside input to the drive: any
// sequence of them must be answered without a fault. Also feeds the configuration parser.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "testbed/aspi/AspiConfig.h"
#include "testbed/aspi/EmulatedDrive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  testbed::ParseAspiConfig(std::string_view(reinterpret_cast<const char*>(data), size));
  testbed::DeviceConfig config;
  config.vendorCommands = true;
  config.speed = 8;
  static const std::string dir = (std::filesystem::temp_directory_path() / "aspidrive-fuzz").string();
  std::filesystem::create_directories(dir);
  testbed::EmulatedDrive drive(config, dir);
  // Records: length byte (CDB length in the low 4 bits), CDB, 2-byte data length, data.
  int64_t now = 0;
  while (size >= 3) {
    int cdbLength = data[0] & 0x0F;
    size_t dataLength = static_cast<size_t>(data[1]) << 8 | data[2];
    data += 3;
    size -= 3;
    if (size < static_cast<size_t>(cdbLength) || cdbLength == 0) break;
    uint8_t cdb[16] = {};
    for (int i = 0; i < cdbLength; ++i) cdb[i] = data[i];
    data += cdbLength;
    size -= cdbLength;
    dataLength = dataLength < size ? dataLength : size;
    drive.Execute(cdb, cdbLength < 6 ? 6 : cdbLength, data, static_cast<uint32_t>(dataLength), now);
    data += dataLength;
    size -= dataLength;
    now += 1000;
  }
  return 0;
}
