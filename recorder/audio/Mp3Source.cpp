#include "recorder/audio/Mp3Source.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "recorder/audio/Mp3Header.h"

namespace audio {

namespace {

constexpr int kTagBytes = 128;  // ID3 version 1 trailer
// Enough of the first frame for its header and a "Xing" or "VBRI" frame count.
constexpr int kFirstBytes = 64;

// 64-bit file positions: the size of a file over 2 GB must not wrap.
bool Seek(std::FILE* file, std::int64_t offset, int whence) {
#ifdef _WIN32
  return _fseeki64(file, offset, whence) == 0;
#else
  return fseeko(file, static_cast<off_t>(offset), whence) == 0;
#endif
}

std::int64_t Tell(std::FILE* file) {
#ifdef _WIN32
  return _ftelli64(file);
#else
  return ftello(file);
#endif
}

// The bytes of the file that hold audio: all of it, less an ID3 version 1 trailer.
std::int64_t AudioBytes(std::FILE* file) {
  if (!Seek(file, 0, SEEK_END)) return -1;
  const std::int64_t size = Tell(file);
  if (size < kTagBytes) return size;
  char tag[3] = {};
  if (!Seek(file, size - kTagBytes, SEEK_SET) || std::fread(tag, 1, 3, file) != 3) return -1;
  return std::memcmp(tag, "TAG", 3) == 0 ? size - kTagBytes : size;
}

}  // namespace

Mp3Source::Mp3Source(Mp3Decoder::Gapless gapless) : decoder(gapless) {}

Mp3Source::~Mp3Source() { Close(); }

int Mp3Source::Open(const char* path) {
  Close();
  if (!path) return 0;
  file.reset(std::fopen(path, "rb"));
  if (!file || !Measure() || !Seek(file.get(), 0, SEEK_SET) || !decoder.Start()) {
    Close();
    return 0;
  }
  sampleRate = mp3::kSampleRate;
  needInput = 1;
  return 1;
}

// Checks the first frame header and sets the length, without decoding.
bool Mp3Source::Measure() {
  const std::int64_t audioBytes = AudioBytes(file.get());
  std::uint8_t first[kFirstBytes];
  if (audioBytes < 0 || !Seek(file.get(), 0, SEEK_SET)) return false;
  const std::size_t got = std::fread(first, 1, sizeof first, file.get());
  const std::span<const std::uint8_t> firstBytes(first, got);
  const auto header = mp3::ParseFrameHeader(firstBytes);
  if (!header) return false;
  // A variable bit rate file is measured by its frame count: its first frame's rate does not
  // stand for the rest of it.
  auto frames = mp3::VbrFrameCount(firstBytes, *header);
  if (frames && !mp3::FrameCountFits(*frames, static_cast<std::uint64_t>(audioBytes))) frames.reset();
  const std::int64_t seconds =
      frames ? mp3::LengthFromFrames(*frames)
             : mp3::LengthFromSize(static_cast<std::uint64_t>(audioBytes), header->bitRate);
  // A 0-second track would put two cue points at one time, which no drive accepts.
  if (seconds <= 0 || seconds > INT_MAX) return false;
  length = static_cast<int>(seconds);
  return true;
}

int Mp3Source::ReadInputBlock() {
  inputCount = static_cast<int>(std::fread(input, 1, sizeof input, file.get()));
  inputBytesRead += inputCount;
  return inputCount;
}

int Mp3Source::TakeCarryOver(std::uint8_t* out, int n) {
  const int take = std::min(n, carryCount);
  std::memcpy(out, carryOver + carryOffset, static_cast<std::size_t>(take));
  carryOffset += take;
  carryCount -= take;
  if (carryCount == 0) carryOffset = 0;
  return take;
}

int Mp3Source::Read(void* buffer, int n) {
  if (!file || !buffer || n <= 0) return 0;
  auto* out = static_cast<std::uint8_t*>(buffer);
  int delivered = TakeCarryOver(out, n);
  if (delivered == n) return delivered;
  if (needInput) {
    needInput = 0;
    if (ReadInputBlock() == 0) {
      endOfStream = true;
      return delivered;
    }
    newInput = 1;
  }
  while (delivered < n && !endOfStream) {
    if (newInput) {
      newInput = 0;
      // The decoder refuses input only when it cannot allocate; the track is then padded.
      if (!decoder.Feed(input, static_cast<std::size_t>(inputCount))) {
        endOfStream = true;
        break;
      }
    }
    const std::uint8_t* pcm = nullptr;
    std::size_t bytes = 0;
    const Mp3Decoder::Outcome outcome = decoder.NextFrame(&pcm, &bytes);
    if (outcome == Mp3Decoder::Outcome::NeedInput) {
      // The end of the file, or a stretch of input with no frame in it, ends the stream for good:
      // what the decoder still holds must not turn up as audio in a later call, and one call
      // must not read its way through a whole damaged file.
      if (++blocksWithoutFrame > kBlocksWithoutFrame || ReadInputBlock() == 0) {
        endOfStream = true;
        break;
      }
      newInput = 1;
      continue;
    }
    blocksWithoutFrame = 0;
    // Damage the decoder cannot resync over ends the audio, as it does for the mpg123 player.
    if (outcome != Mp3Decoder::Outcome::Samples || bytes > sizeof carryOver) {
      endOfStream = true;
      break;
    }
    const int frameBytes = static_cast<int>(bytes);
    const int take = std::min(frameBytes, n - delivered);
    std::memcpy(out + delivered, pcm, static_cast<std::size_t>(take));
    delivered += take;
    carryCount = frameBytes - take;
    carryOffset = 0;
    std::memcpy(carryOver, pcm + take, static_cast<std::size_t>(carryCount));
  }
  return delivered;
}

void Mp3Source::Close() {
  file.reset();
  decoder.Stop();
  length = 0;
  sampleRate = 0;
  carryCount = 0;
  carryOffset = 0;
  needInput = 0;
  newInput = 1;
  endOfStream = false;
  inputCount = 0;
  inputBytesRead = 0;
  blocksWithoutFrame = 0;
}

int Mp3Source::GetLength() { return length; }

}  // namespace audio
