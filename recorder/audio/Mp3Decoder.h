#pragma once

#include <cstddef>
#include <cstdint>

struct mpg123_handle_struct;

namespace audio {

// Owns one libmpg123 decoder in feed mode: the caller hands it input blocks and takes decoded
// frames out one at a time. Output is always 44 100 Hz, 16-bit, two channels; a single-channel
// stream is spread to both channels.
class Mp3Decoder {
 public:
  // Gapless trimming drops the encoder delay and padding that a LAME "Info"/"Xing" tag declares,
  // so a track starts with its first real sample; without such a tag nothing is trimmed.
  enum class Gapless { Off, On };

  enum class Outcome {
    Samples,    // a frame was decoded into pcm/bytes
    Ended,      // no further samples: the stream ended or turned into something not CD audio
    NeedInput,  // more input is needed
    Failed,     // the stream is damaged beyond what the decoder resyncs over
  };

  explicit Mp3Decoder(Gapless gapless);
  ~Mp3Decoder();
  Mp3Decoder(const Mp3Decoder&) = delete;
  Mp3Decoder& operator=(const Mp3Decoder&) = delete;

  // Starts a fresh stream; false when the decoder cannot be set up.
  bool Start();
  // Ends the stream and releases the input the decoder still holds.
  void Stop();
  bool Feed(const std::uint8_t* data, std::size_t size);
  // On Samples, `pcm` points at `bytes` bytes that stay valid until the next call.
  Outcome NextFrame(const std::uint8_t** pcm, std::size_t* bytes);

 private:
  bool FormatIsCdAudio();

  mpg123_handle_struct* handle = nullptr;
  bool started = false;
};

}  // namespace audio
