#include "recorder/audio/Mp3Decoder.h"

#include <mpg123.h>

#include "recorder/audio/Mp3Header.h"

namespace audio {

namespace {

// Since libmpg123 1.27 mpg123_init does nothing, but older ones need it once per process.
bool LibraryReady() {
  static const bool ready = mpg123_init() == MPG123_OK;
  return ready;
}

bool Configure(mpg123_handle* handle, Mp3Decoder::Gapless gapless) {
  // Quiet: no printing from the library. No automatic resampling: a stream that changes to
  // another rate in mid-file fails to decode instead of growing frames beyond one CD frame.
  const long remove = MPG123_AUTO_RESAMPLE | (gapless == Mp3Decoder::Gapless::Off ? MPG123_GAPLESS : 0);
  const long add = MPG123_QUIET | (gapless == Mp3Decoder::Gapless::On ? MPG123_GAPLESS : 0);
  return mpg123_param(handle, MPG123_REMOVE_FLAGS, remove, 0) == MPG123_OK &&
         mpg123_param(handle, MPG123_ADD_FLAGS, add, 0) == MPG123_OK &&
         mpg123_format_none(handle) == MPG123_OK &&
         mpg123_format(handle, mp3::kSampleRate, MPG123_STEREO, MPG123_ENC_SIGNED_16) == MPG123_OK;
}

}  // namespace

Mp3Decoder::Mp3Decoder(Gapless gapless) {
  if (!LibraryReady()) return;
  handle = mpg123_new(nullptr, nullptr);
  if (handle && !Configure(handle, gapless)) {
    mpg123_delete(handle);
    handle = nullptr;
  }
}

Mp3Decoder::~Mp3Decoder() {
  Stop();
  if (handle) mpg123_delete(handle);
}

bool Mp3Decoder::Start() {
  Stop();
  if (!handle || mpg123_open_feed(handle) != MPG123_OK) return false;
  started = true;
  return true;
}

void Mp3Decoder::Stop() {
  if (!started) return;
  mpg123_close(handle);
  started = false;
}

bool Mp3Decoder::Feed(const std::uint8_t* data, std::size_t size) {
  return started && mpg123_feed(handle, data, size) == MPG123_OK;
}

bool Mp3Decoder::FormatIsCdAudio() {
  long rate = 0;
  int channels = 0;
  int encoding = 0;
  return mpg123_getformat(handle, &rate, &channels, &encoding) == MPG123_OK && rate == mp3::kSampleRate &&
         channels == 2 && encoding == MPG123_ENC_SIGNED_16;
}

Mp3Decoder::Outcome Mp3Decoder::NextFrame(const std::uint8_t** pcm, std::size_t* bytes) {
  *pcm = nullptr;
  *bytes = 0;
  if (!started) return Outcome::Ended;
  for (;;) {
    unsigned char* audio = nullptr;
    std::size_t done = 0;
    const int status = mpg123_decode_frame(handle, nullptr, &audio, &done);
    switch (status) {
      case MPG123_NEW_FORMAT:
        if (!FormatIsCdAudio()) return Outcome::Ended;
        continue;
      case MPG123_OK:
        // Gapless trimming can leave a frame with nothing (past the declared end of the audio);
        // that is no reason to stop, as the data after it may still decode.
        if (done == 0) continue;
        *pcm = audio;
        *bytes = done;
        return Outcome::Samples;
      case MPG123_DONE:
        return Outcome::Ended;
      case MPG123_NEED_MORE:
        return Outcome::NeedInput;
      default:
        return Outcome::Failed;
    }
  }
}

}  // namespace audio
