#include "console/mail/SupportMessage.h"

namespace mail {
namespace {

std::string FileLine(const std::string& label, const FileFacts& f, bool withVersion) {
  std::string line = label + std::to_string(f.size) + " " + f.modified;
  if (withVersion) line += " v" + f.version;
  return line;
}

void AddFile(std::vector<std::string>& lines, const std::string& label, const std::optional<FileFacts>& f,
             bool withVersion) {
  if (f) lines.push_back(FileLine(label, *f, withVersion));
}

SettingField Number(std::string label, std::string name, SettingKey key = SettingKey::Engine,
                    std::string fallback = "0") {
  return {std::move(label), std::move(name), SettingKind::Number, key, std::move(fallback)};
}
SettingField Text(std::string label, std::string name, std::string fallback = "") {
  return {std::move(label), std::move(name), SettingKind::Text, SettingKey::Engine, std::move(fallback)};
}
SettingField Secret(std::string label, std::string name) {
  return {std::move(label), std::move(name), SettingKind::Secret, SettingKey::Engine, ""};
}
// Passwords never travel: the report only says whether one is set.
SettingField IsSet(std::string label, std::string name) {
  return {std::move(label), std::move(name), SettingKind::SecretIsSet, SettingKey::Engine, ""};
}

// Lines both engine sets end with. Boot activation and the mail port live in the Net key on
// every system, so they are read there whichever set is in force.
void AddCommonTail(std::vector<SettingField>& f) {
  f.push_back(Number("HgInit:  ", "Opt9", SettingKey::Net));
  f.push_back(Number("NoDialup: ", "Opt10", SettingKey::Net));
  f.push_back(Text("DefPorts: ", "Optd1"));
  f.push_back(Text("AdvPorts: ", "Optd2"));
  f.push_back(Text("Proxy:    ", "Proxy"));
  f.push_back(Number("SMTPPort: ", "SMTPPort", SettingKey::Net, "25"));
  f.push_back(Secret("E-Mail:   ", "EMA"));
  f.push_back(Secret("SMTP:     ", "EMS"));
  f.push_back(Text("UserFile: ", "PHR01", "None"));
}

}  // namespace

std::vector<SettingField> SettingsFields(bool winsock2) {
  std::vector<SettingField> f;
  if (winsock2) {
    f = {Number("Active:   ", "E00"), Number("Phrases:  ", "E01"), Number("Log V:    ", "LA18"),
         Number("Visited:  ", "LA02"), Number("IgEMail:  ", "P01"), Text("Ignore:   ", "P02"),
         Text("Deny:     ", "P03")};
    AddCommonTail(f);
    f.push_back(Text("GoodFile: ", "GURL02", "None"));
    f.push_back(IsSet("Password: ", "EMP"));
    f.push_back(IsSet("Maint Pw: ", "EMM"));
    return f;
  }
  f = {Number("Active:   ", "OptStat"), Number("Phrases:  ", "Opt1"), Number("Opt2:     ", "Opt2"),
       Number("Opt3:     ", "Opt3"),    Number("Visited:  ", "OptLogAll"), Number("GoodSite: ", "Opt5"),
       Number("IgEMail:  ", "Opt6"),    Text("Ignore:   ", "Opt7"),  Text("Deny:     ", "Opt8")};
  AddCommonTail(f);
  return f;
}

std::string SwapUsedPercent(std::uint64_t pageFileBytes, std::uint64_t pageFileFreeBytes) {
  const std::uint64_t totalKb = pageFileBytes / 1024;
  if (totalKb == 0) return "0%";
  const std::uint64_t usedBytes = pageFileBytes > pageFileFreeBytes ? pageFileBytes - pageFileFreeBytes : 0;
  const std::uint64_t usedKb = (usedBytes + 512) / 1024;
  return std::to_string(usedKb * 100 / totalKb) + "%";
}

std::string AdapterAddressText(const std::array<std::uint8_t, 6>& address) {
  std::string text;
  for (const std::uint8_t b : address) {
    if (!text.empty()) text += '.';
    text += std::to_string(b);
  }
  return text;
}

std::vector<std::string> VersionLines(const VersionFacts& v) {
  std::vector<std::string> lines = {"*** VERSIONS ***", "Using v" + v.program};
  AddFile(lines, "Wsock32: ", v.wsock32, true);
  AddFile(lines, "Stcp: ", v.stcp, false);
  AddFile(lines, "Wsock32a: ", v.wsock32a, false);
  AddFile(lines, "Wsock32b: ", v.wsock32b, false);
  AddFile(lines, "WsockC97: ", v.wsockc97, true);
  lines.push_back(v.lsp ? FileLine("LSP      : ", *v.lsp, true) : "LSP      :  Not found");
  if (v.comctl32) lines.push_back("Comctl32: v" + v.comctl32->version);
  lines.push_back(v.winsock2    ? "WSOCK32.DLL is Winsock 2"
                  : v.oldEngine ? "WSOCK32.DLL is Hearthguard 97"
                                : "WSOCK32.DLL appears to be Win95/NT.");
  lines.push_back("Windows " + v.windows + " installed.");
  lines.push_back(" ");
  return lines;
}

std::vector<std::string> MachineLines(const MachineFacts& m) {
  std::vector<std::string> lines = {
      "CPU:     " + std::to_string(m.processorType + (m.intel ? 80000 : 0)),
      "Drives:  " + m.drives,
      "RAM:     " + std::to_string(m.physicalBytes / 1024),
      "Used:    " + std::to_string(m.memoryLoad) + "%",
      "Swap:    " + std::to_string(m.pageFileBytes / 1024),
      "SwUsed:  " + SwapUsedPercent(m.pageFileBytes, m.pageFileFreeBytes),
      " "};
  if (m.network) {
    lines.push_back("Network: Yes");
    lines.push_back("Nic:    " + (m.adapterAddress ? AdapterAddressText(*m.adapterAddress) : std::string("Unknown")));
  } else {
    lines.push_back("Network: No");
  }
  lines.push_back(" ");
  return lines;
}

std::vector<std::string> CustomListLines(const std::string& heading, const std::optional<std::vector<std::string>>& list,
                                         const std::string& missing) {
  std::vector<std::string> lines = {heading};
  if (list) {
    for (const std::string& entry : *list) lines.push_back("  " + entry);
    lines.push_back(" ");
  } else {
    lines.push_back(missing);
  }
  lines.push_back(" ");
  return lines;
}

std::vector<std::string> SupportBody(const SupportFacts& facts) {
  std::vector<std::string> body = facts.messageLines;
  const auto add = [&body](const std::vector<std::string>& lines) { body.insert(body.end(), lines.begin(), lines.end()); };
  add({" ", "Hg User: " + facts.hgUser, "Win User: " + facts.winUser, "Company:  " + facts.company, " "});
  add(VersionLines(facts.versions));
  add(MachineLines(facts.machine));
  if (!facts.browser.empty()) body.push_back("Users browser: " + facts.browser);
  body.push_back(" ");
  for (const auto& [label, value] : facts.settings) body.push_back(label + value);
  add({"Gotfrom:  " + facts.gotFrom, " "});
  if (facts.attachLogs) body.push_back(" ");
  add(CustomListLines("** Custom Bad Site List Contents **", facts.blockList, " No custom bad sites defined"));
  add(CustomListLines("** Custom Good Site List Contents **", facts.allowList, " No custom good sites defined"));
  return body;
}

MailMessage SupportMessage(int mailTo, const std::string& mailToText, const std::string& programVersion,
                           const std::string& userAddress, std::vector<std::string> body,
                           std::vector<Attachment> attachments) {
  MailMessage m;
  if (mailTo == 1) {
    m.recipients = {kSiteListAddress};
    m.subject = mailToText;
  } else {
    m.recipients = {kSupportAddress};
    m.subject = "Hearthguard v" + programVersion + " Support";
  }
  m.senderAddress = userAddress;
  m.senderName = kSenderName;
  m.extraHeaders = {"X-Mailer: Hearthguard 99 v" + programVersion};
  m.body = std::move(body);
  m.attachments = std::move(attachments);
  return m;
}

}  // namespace mail
