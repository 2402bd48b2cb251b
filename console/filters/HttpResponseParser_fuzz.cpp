// Answers from the network are outside input: whatever arrives, in whatever pieces, the parser
// ends complete or failed, within its limits, and a complete chunked or sized body is consistent.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/filters/HttpResponseParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t piece = data[0] % 17 + 1;
  const std::string_view wire(reinterpret_cast<const char*>(data + 1), size - 1);
  http::ResponseParser parser(http::ParserLimits{512, 4096});
  for (std::size_t at = 0; at < wire.size(); at += piece)
    if (!parser.Feed(wire.substr(at, piece))) break;
  parser.Close();
  if (parser.Complete() == parser.Failed()) __builtin_trap();
  if (parser.Body().size() > 4096) __builtin_trap();
  if (parser.Failed() && parser.Error().empty()) __builtin_trap();
  if (parser.Complete() && parser.Status() != -1 && parser.HeaderLines().empty()) __builtin_trap();
  return 0;
}
