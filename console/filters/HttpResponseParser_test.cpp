#include "console/filters/HttpResponseParser.h"

#include <gtest/gtest.h>

#include "console/filters/HttpRequest.h"

namespace http {
namespace {

struct Case {
  const char* name;
  std::string wire;
  bool complete;  // after the server closed the connection
  int status;
  std::string body;
  std::size_t headerLines = 0;
};

// Each answer is fed whole, then byte by byte, so that every split point is exercised.
TEST(ResponseParser, AnswersAsTheyArrive) {
  const std::string big(70 * 1024, 'h');
  const Case cases[] = {
      {"length", "HTTP/1.0 200 OK\r\nContent-Length: 5\r\nServer: x\r\n\r\nhello", true, 200, "hello", 3},
      {"extra after length", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nhello", true, 200, "he", 2},
      {"until close", "HTTP/1.0 404 Not Found\r\n\r\n<html>gone</html>", true, 404, "<html>gone</html>", 1},
      {"bare LF lines", "HTTP/1.1 500 Oops\nContent-Length: 3\n\nabc", true, 500, "abc", 2},
      {"no reason", "HTTP/1.0 200\r\nContent-Length: 1\r\n\r\nz", true, 200, "z", 2},
      {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5;ext=1\r\nhello\r\nA\r\n0123456789\r\n0\r\nT: v\r\n\r\n",
       true, 200, "hello0123456789", 2},
      {"chunked, no trailer end", "HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n1\r\nx\r\n0\r\n", true, 200, "x", 2},
      {"no content", "HTTP/1.1 204 No Content\r\n\r\n", true, 204, "", 1},
      {"continuation header", "HTTP/1.0 200 OK\r\nX: a\r\n  b\r\nContent-Length: 0\r\n\r\n", true, 200, "", 4},
      {"nothing at all", "", true, -1, ""},
      {"closed in status line", "HTTP/1.0 20", false, -1, ""},
      {"closed in headers", "HTTP/1.0 200 OK\r\nContent-Le", false, 200, ""},
      {"closed in length body", "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nabc", false, 200, "abc"},
      {"closed in chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nab", false, 200, "ab"},
      {"closed before last chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\na\r\n", false, 200, "a"},
      {"HTTP/0.9 body", "<html>hi</html>\r\n", false, -1, ""},
      {"bad version", "HTTP/x.0 200 OK\r\n\r\n", false, -1, ""},
      {"two-digit code", "HTTP/1.0 20 OK\r\n\r\n", false, -1, ""},
      {"code glued to reason", "HTTP/1.0 200OK\r\n\r\n", false, -1, ""},
      {"header without colon", "HTTP/1.0 200 OK\r\nbroken header\r\n\r\n", false, 200, ""},
      {"blank in header name", "HTTP/1.0 200 OK\r\nContent Length: 3\r\n\r\nabc", false, 200, ""},
      {"bad length", "HTTP/1.0 200 OK\r\nContent-Length: -1\r\n\r\n", false, 200, ""},
      {"length overflow", "HTTP/1.0 200 OK\r\nContent-Length: 99999999999999999999999\r\n\r\n", false, 200, ""},
      {"two lengths", "HTTP/1.0 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", false, 200, ""},
      {"bad chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", false, 200, ""},
      {"huge chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFFFFFFFFFF\r\n", false, 200, ""},
      {"chunk without end", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nab\r\n0\r\n\r\n", false, 200, "a"},
      {"unknown coding", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n", false, 200, ""},
      {"oversized header", "HTTP/1.0 200 OK\r\nX: " + big + "\r\n\r\n", false, 200, ""},
  };
  for (const Case& c : cases) {
    for (const bool byteByByte : {false, true}) {
      ResponseParser parser;
      if (byteByByte) {
        for (char b : c.wire)
          if (!parser.Feed(std::string_view(&b, 1))) break;
      } else {
        parser.Feed(c.wire);
      }
      EXPECT_EQ(parser.Close(), c.complete) << c.name << (byteByByte ? " (bytes)" : "");
      EXPECT_EQ(parser.Failed(), !c.complete) << c.name;
      EXPECT_EQ(parser.Status(), c.status) << c.name;
      EXPECT_EQ(parser.Body(), c.body) << c.name;
      if (c.complete) {
        EXPECT_EQ(parser.HeaderLines().size(), c.headerLines) << c.name;
      } else {
        EXPECT_FALSE(parser.Error().empty()) << c.name;
      }
    }
  }
}

TEST(ResponseParser, BodiesBeyondTheLimitAreRefused) {
  const ParserLimits small{1024, 10};
  for (const std::string& wire : {std::string("HTTP/1.0 200 OK\r\nContent-Length: 11\r\n\r\n"),
                                 std::string("HTTP/1.0 200 OK\r\n\r\n0123456789A"),
                                 std::string("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n6\r\n012345\r\n5\r\n")}) {
    ResponseParser parser(small);
    EXPECT_FALSE(parser.Feed(wire) && parser.Close()) << wire;
    EXPECT_EQ(parser.Error(), "The answer's body is too large") << wire;
  }
}

TEST(ResponseParser, HeaderLinesKeepTheStatusLineFirst) {
  ResponseParser parser;
  parser.Feed("HTTP/1.0 200 OK\r\nDate: today\r\nContent-Length: 0\r\n\r\n");
  EXPECT_TRUE(parser.Complete());
  EXPECT_EQ(parser.HeaderLines(), (std::vector<std::string>{"HTTP/1.0 200 OK", "Date: today", "Content-Length: 0"}));
}

TEST(HttpRequest, AddressRules) {
  EXPECT_FALSE(ParseUrl("ftp://h/x"));
  EXPECT_FALSE(ParseUrl("h/x"));
  EXPECT_FALSE(ParseUrl("http:///x"));
  const auto url = ParseUrl("HTTP://Example.com/FFUrl97/a.flt");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->host, "Example.com");
  EXPECT_EQ(url->path, "/FFUrl97/a.flt");
  EXPECT_EQ(ParseUrl("http://h")->path, "/");
  EXPECT_EQ(ServerOf(*url, 81).port, 81);
  EXPECT_EQ(ServerOf(*ParseUrl("http://h:8080/x"), 81).port, 8080);
  EXPECT_EQ(ServerOf(*ParseUrl("http://h:8080/x"), 81).host, "h");
}

TEST(HttpRequest, GetRequestDirectAndThroughProxy) {
  const auto url = ParseUrl("http://updates.example/FFUrl97/main.flt");
  EXPECT_EQ(BuildGetRequest(*url, false),
            "GET /FFUrl97/main.flt HTTP/1.0\r\nHost: updates.example\r\nAccept: */*\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(BuildGetRequest(*url, true),
            "GET http://updates.example/FFUrl97/main.flt HTTP/1.0\r\nHost: updates.example\r\nAccept: */*\r\n"
            "Connection: close\r\n\r\n");
  EXPECT_EQ(BuildGetRequest(*ParseUrl("http://h"), true).substr(0, 25), "GET http://h/ HTTP/1.0\r\nH");
}

TEST(HttpRequest, ProxySetting) {
  EXPECT_FALSE(ParseProxy("proxyhost"));
  EXPECT_FALSE(ParseProxy("proxyhost:"));
  EXPECT_FALSE(ParseProxy(":8080"));
  EXPECT_FALSE(ParseProxy("proxy:http"));
  const auto proxy = ParseProxy("proxy.example:3128");
  ASSERT_TRUE(proxy);
  EXPECT_EQ(proxy->host, "proxy.example");
  EXPECT_EQ(proxy->port, 3128);
}

}  // namespace
}  // namespace http
