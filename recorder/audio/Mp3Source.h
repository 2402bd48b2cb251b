#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "recorder/audio/AudioSource.h"
#include "recorder/audio/Mp3Decoder.h"

// One MP3 file as CD-format PCM. Open decides whether the program accepts the file and measures
// it without decoding; Read delivers decoded PCM in pieces of any size.
class Mp3Source : public AudioSource {
 public:
  static constexpr int kInputBlockBytes = 16384;
  static constexpr int kCarryOverBytes = 8192;  // one decoded frame (4608 bytes) fits

  // Gapless trimming is on by default, as in the mpg123 player: a track starts with its first
  // real sample instead of the encoder's 25 ms of delay.
  explicit Mp3Source(Mp3Decoder::Gapless gapless = Mp3Decoder::Gapless::On);
  ~Mp3Source() override;

  int Open(const char* path) override;
  int Read(void* buffer, int n) override;
  void Close() override;
  int GetLength() override;

  int sampleRate() const { return sampleRate_; }

 private:
  struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };

  bool Measure();
  int ReadInputBlock();
  int TakeCarryOver(std::uint8_t* out, int n);

  std::unique_ptr<std::FILE, FileCloser> file_;
  Mp3Decoder decoder_;
  int length_ = 0;
  int sampleRate_ = 0;
  std::uint8_t carryOver_[kCarryOverBytes];
  int carryCount_ = 0;
  int carryOffset_ = 0;
  int needInput_ = 0;
  int newInput_ = 1;
  bool endOfStream_ = false;
  std::uint8_t input_[kInputBlockBytes];
  int inputCount_ = 0;
};
