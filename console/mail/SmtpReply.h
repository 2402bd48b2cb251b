#pragma once
// Replies of an SMTP server (RFC 5321 section 4.2): a three-digit code and one or more text
// lines, all but the last with "-" after the code. Received bytes are outside input: lines and
// replies are bounded and anything malformed is an SmtpProtocolError.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace mail {

class SmtpProtocolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SmtpReply {
  int code = 0;
  std::vector<std::string> lines;  // the texts after the code and its separator

  // "550 mailbox unavailable": the code and the text of every line, joined by blanks.
  std::string Text() const;
  bool Positive() const { return code >= 200 && code < 400; }
};

class SmtpReplyParser {
 public:
  // RFC 5321 section 4.5.3.1.5 allows 512 characters a reply line; servers in the wild send
  // longer ones, so a generous bound is kept. It only protects memory.
  static constexpr std::size_t kMaxLine = 4096;
  static constexpr std::size_t kMaxLines = 200;

  void Feed(std::string_view bytes);
  // The next complete reply, or nothing while more bytes are needed.
  std::optional<SmtpReply> Next();

 private:
  std::optional<std::string> TakeLine();

  std::string pending_;
  SmtpReply current_;
};

}  // namespace mail
