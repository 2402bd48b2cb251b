#include "console/mail/SmtpReply.h"

namespace mail {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string SmtpReply::Text() const {
  std::string text = std::to_string(code);
  for (const std::string& line : lines)
    if (!line.empty()) text += ' ' + line;
  return text;
}

void SmtpReplyParser::Feed(std::string_view bytes) { pending_.append(bytes); }

// A line ends with LF; a CR before it is dropped, so servers that send bare LF are understood.
std::optional<std::string> SmtpReplyParser::TakeLine() {
  const std::size_t end = pending_.find('\n');
  if (end == std::string::npos) {
    if (pending_.size() > kMaxLine) throw SmtpProtocolError("Reply line too long");
    return std::nullopt;
  }
  if (end > kMaxLine) throw SmtpProtocolError("Reply line too long");
  std::string line = pending_.substr(0, end);
  pending_.erase(0, end + 1);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::optional<SmtpReply> SmtpReplyParser::Next() {
  while (std::optional<std::string> line = TakeLine()) {
    const std::string& l = *line;
    if (l.size() < 3 || !IsDigit(l[0]) || !IsDigit(l[1]) || !IsDigit(l[2]) || l[0] < '2' || l[0] > '5')
      throw SmtpProtocolError("Malformed reply: " + l.substr(0, 80));
    if (l.size() > 3 && l[3] != ' ' && l[3] != '-') throw SmtpProtocolError("Malformed reply: " + l.substr(0, 80));
    const int code = std::stoi(l.substr(0, 3));
    if (!current_.lines.empty() && code != current_.code)
      throw SmtpProtocolError("Reply codes differ within one reply");
    if (current_.lines.size() >= kMaxLines) throw SmtpProtocolError("Reply has too many lines");
    current_.code = code;
    current_.lines.push_back(l.size() > 4 ? l.substr(4) : "");
    if (l.size() > 3 && l[3] == '-') continue;
    SmtpReply done = std::move(current_);
    current_ = SmtpReply{};
    return done;
  }
  return std::nullopt;
}

}  // namespace mail
