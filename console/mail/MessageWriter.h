#pragma once
// Turns a MailMessage into the text sent after DATA (RFC 5322 headers, RFC 2045/2046 MIME), and
// that text into what goes on the wire (RFC 5321 section 4.5.2 dot-stuffing and the final ".").
#include <string>
#include <string_view>

#include "console/mail/MailMessage.h"

namespace mail {

struct MessageStamp {
  std::string date;      // RFC 5322 date-time, e.g. "Sun, 13 Dec 2026 04:30:00 +0000"
  std::string boundary;  // MIME boundary, unique to this message
};

// Header values are US-ASCII on one line: line breaks become blanks and other control and
// 8-bit bytes become '?', so no text can add a header line. The body goes as 7-bit text in the
// message's character set; a body with 8-bit bytes or lines longer than SMTP allows goes
// quoted-printable, labelled windows-1252 when it holds 8-bit bytes. Attachments go base64.
std::string WriteMessage(const MailMessage& message, const MessageStamp& stamp);

struct CivilStamp {
  int year, month, day, weekday;  // weekday 0 = Sunday
  int hour, minute, second;
};
// RFC 5322 section 3.3: "Sun, 13 Dec 2026 04:30:00 +0100"; the offset is east of UTC.
std::string MailDate(const CivilStamp& t, long offsetMinutes);

// Every line that begins with "." gets a second one; ends with CRLF "." CRLF.
std::string DotStuff(std::string_view message);

}  // namespace mail
