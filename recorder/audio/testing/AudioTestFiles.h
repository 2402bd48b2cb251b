#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "recorder/audio/AudioSource.h"
#include "recorder/audio/TrackList.h"

#include <gtest/gtest.h>

// Helpers of the audio tests: the fixtures made at build time, scratch files, and reading PCM.
namespace audio::test {

using Bytes = std::vector<std::uint8_t>;

// A file made by testdata/make-fixtures.sh, found through AUDIO_FIXTURES.
std::string Fixture(const std::string& name);
Bytes ReadFile(const std::string& path);

// A folder of its own for one test, removed with everything in it.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::string Path(const std::string& name) const;
  std::string Write(const std::string& name, const Bytes& bytes) const;
  // A sparse file of `size` bytes that starts with a 128 kbit/s MPEG-1 Layer III header and, when
  // `tag` is set, ends in a 128-byte "TAG" block. Open measures it without reading the middle.
  std::string MakeSized(const std::string& name, std::uint64_t size, bool tag) const;

 private:
  std::filesystem::path root_;
};

// Everything a source or a list delivers, asked for in pieces of `piece` bytes.
Bytes ReadAll(AudioSource& source, int piece);
Bytes ReadAll(TrackList& list, int piece);

// The reference PCM cut or padded with zero bytes to `size`.
Bytes FitTo(Bytes pcm, std::size_t size);

// Whether two PCM streams are alike: same length, and sample by sample equal natively. The
// Windows build decodes with libmpg123's SSE core, which rounds differently from the native one
// (and the mpg123 program): there, samples may differ by 1.
::testing::AssertionResult SamePcm(const Bytes& actual, const Bytes& expected);

}  // namespace audio::test
