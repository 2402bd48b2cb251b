// audio_bench FILE...: adds the files to a TrackList in order, reads the whole list the way the
// disc writer does (13 sectors at a time) and prints one line:
//   seconds=<wall time> cpu_seconds=<processor time> bytes=<delivered> audio_seconds=<list length>
//   peak_kib=<peak memory>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/audio/ProcessStats.h"
#include "recorder/audio/TrackList.h"

int main(int argc, char** argv) {
  using audio::TrackList;
  auto list = std::make_unique<TrackList>();
  for (int i = 1; i < argc; ++i) {
    if (!list->AddTrack(argv[i])) {
      std::fprintf(stderr, "audio_bench: refused %s\n", argv[i]);
      return 1;
    }
  }
  std::vector<unsigned char> slot(13 * 2352);
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = CpuSeconds();
  list->Rewind();
  long long bytes = 0;
  for (;;) {
    const int got = list->Read(slot.data(), static_cast<int>(slot.size()));
    bytes += got;
    if (got < static_cast<int>(slot.size())) break;
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  const double cpu = CpuSeconds() - cpuStart;
  std::printf("seconds=%.3f cpu_seconds=%.3f bytes=%lld audio_seconds=%d peak_kib=%lld\n", took.count(), cpu,
              bytes, list->totalSeconds, static_cast<long long>(PeakMemoryKiB()));
  return bytes == static_cast<long long>(list->totalBytes) ? 0 : 1;
}
