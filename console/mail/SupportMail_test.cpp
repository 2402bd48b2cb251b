// The support request end to end inside the console process: diagnostic files from the real
// registry, the report gathered from it, and the message sent over Winsock to aiosmtpd on
// loopback and read back by Python's email package.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

#include "console/SettingsStore.h"
#include "console/SystemProbes.h"
#include "console/filters/TextCipher.h"
#include "console/mail/DiagnosticFiles.h"
#include "console/mail/SmtpClient.h"
#include "console/mail/SupportMessage.h"
#include "console/mail/SupportReport.h"
#include "console/mail/SupportMailRun.h"
#include "console/mail/SupportSender.h"
#include "console/mail/testing/RecordedWindows.h"
#include "console/mail/testing/SmtpSink.h"
#include "console/testing/ConsoleFixture.h"

namespace mail {
namespace {

using Lines = std::vector<std::string>;
using namespace std::chrono_literals;

std::string WinFile(const std::string& name) { return probes::WindowsDir() + "\\" + name; }

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string EncipheredList(const Lines& lines) {
  cipher::CipherState encipher;
  encipher.SetSeed(cipher::CipherKey);
  std::string file;
  for (const std::string& line : lines) file += encipher.Encrypt(line) + "\r\n";
  return file;
}

void SetRaw(const std::string& key, const std::string& name, DWORD type, const std::string& data) {
  HKEY raw = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &raw, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExA(raw, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(data.data()),
                           static_cast<DWORD>(data.size())),
            ERROR_SUCCESS);
  RegCloseKey(raw);
}

struct RecordedEvents : SmtpEvents {
  void OnOpen() override { seen.push_back("open"); }
  void OnPrepare() override { seen.push_back("prepare"); }
  void OnSending() override { seen.push_back("sending"); }
  void OnProgress(std::size_t) override {
    if (seen.back() != "progress") seen.push_back("progress");
  }
  void OnClosing() override { seen.push_back("closing"); }
  void OnClosed() override { seen.push_back("closed"); }
  void OnError(const std::string& message) override { errors.push_back(message); }
  Lines seen, errors;
};

// True when `wanted` appears in `all` in this order, as one unbroken run.
bool ContainsRun(const Lines& all, const Lines& wanted) {
  return std::search(all.begin(), all.end(), wanted.begin(), wanted.end()) != all.end();
}

class SupportMail : public console::testing::ConsoleFixture {
 protected:
  static void SetUpTestSuite() { sink = std::make_unique<mail::testing::SmtpSink>(); }
  static void TearDownTestSuite() { sink.reset(); }

  void SetUp() override {
    ConsoleFixture::SetUp();
    ASSERT_TRUE(sink->Ready()) << "the test mail servers did not start";
    for (const char* name : {"filtlog.txt", "hglsplog.txt", "RegNet98.txt", "RegNet.txt", "RegRun.txt", "StartUp.txt"})
      DeleteFileA(WinFile(name).c_str());
  }

  bool Send(const MailMessage& message, const std::string& behaviour, RecordedEvents& events) {
    SmtpClient client(events);
    client.host = "127.0.0.1";
    client.port = sink->Port(behaviour);
    client.timeout = 2s;
    return SendSupportMail(client, message);
  }

  static std::unique_ptr<mail::testing::SmtpSink> sink;
};

std::unique_ptr<mail::testing::SmtpSink> SupportMail::sink;

TEST_F(SupportMail, DiagnosticFilesDumpEveryValueOfEachKey) {
  SetRaw(settings::kNet98Key, "Bin", REG_BINARY, std::string("\x00\x7F\xAB", 3));
  SetDword(HKEY_LOCAL_MACHINE, settings::kNet98Key, "E00", 4000000000u);
  SetText(HKEY_LOCAL_MACHINE, settings::kNet98Key, "Proxy", "proxy.example.com:8080");
  SetText(HKEY_LOCAL_MACHINE, settings::kNet98Key, "", "unnamed");
  SetRaw(settings::kNet98Key, "Path", REG_EXPAND_SZ, std::string("%windir%\\x\0", 12));
  SetRaw(settings::kNet98Key, "Multi", REG_MULTI_SZ, std::string("a\0b\0\0", 5));
  SetText(HKEY_LOCAL_MACHINE, settings::kRunKey, "CInit", "INITSYS.EXE");
  WriteFile(WinFile("RegNet.txt"), "kept as it was");  // there is no Net key to dump

  const std::string startUp = probes::WindowsDir() + "\\Start Menu\\Programs\\StartUp";
  CreateDirectoryA((probes::WindowsDir() + "\\Start Menu").c_str(), nullptr);
  CreateDirectoryA((probes::WindowsDir() + "\\Start Menu\\Programs").c_str(), nullptr);
  CreateDirectoryA(startUp.c_str(), nullptr);
  for (const char* name : {"Filter.LNK", ".hidden.lnk", "notes.txt"}) WriteFile(startUp + "\\" + name, "x");

  WriteDiagnosticFiles();

  const std::string net98 = ReadFile(WinFile("RegNet98.txt"));
  for (const char* line : {"Bin=007FAB\r\n", "E00=4000000000\r\n", "Proxy=proxy.example.com:8080\r\n",
                           "Default=unnamed\r\n", "Path=%windir%\\x\r\n"})
    EXPECT_NE(net98.find(line), std::string::npos) << line << " in\n" << net98;
  EXPECT_EQ(net98.find("Multi"), std::string::npos);
  EXPECT_EQ(ReadFile(WinFile("RegRun.txt")), "CInit=INITSYS.EXE\r\n");
  EXPECT_EQ(ReadFile(WinFile("RegNet.txt")), "kept as it was");
  EXPECT_EQ(ReadFile(WinFile("StartUp.txt")), "Filter.LNK\r\n");
  for (const char* name : {"Filter.LNK", ".hidden.lnk", "notes.txt"}) DeleteFileA((startUp + "\\" + name).c_str());
}

struct ReportCase {
  bool winsock2;
  int mailTo;
  Lines blockEntries;  // the block list file's entries; the allow list file is empty
  Lines settingsBlock;
};

class SupportReportSent : public SupportMail, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(SupportReportSent, PythonReadsBackEveryLineAndAttachment) {
  const ReportCase& c = GetParam();
  SetWinsock2(c.winsock2);
  const std::string engine = c.winsock2 ? settings::kNet98Key : settings::kNetKey;
  SetDword(HKEY_LOCAL_MACHINE, engine, c.winsock2 ? "E00" : "OptStat", 1);
  SetText(HKEY_LOCAL_MACHINE, engine, "Proxy", "proxy.example.com:8080");
  SetDword(HKEY_LOCAL_MACHINE, settings::kNetKey, "SMTPPort", 2525);
  settings::WriteSecret("EMA", "parent@example.org");
  settings::WriteSecret("EMP", "secret-primary");
  settings::WriteSecret("EMM", "secret-maint");
  SetText(HKEY_CURRENT_USER, settings::kUserKey, "UserName", "Ann");
  SetText(HKEY_CURRENT_USER, settings::kUserKey, "GotFrom", "CD-ROM");
  const std::string blockList = SysDir() + "\\usrfil.dll";
  WriteFile(blockList, EncipheredList(c.blockEntries));
  SetText(HKEY_LOCAL_MACHINE, engine, "PHR01", blockList);
  const std::string allowList = SysDir() + "\\usrgfil.dll";
  WriteFile(allowList, "");
  SetText(HKEY_LOCAL_MACHINE, engine, "GURL02", allowList);

  std::string binary;
  for (int i = 0; i < 256; ++i) binary += static_cast<char>(i);
  WriteFile(WinFile("hglsplog.txt"), binary);
  const std::string dotted = ".first\r\n..second\r\n.\r\nlast";
  WriteFile(WinFile("filtlog.txt"), dotted);

  SupportRequest request;
  request.mailTo = c.mailTo;
  request.mailToText = c.mailTo == 1 ? "Hearthguard site list administrator" : "Hearthguard 99 Tech Support";
  request.messageLines = {"Pages do not load.", ".a line with a dot", ".", ""};
  request.browser = "Microsoft Internet Explorer 4.x";
  request.attachLogs = true;
  const MailMessage message = BuildSupportMessage(request);

  const std::size_t before = sink->Received().size();
  RecordedEvents events;
  ASSERT_TRUE(Send(message, "ok", events)) << (events.errors.empty() ? "" : events.errors[0]);
  ASSERT_TRUE(sink->WaitForMessages(before + 1));
  const mail::testing::ReceivedMail got = sink->Received().back();

  const std::string to = c.mailTo == 1 ? kSiteListAddress : kSupportAddress;
  EXPECT_EQ(got.rcpt, Lines{to});
  EXPECT_EQ(got.to, to);
  EXPECT_EQ(got.mailFrom, "parent@example.org");
  EXPECT_EQ(got.fromAddr, "parent@example.org");
  EXPECT_EQ(got.fromName, "Registered User");
  const std::string version = probes::FileVersionText([] {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return std::string(path);
  }());
  EXPECT_EQ(got.subject, c.mailTo == 1 ? "Hearthguard site list administrator" : "Hearthguard v" + version + " Support");
  EXPECT_EQ(got.xMailer, "Hearthguard 99 v" + version);
  EXPECT_EQ(got.charset, "us-ascii");

  EXPECT_EQ(got.body, message.body);
  EXPECT_TRUE(ContainsRun(got.body, {"Pages do not load.", ".a line with a dot", ".", "", " ", "Hg User: Ann",
                                     "Win User: None", "Company:  None", " ", "*** VERSIONS ***"}));
  Lines settingsBlock = c.settingsBlock;
  for (std::string& line : settingsBlock) {
    if (line == "UserFile: ") line += blockList;
    if (line == "GoodFile: ") line += allowList;
  }
  EXPECT_TRUE(ContainsRun(got.body, settingsBlock)) << ::testing::PrintToString(got.body);
  EXPECT_TRUE(ContainsRun(got.body, {"Users browser: Microsoft Internet Explorer 4.x", " "}));
  Lines lists = {"Gotfrom:  CD-ROM", " ", " ", "** Custom Bad Site List Contents **"};
  for (const std::string& entry : c.blockEntries) lists.push_back("  " + entry);
  lists.insert(lists.end(), {" ", " ", "** Custom Good Site List Contents **", " ", " "});
  EXPECT_TRUE(ContainsRun(got.body, lists));
  EXPECT_EQ(got.body.back(), " ");
  for (const std::string& line : got.body) EXPECT_EQ(line.find("secret-"), std::string::npos) << line;

  const std::vector<std::pair<std::string, std::string>> attachments = {{"hglsplog.txt", binary},
                                                                        {"filtlog.txt", dotted}};
  EXPECT_EQ(got.attachments, attachments);
  EXPECT_EQ(events.seen, (Lines{"open", "prepare", "sending", "progress", "closing", "closed"}));
  EXPECT_FALSE(probes::FileIsPresent(WinFile("filtlog.txt")));
}

INSTANTIATE_TEST_SUITE_P(
    EngineSets, SupportReportSent,
    ::testing::Values(
        ReportCase{true, 0, {"[bad.example.com]", "[naughty phrase]"},
                   {"Active:   1", "Phrases:  0", "Log V:    0", "Visited:  0", "IgEMail:  0", "Ignore:   ",
                    "Deny:     ", "HgInit:  0", "NoDialup: 0", "DefPorts: ", "AdvPorts: ",
                    "Proxy:    proxy.example.com:8080", "SMTPPort: 2525", "E-Mail:   parent@example.org",
                    "SMTP:     ", "UserFile: ", "GoodFile: ", "Password: set", "Maint Pw: set"}},
        ReportCase{false, 1, {},
                   {"Active:   1", "Phrases:  0", "Opt2:     0", "Opt3:     0", "Visited:  0", "GoodSite: 0",
                    "IgEMail:  0", "Ignore:   ", "Deny:     ", "HgInit:  0", "NoDialup: 0", "DefPorts: ",
                    "AdvPorts: ", "Proxy:    proxy.example.com:8080", "SMTPPort: 2525",
                    "E-Mail:   parent@example.org", "SMTP:     ", "UserFile: "}}));

TEST_F(SupportMail, FallsBackToHeloForAnOldServer) {
  settings::WriteSecret("EMA", "parent@example.org");
  const std::size_t before = sink->Received().size();
  RecordedEvents events;
  EXPECT_TRUE(Send(BuildSupportMessage({}), "helo", events));
  ASSERT_TRUE(sink->WaitForMessages(before + 1));
  EXPECT_EQ(sink->Received().back().fromAddr, "parent@example.org");
}

const std::vector<std::string> kDiagnostics = {"filtlog.txt", "RegNet98.txt", "RegNet.txt", "RegRun.txt", "StartUp.txt"};

TEST_F(SupportMail, EveryFailingStageTellsTheUserAndKeepsTheFiles) {
  settings::WriteSecret("EMA", "parent@example.org");
  SetText(HKEY_LOCAL_MACHINE, settings::kNetKey, "SMTP", "127.0.0.1");
  for (const char* behaviour : {"refused", "mail", "rcpt", "data", "drop", "stall"}) {
    for (const std::string& name : kDiagnostics) WriteFile(WinFile(name), "x");
    SetDword(HKEY_LOCAL_MACHINE, settings::kNetKey, "SMTPPort", sink->Port(behaviour));
    mail::testing::RecordedWindows windows;
    // Only the silent server needs the time-out to pass; the others fail by what they answer, which
    // a busy machine may deliver late.
    EXPECT_FALSE(RunSupportMail({}, windows, std::string(behaviour) == "stall" ? 2s : 30s)) << behaviour;
    EXPECT_EQ(windows.errors, Lines{"Your message could not be sent."}) << behaviour;
    EXPECT_EQ(windows.message, "Error sending message.");
    ASSERT_EQ(windows.log.size(), 1u) << behaviour;
    EXPECT_EQ(windows.log[0].rfind(" SMTP Error: ", 0), 0u) << windows.log[0];
    EXPECT_EQ(windows.calls, (Lines{"disable", "show Message Progress", "dial", "hang up", "enable", "close"}));
    for (const std::string& name : kDiagnostics) EXPECT_TRUE(probes::FileIsPresent(WinFile(name))) << behaviour << " " << name;
  }
}

TEST_F(SupportMail, ASentMessageThanksTheUserAndDeletesExactlyTheFilesThatWentOut) {
  settings::WriteSecret("EMA", "parent@example.org");
  SetText(HKEY_LOCAL_MACHINE, settings::kNetKey, "SMTP", "127.0.0.1");
  SetDword(HKEY_LOCAL_MACHINE, settings::kNetKey, "SMTPPort", sink->Port("ok"));
  for (const std::string& name : kDiagnostics) WriteFile(WinFile(name), "x");
  mail::testing::RecordedWindows windows;
  ASSERT_TRUE(RunSupportMail({}, windows, 30s));
  EXPECT_EQ(windows.message, "Message sent successfully. Thank you!");
  EXPECT_TRUE(windows.errors.empty());
  EXPECT_EQ(windows.statuses, (Lines{"Connecting...", "Opening connection...", "Preparing message...", "Sending message...",
                                     "Transmitting Message... Please wait.", "Closing connection...", "Message sent."}));
  EXPECT_EQ(windows.calls, (Lines{"disable", "show Message Progress", "dial", "hang up", "enable", "close"}));
  for (const char* name : {"filtlog.txt", "RegNet98.txt", "RegNet.txt"})
    EXPECT_FALSE(probes::FileIsPresent(WinFile(name))) << name;
  for (const char* name : {"RegRun.txt", "StartUp.txt"}) EXPECT_TRUE(probes::FileIsPresent(WinFile(name))) << name;
}

TEST_F(SupportMail, CancelEndsAStalledSend) {
  settings::WriteSecret("EMA", "parent@example.org");
  SetText(HKEY_LOCAL_MACHINE, settings::kNetKey, "SMTP", "127.0.0.1");
  SetDword(HKEY_LOCAL_MACHINE, settings::kNetKey, "SMTPPort", sink->Port("stall"));
  mail::testing::RecordedWindows windows;
  windows.cancel = true;
  EXPECT_FALSE(RunSupportMail({}, windows, std::chrono::minutes(10)));
  ASSERT_EQ(windows.log.size(), 1u);
  EXPECT_EQ(windows.log[0], " SMTP Error: Cancelled by the user");
}

}  // namespace
}  // namespace mail
