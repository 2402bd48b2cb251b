#include "recorder/audio/TrackList.h"

#include <cstring>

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
  source_.Close();
  bytesLeft = 0;
  if (i < 0 || i >= count) return 0;
  // A file that can no longer be opened still takes its place on the disc, as silence.
  source_.Open(trackPath[i]);
  bytesLeft = trackBytes[i];
  return 1;
}

int TrackList::ReadTrack(void* buffer, int n) {
  if (bytesLeft == 0 || n <= 0) return 0;
  const int m = n < bytesLeft ? n : bytesLeft;
  const int got = source_.Read(buffer, m);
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
    source_.Close();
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
  source_.Close();
}

void TrackList::Rewind() {
  cursor = 0;
  OpenTrack(0);
}
