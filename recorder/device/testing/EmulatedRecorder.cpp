#include "recorder/device/testing/EmulatedRecorder.h"

#include <shlwapi.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace device::test {

namespace {

int sequence = 0;

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream stream(line);
  std::string field;
  while (std::getline(stream, field, '\t')) fields.push_back(field);
  return fields;
}

std::string HexOnly(const std::string& text) {
  if (text == "-") return "";
  std::string hex;
  for (char c : text) {
    if (std::isxdigit(static_cast<unsigned char>(c))) hex.push_back(static_cast<char>(std::tolower(c)));
  }
  return hex;
}

void SetConfigVariable(const std::string& path) {
  SetEnvironmentVariableA("WNASPI32_CONFIG", path.empty() ? nullptr : path.c_str());
  _putenv(("WNASPI32_CONFIG=" + path).c_str());
}

}  // namespace

EmulatedRecorder::EmulatedRecorder() {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  folder = std::string(temp) + "tunepress-aspi-" + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(++sequence);
  CreateDirectoryA(folder.c_str(), nullptr);
}

EmulatedRecorder::~EmulatedRecorder() {
  SetConfigVariable("");
  // Double NUL-terminated for SHFileOperation.
  std::string from = folder + '\0';
  SHFILEOPSTRUCTA remove = {};
  remove.wFunc = FO_DELETE;
  remove.pFrom = from.c_str();
  remove.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
  SHFileOperationA(&remove);
}

void EmulatedRecorder::Configure(const std::string& sections) {
  const std::string path = folder + "\\wnaspi32.ini";
  std::ofstream(path) << "[aspi]\noutput_dir = " << folder << "\n" << sections;
  SetConfigVariable(path);
}

std::vector<TraceRow> EmulatedRecorder::Trace() const {
  std::vector<TraceRow> rows;
  std::ifstream trace(folder + "\\trace.txt");
  std::string line;
  while (std::getline(trace, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> f = SplitTabs(line);
    if (f.size() < 12) continue;
    rows.push_back({f[3], f[4], HexOnly(f[5]), f[6], std::atoi(f[7].c_str()), f[11]});
  }
  return rows;
}

std::vector<TraceRow> EmulatedRecorder::Commands() const {
  std::vector<TraceRow> rows = Trace();
  std::erase_if(rows, [](const TraceRow& row) { return row.command != "EXEC"; });
  return rows;
}

std::string EmulatedRecorder::BesideProgram(const char* name) {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string program(path, n);
  return program.substr(0, program.find_last_of('\\') + 1) + name;
}

ScratchMachineKey::ScratchMachineKey()
    : name("Software\\tunepress-tests\\machine-" + std::to_string(GetCurrentProcessId())) {
  RegCreateKeyExA(HKEY_CURRENT_USER, name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &scratch, nullptr);
  RegOverridePredefKey(HKEY_LOCAL_MACHINE, scratch);
}

ScratchMachineKey::~ScratchMachineKey() {
  RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
  RegCloseKey(scratch);
  SHDeleteKeyA(HKEY_CURRENT_USER, name.c_str());
}

}  // namespace device::test
