#pragma once

#include <cstdint>

#include "recorder/audio/Mp3Source.h"

namespace audio {

// The tracks of one disc, delivered as one stream of CD audio in which every track is exactly
// its length in whole seconds × 176 400 bytes: decoded audio beyond the length is dropped and a
// shortfall (short decode, bad frame, missing file) becomes silence at the end of the track.
//
// The writer and the dialogs read the counts, lengths and paths directly. To empty the list call
// Clear (or set count and totalSeconds to 0); to read it from the start call Rewind (or set
// cursor to 0 and call OpenTrack(0)), then Read.
class TrackList {
 public:
  static constexpr int kMaxTracks = 99;
  // With the 2-second pause before track 1 the lead-out then starts no later than 82:01.
  static constexpr int kSecondsLimit = 4920;
  static constexpr int kBytesPerSecond = 176400;
  // Paths are stored whole or refused, never cut: a slot holds MAX_PATH characters.
  static constexpr int kPathSlot = 260;
  // Room for the cue sheet (lead-in, index 0 of track 1, 99 tracks, lead-out: 8-byte entries)
  // and for the 20-byte rows of the track table.
  static constexpr int kCueSheetBytes = 102 * 8;
  static constexpr int kTrackTableBytes = kMaxTracks * 20;

  int AddTrack(const char* path);
  int OpenTrack(int i);
  int ReadTrack(void* buffer, int n);
  int Read(void* buffer, int n);

  void Clear();
  void Rewind();

  // The disc layout of the tracks, for the writer: the cue sheet of SEND CUE SHEET (MMC-3 6.1.12:
  // lead-in, track 1's two-second pause, one entry per track, lead-out; 8 bytes an entry) and the
  // track table of the "RIC" drives (20 bytes a track). Each returns its length in bytes.
  int BuildCueSheet();
  int BuildTrackTable();

  std::int32_t totalBytes = 0;  // totalSeconds × 176 400
  std::int32_t cursor = 0;      // index of the track being read
  std::int32_t count = 0;
  std::int32_t totalSeconds = 0;
  std::int32_t trackBytes[kMaxTracks] = {};
  std::int32_t trackSeconds[kMaxTracks] = {};
  char trackPath[kMaxTracks][kPathSlot] = {};
  std::int32_t bytesLeft = 0;  // what the current track still has to deliver
  // Filled from the per-track seconds by BuildCueSheet and BuildTrackTable.
  std::uint8_t cueSheet[kCueSheetBytes] = {};
  std::int32_t cueSheetLength = 0;
  std::uint8_t trackTable[kTrackTableBytes] = {};
  std::int32_t trackTableLength = 0;

 private:
  Mp3Source source;  // reused for each track in turn
};

}  // namespace audio
