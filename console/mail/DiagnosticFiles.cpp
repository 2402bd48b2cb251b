#include "console/mail/DiagnosticFiles.h"

#include <fstream>
#include <optional>

#include "console/SettingsStore.h"
#include "console/SystemProbes.h"

namespace mail {
namespace {

// Written beside the target and moved over it, so a failed write never leaves half a file.
void ReplaceFile(const std::string& path, const std::string& content) {
  const std::string temporary = path + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out.write(content.data(), static_cast<std::streamsize>(content.size()))) return;
  }
  if (!MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) DeleteFileA(temporary.c_str());
}

std::optional<std::string> DumpKey(const std::string& key) {
  HKEY raw = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &raw) != ERROR_SUCCESS) return std::nullopt;
  const settings::RegKey open(raw);
  DWORD count = 0, longestName = 0, longestData = 0;
  if (RegQueryInfoKeyA(raw, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, &longestName, &longestData,
                       nullptr, nullptr) != ERROR_SUCCESS)
    return std::nullopt;
  std::string dump;
  for (DWORD i = 0; i < count; ++i) {
    std::string name(longestName + 1, '\0');
    std::vector<unsigned char> data(longestData + 1);
    DWORD nameLength = static_cast<DWORD>(name.size()), dataLength = static_cast<DWORD>(data.size()), type = 0;
    if (RegEnumValueA(raw, i, name.data(), &nameLength, nullptr, &type, data.data(), &dataLength) != ERROR_SUCCESS)
      return std::nullopt;
    name.resize(nameLength);
    data.resize(dataLength);
    const std::string line = RegistryDumpLine(name, type, data);
    if (!line.empty()) dump += line + "\r\n";
  }
  return dump;
}

void WriteDump(const std::string& key, const std::string& file) {
  if (const std::optional<std::string> dump = DumpKey(key)) ReplaceFile(probes::WindowsDir() + "\\" + file, *dump);
}

void WriteStartUpList() {
  const std::string pattern = probes::WindowsDir() + "\\Start Menu\\Programs\\StartUp\\*.LNK";
  WIN32_FIND_DATAA found;
  std::string list;
  const HANDLE search = FindFirstFileA(pattern.c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if (found.cFileName[0] != '.') list += std::string(found.cFileName) + "\r\n";
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  ReplaceFile(probes::WindowsDir() + "\\StartUp.txt", list);
}

}  // namespace

std::string RegistryDumpLine(const std::string& name, DWORD type, const std::vector<unsigned char>& data) {
  const std::string label = (name.empty() ? "Default" : name) + "=";
  switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
      const std::string text(data.begin(), data.end());
      return label + text.substr(0, text.find('\0'));
    }
    case REG_DWORD: {
      DWORD value = 0;
      memcpy(&value, data.data(), std::min(data.size(), sizeof value));
      return label + std::to_string(value);
    }
    case REG_BINARY: {
      static constexpr char kHex[] = "0123456789ABCDEF";
      std::string hex;
      for (const unsigned char b : data) hex += {kHex[b >> 4], kHex[b & 15]};
      return label + hex;
    }
    default:
      return {};
  }
}

void WriteDiagnosticFiles() {
  WriteStartUpList();
  WriteDump(settings::kNet98Key, "RegNet98.txt");
  WriteDump(settings::kRunKey, "RegRun.txt");
  WriteDump(settings::kNetKey, "RegNet.txt");
}

void DeleteSentDiagnostics() {
  for (const std::string& name : kDeletedAfterSending) {
    const std::string path = probes::WindowsDir() + "\\" + name;
    if (probes::FileIsPresent(path)) probes::ForceDeleteFile(path);
  }
}

}  // namespace mail
