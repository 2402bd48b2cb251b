#include "recorder/writer/SubchannelPlan.h"

#include <cstdlib>

#include "recorder/device/MmcReplies.h"

namespace writer {

namespace {

constexpr int kLeadInTno = 0x00;
constexpr int kLeadOutTno = 0xAA;
constexpr int kMaxTrack = 99;
constexpr int kItemRepeats = 3;

}  // namespace

int SubchannelPlan::Build(Encoder encoderKind, int format, const uint8_t* cueSheet, int length,
                          const device::MsfTime& leadInStart) {
  entries.clear();
  tableOfContents.clear();
  if (!cueSheet || length <= 0 || length % 8 != 0) return 1;
  if (format != 0x00 && format != 0x10 && format != 0x20) return 1;
  for (int at = 0; at < length; at += 8) {
    const uint8_t* e = cueSheet + at;
    entries.push_back({e[0] >> 4, e[0] & 0x0F, e[1], e[2], e[5], e[6], e[7]});
  }
  if (!Check()) return 1;

  encoder = encoderKind;
  sessionFormat = format;
  firstTrack = entries[1].tno;
  lastTrack = entries[entries.size() - 2].tno;
  const CueEntry& leadOut = entries.back();
  leadOutStart = device::MsfTime::FromMsf(leadOut.minute, leadOut.second, leadOut.frame);
  MakeTableOfContents();

  current = 0;
  currentLba = leadInStart.frames - device::kLeadInWrapFrames;
  relative = 0;
  tocItem = 0;
  tocRepeat = 0;
  nextCuePoint = entries[1].Lba();
  nextTrackStart = TrackStartAfter(0);
  position = QFrame(1);
  return 0;
}

bool SubchannelPlan::Check() const {
  if (entries.size() < 3) return false;
  if (entries.front().tno != kLeadInTno || entries.back().tno != kLeadOutTno) return false;
  int previousTno = -1;
  int previousFrames = -1;
  for (size_t i = 0; i < entries.size(); ++i) {
    const CueEntry& e = entries[i];
    if (e.adr == 1 && (e.minute >= 90 || e.second >= 60 || e.frame >= 75)) return false;
    if (i == 0) continue;
    const bool last = i + 1 == entries.size();
    if (e.tno == kLeadInTno || (e.tno == kLeadOutTno) != last) return false;
    if (!last) {
      if (e.tno > kMaxTrack) return false;
      if (previousTno >= 0 && e.tno != previousTno && e.tno != previousTno + 1) return false;
      previousTno = e.tno;
    }
    if (e.Frames() <= previousFrames) return false;
    previousFrames = e.Frames();
  }
  return true;
}

void SubchannelPlan::MakeTableOfContents() {
  auto item = [this](int ctl, int point, int minute, int second, int frame) {
    QFrame frameOut(0);
    frameOut.SetControl(ctl);
    frameOut.SetNumber(1, kLeadInTno);
    frameOut.SetNumber(2, point);
    frameOut.SetNumber(7, minute);
    frameOut.SetNumber(8, second);
    frameOut.SetNumber(9, frame);
    tableOfContents.push_back(frameOut);
  };
  for (const CueEntry& e : entries) {
    if (e.tno >= 1 && e.tno <= kMaxTrack && e.index == 1) item(e.ctl, e.tno, e.minute, e.second, e.frame);
  }
  item(0, 0xA0, firstTrack, sessionFormat, 0);
  item(0, 0xA1, lastTrack, 0, 0);
  item(0, 0xA2, leadOutStart.minute, leadOutStart.second, leadOutStart.frame);
}

int SubchannelPlan::NextAdr1Entry(size_t from) const {
  for (size_t i = from + 1; i < entries.size(); ++i) {
    if (entries[i].adr == 1) return entries[i].Lba();
  }
  return entries.back().Lba();
}

// Where the track after entry `from` begins (its INDEX 1), or the lead-out after the last track.
int SubchannelPlan::TrackStartAfter(size_t from) const {
  const int tno = entries[from].tno;
  for (size_t i = from + 1; i < entries.size(); ++i) {
    const CueEntry& e = entries[i];
    if (e.tno == kLeadOutTno || (e.tno != tno && e.index == 1)) return e.Lba();
  }
  return entries.back().Lba();
}

void SubchannelPlan::EnterNextCueEntry() {
  const int previousTno = entries[current].tno;
  ++current;
  const CueEntry& e = entries[current];
  if (e.tno != previousTno) {
    relative = 0;
    if (e.index == 0) {
      for (size_t i = current + 1; i < entries.size(); ++i) {
        if (entries[i].tno == e.tno && entries[i].index == 1) {
          relative = e.Frames() - entries[i].Frames();
          break;
        }
      }
    }
  }
  position = QFrame(1);
  position.SetControl(e.ctl);
  position.SetNumber(1, e.tno);
  position.SetNumber(2, e.index);
  if (e.tno == kLeadOutTno) return;
  nextCuePoint = NextAdr1Entry(current);
  if (e.index == 1) nextTrackStart = TrackStartAfter(current);
}

bool SubchannelPlan::PauseFlag() const {
  if (relative < 1) return true;
  if (nextTrackStart - 150 <= currentLba && currentLba <= nextTrackStart) return true;
  // In the lead-out, after its first 150 sectors: 19 sectors on, 19 off.
  if (currentLba >= leadOutStart.frames) return (relative - 150) % 38 < 19;
  return false;
}

QFrame SubchannelPlan::Next(int) {
  if (current + 1 < entries.size() && currentLba == nextCuePoint) EnterNextCueEntry();
  QFrame frame;
  if (current == 0) {
    frame = tableOfContents[tocItem];
    frame.SetTime(3, relative);
    frame.p = false;
    if (++tocRepeat == kItemRepeats) {
      tocRepeat = 0;
      tocItem = (tocItem + 1) % tableOfContents.size();
    }
  } else {
    frame = position;
    frame.SetTime(3, std::abs(relative));
    frame.SetTime(7, currentLba + 150);
    frame.p = PauseFlag();
  }
  ++currentLba;
  ++relative;
  frame.SetCrc(encoder == Encoder::Pw96);
  return frame;
}

}  // namespace writer
