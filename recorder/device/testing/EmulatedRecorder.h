// Test support for tests against the test bed's emulated recorder (WNASPI32.DLL beside the test):
// a scratch folder with its configuration file, the DLL's command trace read back, and
// HKEY_LOCAL_MACHINE mapped to a scratch key.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace device::test {

struct TraceRow {
  std::string target;   // "adapter:target"
  std::string command;  // HA_INQUIRY, DEV_TYPE, EXEC, TIMEOUTS, ...
  std::string cdb;      // lower-case hex without blanks, "" for none
  std::string direction;
  int length = 0;
  std::string sense;
};

class EmulatedRecorder {
 public:
  EmulatedRecorder();
  ~EmulatedRecorder();
  EmulatedRecorder(const EmulatedRecorder&) = delete;
  EmulatedRecorder& operator=(const EmulatedRecorder&) = delete;

  // Writes the configuration read by the next binding of ASPI; output goes to the scratch folder.
  void Configure(const std::string& sections);
  std::vector<TraceRow> Trace() const;
  // Only the EXEC rows: the command blocks the drive was sent.
  std::vector<TraceRow> Commands() const;
  std::string Folder() const { return folder; }
  // Full path of a file beside the test program.
  static std::string BesideProgram(const char* name);

 private:
  std::string folder;
};

class ScratchMachineKey {
 public:
  ScratchMachineKey();
  ~ScratchMachineKey();
  ScratchMachineKey(const ScratchMachineKey&) = delete;
  ScratchMachineKey& operator=(const ScratchMachineKey&) = delete;

 private:
  std::string name;
  HKEY scratch = nullptr;
};

}  // namespace device::test
