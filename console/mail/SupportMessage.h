#pragma once
// The support request: the user's text followed by a block of system and configuration facts,
// addressed to the vendor's support or site-list administrator. Portable: the Win32 edge
// (SupportFacts.cpp) gathers the facts, this unit words them line by line.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/mail/MailMessage.h"

namespace mail {

inline const std::string kSupportAddress = "support@hearthguard.example.com";
inline const std::string kSiteListAddress = "sitelist@hearthguard.example.com";
inline const std::string kDefaultMailServer = "mail.hearthguard.example.com";
inline const std::string kSenderName = "Registered User";

// A file of the system folder as the report shows it.
struct FileFacts {
  std::uint64_t size = 0;
  std::string modified;  // date and time as the user reads them
  std::string version;   // FileVersion text
};

struct VersionFacts {
  std::string program;
  std::optional<FileFacts> wsock32, stcp, wsock32a, wsock32b, wsockc97, lsp, comctl32;
  bool winsock2 = false;
  bool oldEngine = false;
  std::string windows;  // WindowsVersionText
};

struct MachineFacts {
  unsigned processorType = 0;
  bool intel = true;
  std::string drives;  // letters A to Z, removable drives in lower case
  std::uint64_t physicalBytes = 0;
  unsigned memoryLoad = 0;  // percent
  std::uint64_t pageFileBytes = 0;
  std::uint64_t pageFileFreeBytes = 0;
  bool network = false;
  std::optional<std::array<std::uint8_t, 6>> adapterAddress;  // none when the query failed
};

// Where one line of the settings block comes from and how it is shown.
enum class SettingKind { Number, Text, Secret, SecretIsSet };
enum class SettingKey { Engine, Net };
struct SettingField {
  std::string label;
  std::string name;
  SettingKind kind;
  SettingKey key;
  std::string fallback;  // shown when the value is missing
};
std::vector<SettingField> SettingsFields(bool winsock2);

struct SupportFacts {
  std::vector<std::string> messageLines;
  std::string hgUser, winUser, company;
  VersionFacts versions;
  MachineFacts machine;
  std::string browser;
  std::vector<std::pair<std::string, std::string>> settings;  // label, value
  std::string gotFrom;
  bool attachLogs = false;
  std::optional<std::vector<std::string>> blockList, allowList;  // deciphered; none: no file
};

std::string SwapUsedPercent(std::uint64_t pageFileBytes, std::uint64_t pageFileFreeBytes);
std::string AdapterAddressText(const std::array<std::uint8_t, 6>& address);
std::vector<std::string> VersionLines(const VersionFacts& v);
std::vector<std::string> MachineLines(const MachineFacts& m);
std::vector<std::string> CustomListLines(const std::string& heading, const std::optional<std::vector<std::string>>& list,
                                         const std::string& missing);
std::vector<std::string> SupportBody(const SupportFacts& facts);

// Index 0 of the recipient list goes to technical support, index 1 to the site-list administrator.
MailMessage SupportMessage(int mailTo, const std::string& mailToText, const std::string& programVersion,
                           const std::string& userAddress, std::vector<std::string> body,
                           std::vector<Attachment> attachments);

}  // namespace mail
