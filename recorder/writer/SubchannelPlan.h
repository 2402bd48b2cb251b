// The P and Q subchannel of every sector of a raw-mode disc, from the lead-in start to the end of
// the lead-out, made from the session's cue sheet: in the lead-in the table of contents (each
// item three times in turn), elsewhere the position of the sector with the pause flag.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "recorder/device/MsfTime.h"
#include "recorder/writer/QFrame.h"

namespace writer {

class SubchannelPlan {
 public:
  enum class Encoder { Pq16, Pw96 };

  // 0 when the cue sheet makes a disc (format 0x00, 0x10 or 0x20; `length` a multiple of 8).
  int Build(Encoder encoder, int sessionFormat, const uint8_t* cueSheet, int length,
            const device::MsfTime& leadInStart);
  // The frame of the sector at `lba`: called once per sector, in rising order, from the lead-in
  // start on, never skipping one.
  QFrame Next(int lba);

  int FirstTrack() const { return firstTrack; }
  int LastTrack() const { return lastTrack; }
  int CurrentLba() const { return currentLba; }

 private:
  struct CueEntry {
    int ctl, adr, tno, index, minute, second, frame;
    int Lba() const { return minute * 4500 + second * 75 + frame - 150; }
    int Frames() const { return Lba() + 150; }
  };

  bool Check() const;
  void MakeTableOfContents();
  void EnterNextCueEntry();
  int NextAdr1Entry(std::size_t from) const;
  int TrackStartAfter(std::size_t from) const;
  bool PauseFlag() const;

  Encoder encoder = Encoder::Pq16;
  std::vector<CueEntry> entries;
  int sessionFormat = 0;
  int firstTrack = 0;
  int lastTrack = 0;
  device::MsfTime leadOutStart;
  std::size_t current = 0;
  std::vector<QFrame> tableOfContents;
  QFrame position;
  int currentLba = 0;
  int relative = 0;
  int nextCuePoint = 0;
  int nextTrackStart = 0;
  std::size_t tocItem = 0;
  int tocRepeat = 0;
};

}  // namespace writer
