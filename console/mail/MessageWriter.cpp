#include "console/mail/MessageWriter.h"

#include <cstdio>
#include <vector>

#include "console/mail/Base64.h"

namespace mail {
namespace {

constexpr std::string_view kCrLf = "\r\n";
// RFC 5321 section 4.5.3.1.6: 998 characters a line before CRLF.
constexpr std::size_t kMaxLine = 998;
constexpr std::size_t kQpLine = 76;

bool Is8Bit(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// One header value on one line of printable US-ASCII.
std::string HeaderText(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\r' || c == '\n' || c == '\t') out += ' ';
    else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || Is8Bit(c)) out += '?';
    else out += c;
  }
  return out;
}

// A quoted-string (RFC 5322 section 3.2.4), for display names and file names.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : HeaderText(text)) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

// Body entries may hold line breaks of their own; every CR, LF or CR LF starts a new line.
std::vector<std::string> BodyLines(const std::vector<std::string>& body) {
  std::vector<std::string> lines;
  for (const std::string& entry : body) {
    std::string line;
    for (std::size_t i = 0; i < entry.size(); ++i) {
      const char c = entry[i];
      if (c != '\r' && c != '\n') {
        line += c;
        continue;
      }
      if (c == '\r' && i + 1 < entry.size() && entry[i + 1] == '\n') ++i;
      lines.push_back(std::move(line));
      line.clear();
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

bool NeedsQuotedPrintable(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (line.size() > kMaxLine) return true;
    for (const char c : line)
      if (Is8Bit(c) || c == '\0') return true;
  }
  return false;
}

// RFC 2045 section 6.7: soft line breaks keep every encoded line within 76 characters.
void AppendQuotedPrintable(std::string& out, const std::string& line) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::size_t column = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    const bool last = i + 1 == line.size();
    const bool plain = (c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last);
    const std::string piece = plain ? std::string(1, static_cast<char>(c))
                                    : std::string{'=', kHex[c >> 4], kHex[c & 15]};
    // Room is kept for the "=" of a soft break unless this piece ends the line.
    if (column + piece.size() > (last ? kQpLine : kQpLine - 1)) {
      out += "=\r\n";
      column = 0;
    }
    out += piece;
    column += piece.size();
  }
  out += kCrLf;
}

void AppendTextPart(std::string& out, const MailMessage& message) {
  const std::vector<std::string> lines = BodyLines(message.body);
  const bool quoted = NeedsQuotedPrintable(lines);
  bool eightBit = false;
  for (const std::string& line : lines)
    for (const char c : line) eightBit = eightBit || Is8Bit(c);
  const std::string charset = eightBit ? "windows-1252" : HeaderText(message.charset);
  out += "Content-Type: text/plain; charset=\"" + charset + "\"\r\n";
  out += quoted ? "Content-Transfer-Encoding: quoted-printable\r\n\r\n" : "Content-Transfer-Encoding: 7bit\r\n\r\n";
  for (const std::string& line : lines) {
    if (quoted) AppendQuotedPrintable(out, line);
    else out += line + "\r\n";
  }
}

void AppendAttachment(std::string& out, const Attachment& attachment) {
  const std::string name = Quoted(attachment.fileName);
  out += "Content-Type: application/octet-stream; name=" + name + "\r\n";
  out += "Content-Transfer-Encoding: base64\r\n";
  out += "Content-Disposition: attachment; filename=" + name + "\r\n\r\n";
  for (const std::string& line : Base64Lines(attachment.bytes)) out += line + "\r\n";
}

std::string Recipients(const std::vector<std::string>& recipients) {
  std::string list;
  for (const std::string& r : recipients) {
    if (!list.empty()) list += ", ";
    list += HeaderText(r);
  }
  return list;
}

}  // namespace

std::string WriteMessage(const MailMessage& message, const MessageStamp& stamp) {
  std::string out;
  out += "Date: " + HeaderText(stamp.date) + "\r\n";
  out += "From: " + Quoted(message.senderName) + " <" + HeaderText(message.senderAddress) + ">\r\n";
  out += "To: " + Recipients(message.recipients) + "\r\n";
  out += "Subject: " + HeaderText(message.subject.substr(0, MailMessage::kMaxSubject)) + "\r\n";
  out += "MIME-Version: 1.0\r\n";
  for (const std::string& header : message.extraHeaders) out += HeaderText(header) + "\r\n";
  if (message.attachments.empty()) {
    AppendTextPart(out, message);
    return out;
  }
  const std::string boundary = HeaderText(stamp.boundary);
  out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
  out += "This is a multi-part message in MIME format.\r\n";
  out += "\r\n--" + boundary + "\r\n";
  AppendTextPart(out, message);
  for (const Attachment& attachment : message.attachments) {
    out += "\r\n--" + boundary + "\r\n";
    AppendAttachment(out, attachment);
  }
  out += "\r\n--" + boundary + "--\r\n";
  return out;
}

std::string MailDate(const CivilStamp& t, long offsetMinutes) {
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const long offset = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
  char text[64];
  std::snprintf(text, sizeof text, "%s, %d %s %04d %02d:%02d:%02d %c%02ld%02ld", kDays[(t.weekday % 7 + 7) % 7], t.day,
                kMonths[(t.month + 11) % 12], t.year, t.hour, t.minute, t.second, offsetMinutes < 0 ? '-' : '+',
                offset / 60, offset % 60);
  return text;
}

std::string DotStuff(std::string_view message) {
  std::string out;
  out.reserve(message.size() + message.size() / 64 + 5);
  bool lineStart = true;
  for (const char c : message) {
    if (lineStart && c == '.') out += '.';
    out += c;
    lineStart = c == '\n';
  }
  if (!out.empty() && !out.ends_with(kCrLf)) out += kCrLf;
  out += ".\r\n";
  return out;
}

}  // namespace mail
