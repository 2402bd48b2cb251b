// Arbitrary bytes as an MP3 file: Open, then Read to the end in pieces of changing sizes.
#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "recorder/audio/Mp3Source.h"

using audio::Mp3Source;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/mp3source-fuzz-" + std::to_string(getpid()) + ".mp3";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  Mp3Source source;
  if (!source.Open(path.c_str())) return 0;
  static std::uint8_t buffer[10000];
  const int pieces[] = {1, 4608, 333, 10000};
  for (int i = 0;; ++i) {
    const int want = pieces[(i + (size > 3 ? data[3] : 0)) % 4];
    if (source.Read(buffer, want) < want) break;
  }
  return 0;
}
