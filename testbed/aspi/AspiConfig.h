#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "testbed/aspi/CdAddress.h"

// What the test bed's ASPI layer and its drives are told to be (the format is in README.md).
namespace testbed {

struct SenseCode {
  uint8_t key = 0;
  uint8_t asc = 0;
  uint8_t ascq = 0;
  bool operator==(const SenseCode&) const = default;
};

struct CommandFault {
  uint8_t opcode = 0;
  SenseCode sense;
  bool once = false;
};

struct WriteErrorFault {
  int lba = 0;
  SenseCode sense;
};

struct StallFault {
  int lba = 0;
  int ms = -1;  // -1: until the ASPI time-out
};

enum class DiscState { None, Blank, Appendable, Complete };

struct DeviceConfig {
  int adapter = 0;
  int target = 1;
  int type = 5;
  std::string vendor = "TESTBED";
  std::string product = "CDR-EMU";
  std::string revision = "1.00";
  std::string vendorSpecific = "EMUL";
  DiscState disc = DiscState::Blank;
  Msf leadInStart{97, 26, 66};
  Msf lastLeadOut{79, 59, 74};
  int speed = 0;  // multiples of 75 sectors/s; 0 = unlimited
  int driveBufferKb = 2048;
  std::set<int> writeTypes{2, 3};
  std::set<int> blockTypes{1, 2, 3, 8};
  int page05Length = 0x36;
  bool vendorCommands = false;
  int gapLeadIn = -1;  // -1: from the lead-in start
  int gapLeadOut = kLeadOutSectors;
  bool unitAttention = false;
  bool pqCrcInverted = false;
  bool underrunFails = false;
  std::string image = "disc";
  std::vector<CommandFault> commandFaults;
  std::vector<WriteErrorFault> writeErrors;
  std::vector<StallFault> stalls;
};

struct AdapterConfig {
  int targets = 8;
  uint32_t maxTransfer = 0x10000;
};

struct AspiConfig {
  std::string outputDir;
  int supportStatus = -1;  // -1: 0x01, or 0xE8 without adapters
  bool aspiBuffer = true;
  uint32_t aspiBufferMax = 0x80000;
  std::vector<AdapterConfig> adapters;
  std::vector<DeviceConfig> devices;
};

struct ConfigResult {
  AspiConfig config;
  std::string error;  // empty when the text was good
};

ConfigResult ParseAspiConfig(std::string_view text);
AspiConfig DefaultAspiConfig();

}  // namespace testbed
