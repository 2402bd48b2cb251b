#pragma once
// Reads an HTTP/1.0 or 1.1 answer as it arrives (RFC 1945, RFC 7230 for chunked bodies): the
// status line, the header lines and the body, sized by Content-Length, chunked, or up to the
// end of the connection. Strict and bounded: a bad status line, header or chunk size, a body
// beyond its limit, or a connection that ends inside the answer are errors. Portable.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace http {

struct ParserLimits {
  std::size_t maxHeaderBytes = 64 * 1024;
  std::size_t maxBodyBytes = std::size_t{256} << 20;
};

class ResponseParser {
 public:
  explicit ResponseParser(ParserLimits limits = {}) : limits_(limits) {}

  // Takes the next bytes received; false once the answer is malformed or too large.
  bool Feed(std::string_view bytes);
  // The server closed the connection: a body read to the end completes, a cut answer fails.
  // A connection closed before any byte arrived completes with status -1.
  bool Close();

  bool Complete() const { return state_ == State::Done; }
  bool Failed() const { return state_ == State::Failed; }
  const std::string& Error() const { return error_; }
  int Status() const { return status_; }  // -1 until a status line arrived
  const std::vector<std::string>& HeaderLines() const { return headerLines_; }  // status line first
  const std::string& Body() const { return body_; }
  std::string TakeBody() { return std::move(body_); }

 private:
  enum class State { StatusLine, Headers, Body, UntilClose, ChunkSize, ChunkData, ChunkEnd, Trailers, Done, Failed };

  bool Fail(const char* why);
  bool InLineState() const;
  std::size_t TakeLine(std::string_view bytes);
  std::size_t TakeBody(std::string_view bytes);
  bool OnLine(std::string_view line);
  bool OnStatusLine(std::string_view line);
  bool OnHeaderLine(std::string_view line);
  bool OnHeadersEnd();
  bool OnChunkSize(std::string_view line);
  bool AppendBody(std::string_view bytes);

  ParserLimits limits_;
  State state_ = State::StatusLine;
  std::string error_;
  int status_ = -1;
  std::vector<std::string> headerLines_;
  std::string body_;
  std::string partialLine_;
  std::size_t headerBytes_ = 0;
  std::uint64_t remaining_ = 0;  // of the Content-Length body or of the current chunk
  bool anyByte_ = false;
  bool chunked_ = false;
  bool hasLength_ = false;
  std::uint64_t contentLength_ = 0;
};

}  // namespace http
