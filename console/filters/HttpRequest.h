#pragma once
// What the console's HTTP/1.0 client sends (RFC 1945): the address rules, the proxy setting and
// the GET request. Portable.
#include <optional>
#include <string>
#include <string_view>

namespace http {

struct Url {
  std::string full;  // as given
  std::string host;  // the text up to the first "/" after "http://"
  std::string path;  // the rest, "/" when there is none
};
// Refuses (nullopt) an address that does not begin with "http://" in any letter case, or that
// names no host.
std::optional<Url> ParseUrl(std::string_view url);

struct Endpoint {
  std::string host;
  int port = 0;
};
// "host:port"; nullopt when there is no ":" or the port is not a number from 1 to 65535.
std::optional<Endpoint> ParseProxy(std::string_view proxy);

// Where to connect: a "host:port" in the address names its own port, otherwise `defaultPort`.
Endpoint ServerOf(const Url& url, int defaultPort);

// "GET <target> HTTP/1.0" with Host, Accept and Connection headers and the empty line. The
// target is the path, or through a proxy the whole address (with "/" added when it has no path).
std::string BuildGetRequest(const Url& url, bool viaProxy);

}  // namespace http
