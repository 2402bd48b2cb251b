#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "recorder/audio/AudioSource.h"
#include "recorder/audio/Mp3Decoder.h"

namespace audio {

// One MP3 file as CD-format PCM. Open decides whether the program accepts the file and measures
// it without decoding; Read delivers decoded PCM in pieces of any size.
class Mp3Source : public AudioSource {
 public:
  static constexpr int kInputBlockBytes = 16384;
  static constexpr int kCarryOverBytes = 8192;  // one decoded frame (4608 bytes) fits
  // Input blocks in a row that may pass without a decoded frame before the stream counts as
  // ended: a frame at 320 kbit/s is 1045 bytes, so this is far more than any real gap.
  static constexpr int kBlocksWithoutFrame = 8;

  // Gapless trimming is on by default, as in the mpg123 player: a track starts with its first
  // real sample instead of the encoder's 25 ms of delay.
  explicit Mp3Source(Mp3Decoder::Gapless gapless = Mp3Decoder::Gapless::On);
  ~Mp3Source() override;

  int Open(const char* path) override;
  int Read(void* buffer, int n) override;
  void Close() override;
  int GetLength() override;

  int GetSampleRate() const { return sampleRate; }
  // Bytes of the file read as input since Open: what decoding has cost so far.
  std::int64_t GetInputBytesRead() const { return inputBytesRead; }

 private:
  struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };

  bool Measure();
  int ReadInputBlock();
  int TakeCarryOver(std::uint8_t* out, int n);

  std::unique_ptr<std::FILE, FileCloser> file;
  Mp3Decoder decoder;
  int length = 0;
  int sampleRate = 0;
  std::uint8_t carryOver[kCarryOverBytes];
  int carryCount = 0;
  int carryOffset = 0;
  int needInput = 0;
  int newInput = 1;
  bool endOfStream = false;
  std::uint8_t input[kInputBlockBytes];
  int inputCount = 0;
  std::int64_t inputBytesRead = 0;
  int blocksWithoutFrame = 0;
};

}  // namespace audio
