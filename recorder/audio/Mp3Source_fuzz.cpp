// Arbitrary bytes as an MP3 file: read to the end through an Mp3Source in pieces of changing
// sizes, then as a track of a TrackList. Checks what comes out: once a Read is short every later
// Read gives 0, and the track is exactly its seconds × 176 400 bytes. The seeds are longer than
// one 16 KB input block, so inputs are too.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "recorder/audio/Mp3Source.h"
#include "recorder/audio/TrackList.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

void ReadSourceToItsEnd(const std::string& path, int pieceSelector) {
  audio::Mp3Source source;
  if (!source.Open(path.c_str())) return;
  static std::uint8_t buffer[10000];
  const int pieces[] = {1, 4608, 333, 10000};
  for (int i = 0;; ++i) {
    const int want = pieces[(i + pieceSelector) % 4];
    const int got = source.Read(buffer, want);
    Require(got >= 0 && got <= want);
    if (got < want) break;
  }
  for (int i = 0; i < 3; ++i) Require(source.Read(buffer, 10000) == 0);
}

void ReadAsTrack(const std::string& path) {
  auto list = std::make_unique<audio::TrackList>();
  if (!list->AddTrack(path.c_str())) return;
  list->Rewind();
  std::vector<std::uint8_t> slot(13 * 2352);
  long long total = 0;
  for (;;) {
    const int got = list->Read(slot.data(), static_cast<int>(slot.size()));
    total += got;
    if (got < static_cast<int>(slot.size())) break;
  }
  Require(total == static_cast<long long>(list->trackSeconds[0]) * audio::TrackList::kBytesPerSecond);
  Require(list->Read(slot.data(), static_cast<int>(slot.size())) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/mp3source-fuzz-" + std::to_string(getpid()) + ".mp3";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  ReadSourceToItsEnd(path, size > 3 ? data[3] : 0);
  // Tracks are measured by size: keep long claims cheap to read through.
  if (size < 200000) ReadAsTrack(path);
  std::remove(path.c_str());
  return 0;
}
