// http_bench BASE_URL OUT_DIR: the console's HTTP client fetching big.bin to a file, then
// small000.bin to small199.bin, one request each, each to its own file. Prints the wall time of
// each part in seconds as "big_s=... small_s=...".
#include <windows.h>

#include <cstdio>
#include <string>

#include "console/filters/FilterFiles.h"
#include "console/filters/HttpClient.h"

namespace {

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

bool Fetch(http::HttpClient& client, const std::string& url, const std::string& path) {
  client.SetUrl(url);
  return client.Get() == 200 && filters::WriteWholeFile(path, client.Body());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: http_bench BASE_URL OUT_DIR\n");
    return 2;
  }
  const std::string base = argv[1], out = argv[2];
  http::HttpClient client;
  if (!client.LoadWinsock()) return 1;
  LARGE_INTEGER t0, t1, t2;
  QueryPerformanceCounter(&t0);
  if (!Fetch(client, base + "big.bin", out + "\\big.bin")) return 1;
  QueryPerformanceCounter(&t1);
  for (int i = 0; i < 200; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "small%03d.bin", i);
    if (!Fetch(client, base + name, out + "\\" + name)) return 1;
  }
  QueryPerformanceCounter(&t2);
  std::printf("big_s=%.4f small_s=%.4f\n", Seconds(t0, t1), Seconds(t1, t2));
  return 0;
}
