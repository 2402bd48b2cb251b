#pragma once

namespace audio {

// A source of CD-format PCM: signed 16-bit little-endian samples, two channels interleaved,
// 44 100 sample frames a second. Audio operations return 1 for success and 0 for refusal.
class AudioSource {
 public:
  virtual ~AudioSource() = default;
  virtual int Open(const char* path) = 0;
  // Writes up to n bytes; fewer than n means the stream has ended (or its input ran out).
  virtual int Read(void* buffer, int n) = 0;
  virtual void Close() = 0;
  // Length in whole seconds; 0 when closed.
  virtual int GetLength() = 0;
};

}  // namespace audio
