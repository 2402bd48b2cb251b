// Feeds arbitrary server bytes in arbitrary pieces: the parser either yields well-formed replies
// or refuses the input; it never reads out of bounds or keeps unbounded text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "console/mail/SmtpReply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = data[0] % 16 + 1;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  mail::SmtpReplyParser parser;
  try {
    for (std::size_t at = 0; at < input.size(); at += piece) {
      parser.Feed(input.substr(at, piece));
      while (auto reply = parser.Next()) {
        if (reply->code < 200 || reply->code > 599 || reply->lines.empty()) std::abort();
        if (reply->lines.size() > mail::SmtpReplyParser::kMaxLines) std::abort();
      }
    }
  } catch (const mail::SmtpProtocolError&) {
  }
  return 0;
}
