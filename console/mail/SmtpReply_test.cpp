#include "console/mail/SmtpReply.h"

#include <gtest/gtest.h>

namespace mail {
namespace {

std::vector<SmtpReply> ParseAll(const std::string& bytes, std::size_t pieceSize) {
  SmtpReplyParser parser;
  std::vector<SmtpReply> replies;
  for (std::size_t at = 0; at < bytes.size(); at += pieceSize) {
    parser.Feed(std::string_view(bytes).substr(at, pieceSize));
    while (auto reply = parser.Next()) replies.push_back(*reply);
  }
  return replies;
}

TEST(SmtpReplyParser, JoinsContinuationLinesWhateverWayTheBytesArrive) {
  const std::string bytes = "250-mail.example.com\r\n250-SIZE 1000\r\n250 HELP\r\n354 go\n221\r\n";
  for (const std::size_t piece : {1u, 3u, 7u, 1000u}) {
    const std::vector<SmtpReply> replies = ParseAll(bytes, piece);
    ASSERT_EQ(replies.size(), 3u) << piece;
    EXPECT_EQ(replies[0].code, 250);
    EXPECT_EQ(replies[0].lines, (std::vector<std::string>{"mail.example.com", "SIZE 1000", "HELP"}));
    EXPECT_EQ(replies[0].Text(), "250 mail.example.com SIZE 1000 HELP");
    EXPECT_EQ(replies[1].Text(), "354 go");
    EXPECT_EQ(replies[2].code, 221);
    EXPECT_EQ(replies[2].Text(), "221");
  }
}

TEST(SmtpReplyParser, WaitsForTheLastLineOfAReply) {
  SmtpReplyParser parser;
  parser.Feed("250-first\r\n250 sec");
  EXPECT_FALSE(parser.Next());
  parser.Feed("ond\r\n");
  ASSERT_TRUE(parser.Next());
}

TEST(SmtpReplyParser, RefusesMalformedReplies) {
  const char* cases[] = {
      "hello\r\n",                   // no code
      "25\r\n",                      // short code
      "2x0 ok\r\n",                  // not digits
      "650 ok\r\n",                  // no such reply class
      "250_ok\r\n",                  // bad separator
      "250-one\r\n550 two\r\n",      // codes differ
  };
  for (const char* bytes : cases) {
    SmtpReplyParser parser;
    parser.Feed(bytes);
    EXPECT_THROW(while (parser.Next()) {}, SmtpProtocolError) << bytes;
  }
}

TEST(SmtpReplyParser, BoundsWhatItKeeps) {
  SmtpReplyParser longLine;
  longLine.Feed("250 " + std::string(SmtpReplyParser::kMaxLine, 'a'));
  EXPECT_THROW(longLine.Next(), SmtpProtocolError);

  SmtpReplyParser manyLines;
  for (std::size_t i = 0; i <= SmtpReplyParser::kMaxLines; ++i) manyLines.Feed("250-x\r\n");
  EXPECT_THROW(manyLines.Next(), SmtpProtocolError);
}

}  // namespace
}  // namespace mail
