#include "console/mail/SupportReport.h"

#include <windows.h>

#include <fstream>
#include <sstream>

#include "console/DayNumber.h"
#include "console/EngineContract.h"
#include "console/SettingsStore.h"
#include "console/SystemProbes.h"
#include "console/filters/TextCipher.h"
#include "console/mail/MachineProbe.h"
#include "console/mail/SupportMessage.h"

namespace mail {
namespace {

const std::string kWindowsKey = "Software\\Microsoft\\Windows\\CurrentVersion";

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string ProgramPath() {
  char path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  return n > 0 && n < MAX_PATH ? std::string(path, n) : std::string();
}

std::optional<FileFacts> FileFactsOf(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!probes::FileIsPresent(path) || !GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
    return std::nullopt;
  FileFacts f;
  f.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  FILETIME local;
  SYSTEMTIME t;
  if (FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) && FileTimeToSystemTime(&local, &t))
    f.modified = settings::DateTimeDisplayText(
        daynumber::FromCivil({t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds}));
  f.version = probes::FileVersionText(path);
  return f;
}

VersionFacts ProbeVersions(const std::string& programVersion) {
  const std::string sys = probes::SystemDir() + "\\";
  VersionFacts v;
  v.program = programVersion;
  v.wsock32 = FileFactsOf(sys + "WSOCK32.DLL");
  v.stcp = FileFactsOf(sys + "STCP.DLL");
  v.wsock32a = FileFactsOf(sys + "WSOCK32a.DLL");
  v.wsock32b = FileFactsOf(sys + "WSOCK32b.DLL");
  v.wsockc97 = FileFactsOf(sys + "WSOCKC97.DLL");
  v.lsp = FileFactsOf(engine::ProviderPath());
  v.comctl32 = FileFactsOf(sys + "COMCTL32.DLL");
  v.winsock2 = probes::HasWinsock2();
  v.oldEngine = !v.winsock2 && engine::OldEngineInstalled();
  v.windows = probes::WindowsVersionText();
  return v;
}

std::string ReadSetting(const SettingField& f) {
  const std::string key = f.key == SettingKey::Net ? settings::kNetKey : settings::EngineKey();
  switch (f.kind) {
    case SettingKind::Number:
      return std::to_string(settings::ReadRegValue(HKEY_LOCAL_MACHINE, key, f.name, std::stoi(f.fallback)));
    case SettingKind::Text:
      return settings::ReadRegValue(HKEY_LOCAL_MACHINE, key, f.name, f.fallback);
    case SettingKind::Secret:
      return settings::ReadSecret(f.name);
    case SettingKind::SecretIsSet:
      return settings::ReadSecret(f.name).empty() ? "not set" : "set";
  }
  return {};
}

// One odd value must not keep the user from reaching support: it is reported, not raised.
std::vector<std::pair<std::string, std::string>> ReadSettings() {
  std::vector<std::pair<std::string, std::string>> lines;
  for (const SettingField& f : SettingsFields(probes::HasWinsock2())) {
    try {
      lines.emplace_back(f.label, ReadSetting(f));
    } catch (const settings::RegistryError&) {
      lines.emplace_back(f.label, "(unreadable)");
    }
  }
  return lines;
}

std::string CurrentViolationsFile() {
  return probes::HasWinsock2() ? settings::ReadRegValue(HKEY_LOCAL_MACHINE, settings::kNet98Key, "LA05", "")
                               : settings::ReadRegValue(HKEY_LOCAL_MACHINE, settings::kNetKey, "AltFile", "");
}

std::vector<Attachment> LogAttachments() {
  const std::string win = probes::WindowsDir() + "\\";
  std::vector<std::string> paths;
  for (const char* name : {"hglsplog.txt", "filtlog.txt", "regnet98.txt", "regnet.txt", "regrun.txt", "StartUp.txt"})
    paths.push_back(win + name);
  paths.push_back(CurrentViolationsFile());
  std::vector<Attachment> attachments;
  for (const std::string& path : paths) {
    if (path.empty() || !probes::FileIsPresent(path)) continue;
    if (std::optional<std::string> bytes = ReadWholeFile(path))
      attachments.push_back({path.substr(path.find_last_of("\\/") + 1), std::move(*bytes)});
  }
  return attachments;
}

// "PHR01" and "GURL02" are read from the engine set in force, where the custom list dialog keeps them.
std::string CustomListPath(const std::string& value) {
  return settings::ReadRegValue(HKEY_LOCAL_MACHINE, settings::EngineKey(), value, "");
}

}  // namespace

MailServer ConfiguredMailServer() {
  MailServer server;
  server.host = settings::ReadRegValue(HKEY_LOCAL_MACHINE, settings::kNetKey, "SMTP", kDefaultMailServer);
  const int port = settings::ReadRegValue(HKEY_LOCAL_MACHINE, settings::kNetKey, "SMTPPort", 25);
  server.port = port > 0 && port < 65536 ? static_cast<unsigned short>(port) : 25;
  return server;
}

std::string ConfiguredSenderAddress() { return settings::ReadSecret("EMA"); }

std::optional<std::vector<std::string>> ReadCustomListFile(const std::string& path) {
  if (path.empty() || !probes::FileIsPresent(path)) return std::nullopt;
  const std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes) return std::nullopt;
  cipher::CipherState decipher;
  decipher.SetSeed(cipher::CipherKey);
  std::vector<std::string> lines;
  std::istringstream in(*bytes);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(decipher.Decrypt(line));
  }
  return lines;
}

MailMessage BuildSupportMessage(const SupportRequest& request) {
  const std::string programVersion = probes::FileVersionText(ProgramPath());
  SupportFacts facts;
  facts.messageLines = request.messageLines;
  facts.hgUser = settings::ReadRegValue(HKEY_CURRENT_USER, settings::kUserKey, "UserName", "No user name found");
  facts.winUser = settings::ReadRegValue(HKEY_LOCAL_MACHINE, kWindowsKey, "RegisteredOwner", "None");
  facts.company = settings::ReadRegValue(HKEY_LOCAL_MACHINE, kWindowsKey, "RegisteredOrganization", "None");
  facts.versions = ProbeVersions(programVersion);
  facts.machine = ProbeMachine();
  facts.browser = request.browser;
  facts.settings = ReadSettings();
  facts.gotFrom = settings::ReadRegValue(HKEY_CURRENT_USER, settings::kUserKey, "GotFrom", "");
  facts.attachLogs = request.attachLogs;
  facts.blockList = ReadCustomListFile(CustomListPath("PHR01"));
  facts.allowList = ReadCustomListFile(CustomListPath("GURL02"));
  return SupportMessage(request.mailTo, request.mailToText, programVersion, ConfiguredSenderAddress(),
                        SupportBody(facts), request.attachLogs ? LogAttachments() : std::vector<Attachment>{});
}

}  // namespace mail
