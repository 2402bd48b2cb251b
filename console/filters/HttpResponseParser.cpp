#include "console/filters/HttpResponseParser.h"

#include <algorithm>

namespace http {
namespace {

constexpr std::size_t kMaxChunkLine = 1024;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Decimal digits only, at most 18 of them so that the value cannot overflow.
bool ParseDecimal(std::string_view text, std::uint64_t& value) {
  if (text.empty() || text.size() > 18) return false;
  value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return false;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return true;
}

bool ParseHex(std::string_view text, std::uint64_t& value) {
  if (text.empty() || text.size() > 15) return false;
  value = 0;
  for (char c : text) {
    int digit = -1;
    if (IsDigit(c)) digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return false;
    value = value * 16 + static_cast<std::uint64_t>(digit);
  }
  return true;
}

}  // namespace

bool ResponseParser::Fail(const char* why) {
  state_ = State::Failed;
  error_ = why;
  return false;
}

bool ResponseParser::InLineState() const {
  return state_ == State::StatusLine || state_ == State::Headers || state_ == State::ChunkSize ||
         state_ == State::ChunkEnd || state_ == State::Trailers;
}

bool ResponseParser::Feed(std::string_view bytes) {
  if (!bytes.empty()) anyByte_ = true;
  while (!bytes.empty()) {
    if (state_ == State::Failed) return false;
    if (state_ == State::Done) return true;  // the server may send more than it announced
    const std::size_t used = InLineState() ? TakeLine(bytes) : TakeBody(bytes);
    if (state_ == State::Failed) return false;
    bytes.remove_prefix(used);
  }
  return state_ != State::Failed;
}

std::size_t ResponseParser::TakeLine(std::string_view bytes) {
  const bool header = state_ == State::StatusLine || state_ == State::Headers || state_ == State::Trailers;
  const std::size_t newline = bytes.find('\n');
  const std::size_t used = newline == std::string_view::npos ? bytes.size() : newline + 1;
  const std::size_t limit = header ? limits_.maxHeaderBytes - std::min(headerBytes_, limits_.maxHeaderBytes)
                                   : kMaxChunkLine - std::min(partialLine_.size(), kMaxChunkLine);
  if (used > limit) {
    Fail(header ? "The answer's header is too large" : "Bad chunk size");
    return used;
  }
  if (header) headerBytes_ += used;
  if (newline == std::string_view::npos) {
    partialLine_.append(bytes);
    return used;
  }
  std::string line = std::move(partialLine_);
  partialLine_.clear();
  line.append(bytes.substr(0, newline));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  OnLine(line);
  return used;
}

std::size_t ResponseParser::TakeBody(std::string_view bytes) {
  if (state_ == State::UntilClose) {
    AppendBody(bytes);
    return bytes.size();
  }
  const std::size_t used = static_cast<std::size_t>(std::min<std::uint64_t>(remaining_, bytes.size()));
  if (!AppendBody(bytes.substr(0, used))) return used;
  remaining_ -= used;
  if (remaining_ == 0) state_ = state_ == State::Body ? State::Done : State::ChunkEnd;
  return used;
}

bool ResponseParser::AppendBody(std::string_view bytes) {
  if (body_.size() + bytes.size() > limits_.maxBodyBytes) return Fail("The answer's body is too large");
  body_.append(bytes);
  return true;
}

bool ResponseParser::OnLine(std::string_view line) {
  switch (state_) {
    case State::StatusLine:
      return OnStatusLine(line);
    case State::Headers:
      return line.empty() ? OnHeadersEnd() : OnHeaderLine(line);
    case State::ChunkSize:
      return OnChunkSize(line);
    case State::ChunkEnd:
      if (!line.empty()) return Fail("Bad chunk end");
      state_ = State::ChunkSize;
      return true;
    case State::Trailers:
      if (line.empty()) state_ = State::Done;
      return true;
    default:
      return true;
  }
}

// "HTTP/" digits "." digits, one blank, three digits, then the end or a blank and the reason.
bool ResponseParser::OnStatusLine(std::string_view line) {
  const char* bad = "Malformed status line";
  if (line.substr(0, 5) != "HTTP/") return Fail(bad);
  std::size_t i = 5;
  const auto digits = [&] {
    const std::size_t from = i;
    while (i < line.size() && IsDigit(line[i])) ++i;
    return i > from;
  };
  if (!digits() || i >= line.size() || line[i++] != '.' || !digits()) return Fail(bad);
  if (i + 4 > line.size() || line[i] != ' ') return Fail(bad);
  const std::string_view code = line.substr(i + 1, 3);
  if (!std::all_of(code.begin(), code.end(), IsDigit)) return Fail(bad);
  if (i + 4 < line.size() && line[i + 4] != ' ') return Fail(bad);
  status_ = (code[0] - '0') * 100 + (code[1] - '0') * 10 + (code[2] - '0');
  headerLines_.emplace_back(line);
  state_ = State::Headers;
  return true;
}

bool ResponseParser::OnHeaderLine(std::string_view line) {
  if (line.front() == ' ' || line.front() == '\t') {  // an old-style continuation line
    headerLines_.emplace_back(line);
    return true;
  }
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0 ||
      line.substr(0, colon).find_first_of(" \t") != std::string_view::npos)
    return Fail("Malformed header line");
  headerLines_.emplace_back(line);
  const std::string name = Lower(line.substr(0, colon));
  const std::string_view value = Trim(line.substr(colon + 1));
  if (name == "content-length") {
    std::uint64_t length = 0;
    if (!ParseDecimal(value, length) || (hasLength_ && length != contentLength_))
      return Fail("Bad Content-Length");
    hasLength_ = true;
    contentLength_ = length;
  } else if (name == "transfer-encoding") {
    const std::string coding = Lower(value);
    if (coding == "chunked")
      chunked_ = true;
    else if (coding != "identity")
      return Fail("Unsupported transfer coding");
  }
  return true;
}

bool ResponseParser::OnHeadersEnd() {
  const bool noBody = (status_ >= 100 && status_ < 200) || status_ == 204 || status_ == 304;
  if (noBody) {
    state_ = State::Done;
    return true;
  }
  if (chunked_) {
    state_ = State::ChunkSize;
    return true;
  }
  if (!hasLength_) {
    state_ = State::UntilClose;
    return true;
  }
  if (contentLength_ > limits_.maxBodyBytes) return Fail("The answer's body is too large");
  body_.reserve(static_cast<std::size_t>(contentLength_));
  remaining_ = contentLength_;
  state_ = remaining_ == 0 ? State::Done : State::Body;
  return true;
}

bool ResponseParser::OnChunkSize(std::string_view line) {
  std::uint64_t size = 0;
  if (!ParseHex(Trim(line.substr(0, line.find(';'))), size)) return Fail("Bad chunk size");
  if (size > limits_.maxBodyBytes - body_.size()) return Fail("The answer's body is too large");
  remaining_ = size;
  state_ = size == 0 ? State::Trailers : State::ChunkData;
  return true;
}

bool ResponseParser::Close() {
  switch (state_) {
    case State::Done:
    case State::Failed:
      break;
    case State::UntilClose:
      state_ = State::Done;
      break;
    case State::StatusLine:
      if (anyByte_) return Fail("The connection closed before the answer was complete");
      state_ = State::Done;  // nothing arrived: status -1
      break;
    case State::Trailers:
      if (!partialLine_.empty()) return Fail("The connection closed before the answer was complete");
      state_ = State::Done;
      break;
    default:
      return Fail("The connection closed before the answer was complete");
  }
  return state_ == State::Done;
}

}  // namespace http
