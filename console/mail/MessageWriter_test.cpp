#include "console/mail/MessageWriter.h"

#include <gtest/gtest.h>

#include "console/mail/Base64.h"

namespace mail {
namespace {

const MessageStamp kStamp{"Sun, 13 Dec 2026 04:30:00 +0000", "=_hg_boundary_1"};

MailMessage Plain() {
  MailMessage m;
  m.recipients = {"support@example.com"};
  m.senderAddress = "user@example.org";
  m.senderName = "Registered User";
  m.subject = "Hearthguard v1.0 Support";
  m.extraHeaders = {"X-Mailer: Hearthguard 99 v1.0"};
  m.body = {"line one", "", " "};
  return m;
}

TEST(MessageWriter, WritesHeadersAndAPlainBody) {
  EXPECT_EQ(WriteMessage(Plain(), kStamp),
            "Date: Sun, 13 Dec 2026 04:30:00 +0000\r\n"
            "From: \"Registered User\" <user@example.org>\r\n"
            "To: support@example.com\r\n"
            "Subject: Hearthguard v1.0 Support\r\n"
            "MIME-Version: 1.0\r\n"
            "X-Mailer: Hearthguard 99 v1.0\r\n"
            "Content-Type: text/plain; charset=\"US-ASCII\"\r\n"
            "Content-Transfer-Encoding: 7bit\r\n"
            "\r\n"
            "line one\r\n"
            "\r\n"
            " \r\n");
}

TEST(MessageWriter, NoTextCanAddAHeaderLine) {
  MailMessage m = Plain();
  m.subject = "Help\r\nBcc: victim@example.com";
  m.senderName = "Evil \"quote\" \\ name\n";
  m.senderAddress = "user@example.org\r\nX-Injected: 1";
  const std::string text = WriteMessage(m, kStamp);
  EXPECT_EQ(text.find("\r\nBcc:"), std::string::npos);
  EXPECT_EQ(text.find("\r\nX-Injected:"), std::string::npos);
  EXPECT_NE(text.find("Subject: Help  Bcc: victim@example.com\r\n"), std::string::npos);
  EXPECT_NE(text.find("From: \"Evil \\\"quote\\\" \\\\ name \" <"), std::string::npos);
}

TEST(MessageWriter, CutsTheSubjectAt255Characters) {
  MailMessage m = Plain();
  m.subject = std::string(300, 's');
  EXPECT_NE(WriteMessage(m, kStamp).find("Subject: " + std::string(255, 's') + "\r\n"), std::string::npos);
}

TEST(MessageWriter, EightBitAndOverlongLinesGoQuotedPrintable) {
  MailMessage m = Plain();
  m.body = {"caf\xE9 = ok ", std::string(1200, 'x')};
  const std::string text = WriteMessage(m, kStamp);
  EXPECT_NE(text.find("charset=\"windows-1252\"\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
                      "caf=E9 =3D ok=20\r\n"),
            std::string::npos);
  const std::size_t body = text.find("\r\n\r\n") + 4;
  std::size_t start = body;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    EXPECT_LE(end - start, 76u);
}

TEST(MessageWriter, AttachmentsMakeAMultipartMessageWithBase64Parts) {
  MailMessage m = Plain();
  m.attachments = {{"filtlog.txt", ".dot\r\n"}, {"bin.dat", std::string("\0\xFF\x01", 3)}};
  const std::string text = WriteMessage(m, kStamp);
  const std::string expectedTail =
      "Content-Type: multipart/mixed; boundary=\"=_hg_boundary_1\"\r\n\r\n"
      "This is a multi-part message in MIME format.\r\n"
      "\r\n--=_hg_boundary_1\r\n"
      "Content-Type: text/plain; charset=\"US-ASCII\"\r\n"
      "Content-Transfer-Encoding: 7bit\r\n\r\n"
      "line one\r\n\r\n \r\n"
      "\r\n--=_hg_boundary_1\r\n"
      "Content-Type: application/octet-stream; name=\"filtlog.txt\"\r\n"
      "Content-Transfer-Encoding: base64\r\n"
      "Content-Disposition: attachment; filename=\"filtlog.txt\"\r\n\r\n"
      "LmRvdA0K\r\n"
      "\r\n--=_hg_boundary_1\r\n"
      "Content-Type: application/octet-stream; name=\"bin.dat\"\r\n"
      "Content-Transfer-Encoding: base64\r\n"
      "Content-Disposition: attachment; filename=\"bin.dat\"\r\n\r\n"
      "AP8B\r\n"
      "\r\n--=_hg_boundary_1--\r\n";
  ASSERT_GE(text.size(), expectedTail.size());
  EXPECT_EQ(text.substr(text.size() - expectedTail.size()), expectedTail);
}

TEST(MessageWriter, DatesFollowTheInternetMessageFormat) {
  EXPECT_EQ(MailDate({2026, 12, 13, 0, 4, 30, 5}, 60), "Sun, 13 Dec 2026 04:30:05 +0100");
  EXPECT_EQ(MailDate({1999, 1, 2, 6, 23, 0, 0}, -330), "Sat, 2 Jan 1999 23:00:00 -0530");
}

TEST(Base64, EncodesTheStandardVectorsAndWrapsAt76) {
  const std::pair<std::string, std::string> vectors[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, encoded] : vectors) EXPECT_EQ(Base64Encode(plain), encoded);
  const std::vector<std::string> lines = Base64Lines(std::string(58, 'a'));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), 76u);
  EXPECT_EQ(lines[1], "YQ==");
}

TEST(DotStuff, DoublesLeadingDotsAndEndsWithTheTerminator) {
  const std::pair<std::string, std::string> cases[] = {
      {"a\r\n", "a\r\n.\r\n"},
      {".a\r\n.\r\n..b\r\nc.d\r\n", "..a\r\n..\r\n...b\r\nc.d\r\n.\r\n"},
      {"no line end", "no line end\r\n.\r\n"},
      {"", ".\r\n"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(DotStuff(in), out) << in;
}

}  // namespace
}  // namespace mail
