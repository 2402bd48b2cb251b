#include "console/mail/SupportMessage.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace mail {
namespace {

using Lines = std::vector<std::string>;

SupportFacts Facts() {
  SupportFacts f;
  f.messageLines = {"My browser hangs.", ".second line"};
  f.hgUser = "Ann";
  f.winUser = "Ann Owner";
  f.company = "None";
  f.versions.program = "2.1.0";
  f.versions.wsock32 = FileFacts{4096, "12/13/2026 4:30:00 AM", "4.10.1998"};
  f.versions.wsockc97 = FileFacts{512, "1/2/1999 1:02:03 PM", "1.0"};
  f.versions.comctl32 = FileFacts{1, "", "5.81"};
  f.versions.windows = "98 v4.10  A ";
  f.machine = {586, true, "aCDE", 64 * 1024 * 1024, 42, 100 * 1024, 25 * 1024 + 600, true,
               std::array<std::uint8_t, 6>{0, 80, 4, 171, 205, 239}};
  f.browser = "Netscape Navigator/Communicator 4.5";
  f.settings = {{"Active:   ", "1"}, {"Password: ", "set"}};
  f.gotFrom = "CD";
  f.blockList = Lines{"[bad.example.com]", "[word]"};
  return f;
}

TEST(SupportBody, ListsEveryLineInOrder) {
  EXPECT_EQ(SupportBody(Facts()), (Lines{
                                      "My browser hangs.",
                                      ".second line",
                                      " ",
                                      "Hg User: Ann",
                                      "Win User: Ann Owner",
                                      "Company:  None",
                                      " ",
                                      "*** VERSIONS ***",
                                      "Using v2.1.0",
                                      "Wsock32: 4096 12/13/2026 4:30:00 AM v4.10.1998",
                                      "WsockC97: 512 1/2/1999 1:02:03 PM v1.0",
                                      "LSP      :  Not found",
                                      "Comctl32: v5.81",
                                      "WSOCK32.DLL appears to be Win95/NT.",
                                      "Windows 98 v4.10  A  installed.",
                                      " ",
                                      "CPU:     80586",
                                      "Drives:  aCDE",
                                      "RAM:     65536",
                                      "Used:    42%",
                                      "Swap:    100",
                                      "SwUsed:  74%",
                                      " ",
                                      "Network: Yes",
                                      "Nic:    0.80.4.171.205.239",
                                      " ",
                                      "Users browser: Netscape Navigator/Communicator 4.5",
                                      " ",
                                      "Active:   1",
                                      "Password: set",
                                      "Gotfrom:  CD",
                                      " ",
                                      "** Custom Bad Site List Contents **",
                                      "  [bad.example.com]",
                                      "  [word]",
                                      " ",
                                      " ",
                                      "** Custom Good Site List Contents **",
                                      " No custom good sites defined",
                                      " ",
                                  }));
}

TEST(SupportBody, OptionalPartsAddNoLines) {
  SupportFacts f = Facts();
  f.browser.clear();
  f.machine.network = false;
  f.versions = {};
  f.versions.lsp = FileFacts{10, "d", "1.2"};
  f.versions.winsock2 = true;
  const Lines body = SupportBody(f);
  const auto has = [&body](const std::string& line) { return std::find(body.begin(), body.end(), line) != body.end(); };
  EXPECT_TRUE(has("Network: No"));
  EXPECT_TRUE(has("LSP      : 10 d v1.2"));
  EXPECT_TRUE(has("WSOCK32.DLL is Winsock 2"));
  for (const std::string& line : body) {
    EXPECT_NE(line.rfind("Users browser", 0), 0u);
    EXPECT_NE(line.rfind("Nic:", 0), 0u);
    EXPECT_NE(line.rfind("Wsock32", 0), 0u);
    EXPECT_NE(line.rfind("Comctl32", 0), 0u);
  }
}

TEST(SupportBody, AnEmptyListFileGivesTheHeadingFollowedByABlankLine) {
  EXPECT_EQ(CustomListLines("** Custom Bad Site List Contents **", Lines{}, " No custom bad sites defined"),
            (Lines{"** Custom Bad Site List Contents **", " ", " "}));
}

TEST(SupportBody, SwapUseIsRoundedToWholeKilobytes) {
  EXPECT_EQ(SwapUsedPercent(0, 0), "0%");
  EXPECT_EQ(SwapUsedPercent(1000 * 1024, 1000 * 1024), "0%");
  EXPECT_EQ(SwapUsedPercent(1000 * 1024, 0), "100%");
  EXPECT_EQ(SwapUsedPercent(1000 * 1024, 1000 * 1024 - 5 * 1024 - 511), "0%");   // 5.499 KB used
  EXPECT_EQ(SwapUsedPercent(1000 * 1024, 1000 * 1024 - 9 * 1024 - 512), "1%");   // 9.5 KB rounds to 10
}

TEST(SettingsFields, NeitherSetSendsAPassword) {
  for (const bool winsock2 : {true, false}) {
    for (const SettingField& f : SettingsFields(winsock2)) {
      if (f.name == "EMP" || f.name == "EMM") {
        EXPECT_EQ(f.kind, SettingKind::SecretIsSet);
      }
    }
  }
}

TEST(SupportMessage, AddressesSupportOrTheSiteListAdministrator) {
  const MailMessage support = SupportMessage(0, "Hearthguard 99 Tech Support", "2.1.0", "me@example.org", {"x"}, {});
  EXPECT_EQ(support.recipients, Lines{kSupportAddress});
  EXPECT_EQ(support.subject, "Hearthguard v2.1.0 Support");
  EXPECT_EQ(support.senderAddress, "me@example.org");
  EXPECT_EQ(support.senderName, "Registered User");
  EXPECT_EQ(support.charset, "US-ASCII");
  EXPECT_EQ(support.extraHeaders, Lines{"X-Mailer: Hearthguard 99 v2.1.0"});

  const MailMessage list = SupportMessage(1, "Hearthguard site list administrator", "2.1.0", "me@example.org", {}, {});
  EXPECT_EQ(list.recipients, Lines{kSiteListAddress});
  EXPECT_EQ(list.subject, "Hearthguard site list administrator");
}

}  // namespace
}  // namespace mail
