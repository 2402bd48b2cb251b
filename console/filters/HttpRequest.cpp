#include "console/filters/HttpRequest.h"

#include "console/filters/FilterListLine.h"

namespace http {
namespace {

constexpr std::string_view kScheme = "http://";

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

std::optional<Endpoint> SplitHostPort(std::string_view text) {
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const int port = filters::IntegerOr(text.substr(colon + 1), 0);
  if (colon == 0 || port < 1 || port > 65535) return std::nullopt;
  return Endpoint{std::string(text.substr(0, colon)), port};
}

}  // namespace

std::optional<Url> ParseUrl(std::string_view url) {
  if (!StartsWithNoCase(url, kScheme)) return std::nullopt;
  const std::string_view rest = url.substr(kScheme.size());
  const std::size_t slash = rest.find('/');
  Url parsed;
  parsed.full = std::string(url);
  parsed.host = std::string(rest.substr(0, slash));
  parsed.path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
  if (parsed.host.empty()) return std::nullopt;
  return parsed;
}

std::optional<Endpoint> ParseProxy(std::string_view proxy) { return SplitHostPort(proxy); }

Endpoint ServerOf(const Url& url, int defaultPort) {
  if (auto explicitPort = SplitHostPort(url.host)) return *explicitPort;
  return Endpoint{url.host, defaultPort};
}

std::string BuildGetRequest(const Url& url, bool viaProxy) {
  std::string target = url.path;
  if (viaProxy) target = url.full.find('/', kScheme.size()) == std::string::npos ? url.full + "/" : url.full;
  return "GET " + target + " HTTP/1.0\r\nHost: " + url.host + "\r\nAccept: */*\r\nConnection: close\r\n\r\n";
}

}  // namespace http
