// http_bench BASE_URL OUT_DIR: the console's HTTP client fetching big.bin to a file, then
// small000.bin to small199.bin, one request each, each to its own file. Prints the wall time of
// each part in seconds as "big_s=... small_s=...", then where the small requests spend their
// time on average: connecting, waiting for the first byte, reading, and writing the file.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "console/filters/FilterFiles.h"
#include "console/filters/HttpClient.h"

namespace {

LARGE_INTEGER Now() {
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return t;
}

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Sums the time between the client's events over all requests.
struct PhaseClock : http::HttpEvents {
  void HttpOpen() override { open = Now(); }
  void HttpSending() override {
    sending = Now();
    first = true;
    connect += Seconds(open, sending);
  }
  void HttpProgress(std::uint64_t) override {
    if (!first) return;
    first = false;
    progress = Now();
    firstByte += Seconds(sending, progress);
  }
  void HttpClosing() override {
    closing = Now();
    reading += Seconds(progress, closing);
  }
  LARGE_INTEGER open{}, sending{}, progress{}, closing{};
  bool first = false;
  double connect = 0, firstByte = 0, reading = 0, writing = 0;
};

bool Fetch(http::HttpClient& client, PhaseClock& clock, const std::string& url, const std::string& path) {
  client.SetUrl(url);
  if (client.Get() != 200) return false;
  const LARGE_INTEGER start = Now();
  const bool written = filters::WriteWholeFile(path, client.Body());
  clock.writing += Seconds(start, Now());
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: http_bench BASE_URL OUT_DIR\n");
    return 2;
  }
  const std::string base = argv[1], out = argv[2];
  http::HttpClient client;
  PhaseClock clock;
  client.SetEvents(&clock);
  if (!client.LoadWinsock()) return 1;
  LARGE_INTEGER t0, t1, t2;
  QueryPerformanceCounter(&t0);
  if (!Fetch(client, clock, base + "big.bin", out + "\\big.bin")) return 1;
  QueryPerformanceCounter(&t1);
  clock = PhaseClock{};
  for (int i = 0; i < 200; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "small%03d.bin", i);
    if (!Fetch(client, clock, base + name, out + "\\" + name)) return 1;
  }
  QueryPerformanceCounter(&t2);
  std::printf("big_s=%.4f small_s=%.4f\n", Seconds(t0, t1), Seconds(t1, t2));
  std::printf("per small request, ms: connect %.3f, first byte %.3f, reading %.3f, writing %.3f\n",
              clock.connect * 5, clock.firstByte * 5, clock.reading * 5, clock.writing * 5);
  return 0;
}
