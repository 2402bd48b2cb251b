#include <gtest/gtest.h>

#include "recorder/audio/testing/AudioTestFiles.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

namespace audio::test {

std::string Fixture(const std::string& name) {
  const char* dir = std::getenv("AUDIO_FIXTURES");
  EXPECT_NE(dir, nullptr) << "AUDIO_FIXTURES is not set";
  return std::string(dir ? dir : ".") + "/" + name;
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << path;
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ScratchDir::ScratchDir() {
  std::random_device random;
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  root_ = std::filesystem::temp_directory_path() /
          ("audio-test-" + std::to_string(stamp) + "-" + std::to_string(random()));
  std::filesystem::create_directories(root_);
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

std::string ScratchDir::Path(const std::string& name) const { return (root_ / name).string(); }

std::string ScratchDir::Write(const std::string& name, const Bytes& bytes) const {
  const std::string path = Path(name);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  EXPECT_TRUE(out.good()) << "cannot write " << path;
  return path;
}

std::string ScratchDir::MakeSized(const std::string& name, std::uint64_t size, bool tag) const {
  const std::string path = Write(name, {0xFF, 0xFB, 0x90, 0x64});
  std::filesystem::resize_file(path, size);
  if (tag) {
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>(size - 128));
    out.write("TAG", 3);
    EXPECT_TRUE(out.good());
  }
  return path;
}

Bytes ReadAll(AudioSource& source, int piece) {
  Bytes all;
  Bytes buffer(static_cast<std::size_t>(piece));
  for (;;) {
    const int got = source.Read(buffer.data(), piece);
    all.insert(all.end(), buffer.begin(), buffer.begin() + got);
    if (got < piece) return all;
  }
}

Bytes ReadAll(TrackList& list, int piece) {
  Bytes all;
  Bytes buffer(static_cast<std::size_t>(piece));
  for (;;) {
    const int got = list.Read(buffer.data(), piece);
    all.insert(all.end(), buffer.begin(), buffer.begin() + got);
    if (got < piece) return all;
  }
}

Bytes FitTo(Bytes pcm, std::size_t size) {
  pcm.resize(size, 0);
  return pcm;
}

::testing::AssertionResult SamePcm(const Bytes& actual, const Bytes& expected) {
  if (actual.size() != expected.size()) {
    return ::testing::AssertionFailure() << "length " << actual.size() << ", expected " << expected.size();
  }
#ifdef _WIN32
  const int tolerance = 1;
#else
  const int tolerance = 0;
#endif
  for (std::size_t i = 0; i + 1 < actual.size(); i += 2) {
    const int a = static_cast<std::int16_t>(actual[i] | actual[i + 1] << 8);
    const int e = static_cast<std::int16_t>(expected[i] | expected[i + 1] << 8);
    if (std::abs(a - e) > tolerance) {
      return ::testing::AssertionFailure() << "sample at byte " << i << " is " << a << ", expected " << e;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace audio::test
