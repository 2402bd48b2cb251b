#include "console/mail/SmtpSession.h"

#include <gtest/gtest.h>

#include "console/mail/testing/ScriptedServer.h"

namespace mail {
namespace {

using namespace std::chrono_literals;

struct RecordedEvents : SmtpEvents {
  void OnPrepare() override { seen += "prepare "; }
  void OnSending() override { seen += "sending "; }
  void OnProgress(std::size_t bytes) override { lastProgress = bytes; }
  void OnClosing() override { seen += "closing "; }
  std::string seen;
  std::size_t lastProgress = 0;
};

MailMessage Sample() {
  MailMessage m;
  m.recipients = {"support@example.com", "copy@example.com"};
  m.senderAddress = "user@example.org";
  m.senderName = "Registered User";
  m.subject = "Help";
  m.body = {"first", ".leading dot", "."};
  return m;
}

void Converse(testing::ScriptedServer& server, RecordedEvents& events, const MailMessage& message) {
  SmtpSession session(server, events, 1s);
  session.Greet("client.example");
  session.Send(message, {"Sun, 13 Dec 2026 04:30:00 +0000", "b1"});
  session.Quit();
}

TEST(SmtpSession, SendsTheWholeDialogueWithTheMessageDotStuffed) {
  testing::ScriptedServer server;
  RecordedEvents events;
  Converse(server, events, Sample());
  EXPECT_EQ(server.commands,
            (std::vector<std::string>{"EHLO client.example", "MAIL FROM:<user@example.org>",
                                      "RCPT TO:<support@example.com>", "RCPT TO:<copy@example.com>", "DATA", "QUIT"}));
  EXPECT_NE(server.data.find("\r\nfirst\r\n..leading dot\r\n..\r\n"), std::string::npos) << server.data;
  EXPECT_EQ(events.seen, "prepare sending closing ");
  EXPECT_EQ(events.lastProgress, server.data.size() + 3);  // the final ".\r\n" counts
}

TEST(SmtpSession, FallsBackToHeloWhenTheServerDoesNotKnowEhlo) {
  testing::ScriptedServer server;
  server.replies["EHLO"] = "502 command not implemented\r\n";
  RecordedEvents events;
  Converse(server, events, Sample());
  ASSERT_GE(server.commands.size(), 2u);
  EXPECT_EQ(server.commands[1], "HELO client.example");
  EXPECT_FALSE(server.data.empty());
}

TEST(SmtpSession, EveryRefusalOrSilenceIsAnErrorNamingTheStep) {
  const struct {
    std::string stage, reply, error;
  } cases[] = {
      {"greeting", "554 no service\r\n", "Connection refused: 554 no service"},
      {"EHLO", "421 closing\r\n", "EHLO refused: 421 closing"},
      {"MAIL", "550 sender rejected\r\n", "MAIL FROM refused: 550 sender rejected"},
      {"RCPT", "550 no such user\r\n", "RCPT TO refused: 550 no such user"},
      {"DATA", "554 no data\r\n", "DATA refused: 554 no data"},
      {"message", "552 too big\r\n", "Message refused: 552 too big"},
      {"message", "", "Timed out waiting for the server"},
      {"MAIL", "garbage\r\n", "Malformed reply: garbage"},
  };
  for (const auto& c : cases) {
    testing::ScriptedServer server;
    server.replies[c.stage] = c.reply;
    RecordedEvents events;
    try {
      Converse(server, events, Sample());
      ADD_FAILURE() << c.stage << " " << c.reply << ": no error";
    } catch (const SmtpError& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
}

TEST(SmtpSession, AQuitWithoutAnswerStillCountsAsSent) {
  testing::ScriptedServer server;
  server.replies["QUIT"] = "";
  RecordedEvents events;
  EXPECT_NO_THROW(Converse(server, events, Sample()));
}

TEST(SmtpSession, AddressesThatWouldBreakTheCommandLineAreRefusedBeforeSending) {
  for (const std::string bad : {"", "a@b>\r\nRCPT TO:<evil@example.com", "two words@example.com", "<a@b>"}) {
    MailMessage message = Sample();
    message.senderAddress = bad;
    testing::ScriptedServer server;
    RecordedEvents events;
    EXPECT_THROW(Converse(server, events, message), SmtpError) << bad;
    EXPECT_EQ(server.commands, std::vector<std::string>{"EHLO client.example"}) << bad;
  }
}

}  // namespace
}  // namespace mail
