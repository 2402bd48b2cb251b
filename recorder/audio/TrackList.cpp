#include "recorder/audio/TrackList.h"

#include <cstring>

namespace audio {

int TrackList::AddTrack(const char* path) {
  if (count >= kMaxTracks || !path) return 0;
  const std::size_t length = std::strlen(path);
  if (length >= static_cast<std::size_t>(kPathSlot)) return 0;
  Mp3Source probe;
  if (!probe.Open(path)) return 0;
  const int seconds = probe.GetLength();
  if (seconds >= kSecondsLimit - totalSeconds) return 0;
  std::memcpy(trackPath[count], path, length + 1);
  trackSeconds[count] = seconds;
  trackBytes[count] = seconds * kBytesPerSecond;
  totalSeconds += seconds;
  totalBytes = totalSeconds * kBytesPerSecond;
  ++count;
  return 1;
}

int TrackList::OpenTrack(int i) {
  source.Close();
  bytesLeft = 0;
  if (i < 0 || i >= count) return 0;
  // A file that can no longer be opened still takes its place on the disc, as silence.
  source.Open(trackPath[i]);
  bytesLeft = trackBytes[i];
  return 1;
}

int TrackList::ReadTrack(void* buffer, int n) {
  if (bytesLeft == 0 || n <= 0) return 0;
  const int m = n < bytesLeft ? n : bytesLeft;
  const int got = source.Read(buffer, m);
  std::memset(static_cast<std::uint8_t*>(buffer) + got, 0, static_cast<std::size_t>(m - got));
  bytesLeft -= m;
  return m;
}

int TrackList::Read(void* buffer, int n) {
  auto* out = static_cast<std::uint8_t*>(buffer);
  int total = 0;
  while (n > 0 && cursor < count) {
    const int got = ReadTrack(out, n);
    total += got;
    if (got == n) break;
    // The current track is exhausted: go on with the next one (nothing is opened past the last).
    source.Close();
    ++cursor;
    OpenTrack(cursor);
    out += got;
    n -= got;
  }
  return total;
}

void TrackList::Clear() {
  count = 0;
  totalSeconds = 0;
  totalBytes = 0;
  cursor = 0;
  bytesLeft = 0;
  source.Close();
}

namespace {

constexpr int kPauseSeconds = 2;  // before track 1
constexpr int kFramesPerSecond = 75;
constexpr int kTrackRowBytes = 20;

// CTL 0 (two-channel audio, no pre-emphasis, no copy) with ADR 1; DATA FORM 0x00 is CD-DA that
// the host sends, 0x01 CD-DA that the drive makes (lead-in, lead-out).
void PutCueEntry(std::uint8_t* entry, int trackNumber, int index, int dataForm, int seconds) {
  const std::uint8_t bytes[8] = {0x01,
                                 static_cast<std::uint8_t>(trackNumber),
                                 static_cast<std::uint8_t>(index),
                                 static_cast<std::uint8_t>(dataForm),
                                 0x00,
                                 static_cast<std::uint8_t>(seconds / 60),
                                 static_cast<std::uint8_t>(seconds % 60),
                                 0};
  std::memcpy(entry, bytes, sizeof bytes);
}

void PutBigEndian32(std::uint8_t* p, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

}  // namespace

int TrackList::BuildCueSheet() {
  std::uint8_t* entry = cueSheet;
  PutCueEntry(entry, 0x00, 0, 0x01, 0);
  PutCueEntry(entry += 8, 1, 0, 0x00, 0);
  int start = kPauseSeconds;
  for (int i = 0; i < count; ++i) {
    PutCueEntry(entry += 8, i + 1, 1, 0x00, start);
    start += trackSeconds[i];
  }
  PutCueEntry(entry += 8, 0xAA, 1, 0x01, start);
  cueSheetLength = (count + 3) * 8;
  return cueSheetLength;
}

int TrackList::BuildTrackTable() {
  std::memset(trackTable, 0, sizeof trackTable);
  int frames = 0;
  for (int i = 0; i < count; ++i) {
    std::uint8_t* row = trackTable + i * kTrackRowBytes;
    row[1] = kTrackRowBytes;
    PutBigEndian32(row + 12, static_cast<std::uint32_t>(frames));
    frames += trackSeconds[i] * kFramesPerSecond;
    PutBigEndian32(row + 16, static_cast<std::uint32_t>(frames - 1));
  }
  trackTableLength = count * kTrackRowBytes;
  return trackTableLength;
}

void TrackList::Rewind() {
  cursor = 0;
  OpenTrack(0);
}

}  // namespace audio
