#include "testbed/aspi/RawSessionCheck.h"

#include "testbed/aspi/CdAddress.h"

namespace testbed {
namespace {

bool BcdTime(const uint8_t* t, int* frames) {
  if (!IsBcd(t[0]) || !IsBcd(t[1]) || !IsBcd(t[2])) return false;
  int s = FromBcd(t[1]), f = FromBcd(t[2]);
  if (s > 59 || f > 74) return false;
  *frames = MsfToFrames(FromBcd(t[0]), s, f);
  return true;
}

}  // namespace

std::string RawSessionCheck::Next(int lba, const SubchannelFrame& frame, bool ninetySix) {
  std::string at = "LBA " + std::to_string(lba) + ": ";
  if (!QCrcOk(frame, ninetySix || pqCrcInverted_)) return at + "Q CRC does not match";
  lastLba_ = lba;
  const auto& q = frame.q;
  int adr = q[0] & 0x0F;
  if (adr == 2 || adr == 3) return {};  // catalogue number and ISRC frames carry no position
  if (adr != 1) return at + "Q ADR " + std::to_string(adr);
  if (lba < -150) {
    if (phase_ != Phase::LeadIn) return at + "lead-in after the program area";
    if (q[1] != 0) return at + "lead-in frame with TNO " + std::to_string(q[1]);
    int point = q[2];
    TocItem item{q[0] >> 4, q[7], q[8], q[9]};
    if (point >= 0xA0 && point <= 0xA2) {
      toc_[point] = item;
    } else if (IsBcd(q[2]) && FromBcd(q[2]) >= 1) {
      int pframes;
      if (!BcdTime(&q[7], &pframes)) return at + "lead-in POINT time is not BCD";
      toc_[FromBcd(q[2])] = item;
    } else {
      return at + "lead-in POINT " + std::to_string(point);
    }
    return {};
  }
  return Program(lba, q);
}

std::string RawSessionCheck::Program(int lba, const std::array<uint8_t, 12>& q) {
  std::string at = "LBA " + std::to_string(lba) + ": ";
  int absolute, relative;
  if (!BcdTime(&q[7], &absolute) || !BcdTime(&q[3], &relative) || q[6] != 0)
    return at + "Q times are not BCD";
  if (absolute != lba + 150)
    return at + "absolute time " + MsfText(absolute) + " is not " + MsfText(lba + 150);
  if (q[1] == 0xAA) {
    if (q[2] != 1) return at + "lead-out with index " + std::to_string(q[2]);
    if (phase_ != Phase::LeadOut) {
      if (phase_ != Phase::Program || index_ < 1) return at + "lead-out before a track's index 1";
      if (relative != 0) return at + "lead-out does not start at relative 00:00:00";
      phase_ = Phase::LeadOut;
      leadOutLba_ = lba;
    } else if (relative != relative_ + 1) {
      return at + "relative time " + MsfText(relative) + " does not count up";
    }
    relative_ = relative;
    return {};
  }
  if (phase_ == Phase::LeadOut) return at + "track frame after the lead-out";
  if (!IsBcd(q[1]) || !IsBcd(q[2]) || FromBcd(q[1]) < 1) return at + "TNO or INDEX not BCD";
  int track = FromBcd(q[1]), index = FromBcd(q[2]);
  if (phase_ == Phase::LeadIn && lba != -150) return at + "the program area must begin at LBA -150";
  if (track != track_) {
    if (phase_ == Phase::Program && (track != track_ + 1 || index_ < 1))
      return at + "track " + std::to_string(track) + " follows track " + std::to_string(track_) +
             (index_ < 1 ? " before its index 1" : "");
    if (index > 1)
      return at + "track " + std::to_string(track) + " begins with index " + std::to_string(index);
    if (index == 1 && relative != 0) return at + "index 1 does not start at relative 00:00:00";
    if (index == 0 && relative < 1) return at + "pre-gap with relative time 00:00:00";
    phase_ = Phase::Program;
    tracks_.push_back({track, lba, index == 1 ? lba : kNoIndex});
  } else if (index == index_) {
    int expected = index == 0 ? relative_ - 1 : relative_ + 1;
    if (relative != expected || (index == 0 && relative < 1))
      return at + "relative time " + MsfText(relative) + " where " + MsfText(expected) + " was due";
  } else if (index == index_ + 1) {
    if (index == 1 && (relative_ != 1 || relative != 0)) return at + "pre-gap does not count down to index 1";
    if (index > 1 && relative != relative_ + 1)
      return at + "relative time jumps at index " + std::to_string(index);
    if (index == 1) tracks_.back().index1Lba = lba;
  } else {
    return at + "index " + std::to_string(index) + " follows index " + std::to_string(index_);
  }
  track_ = track;
  index_ = index;
  relative_ = relative;
  return {};
}

DiscLayout RawSessionCheck::Layout() const {
  DiscLayout layout;
  layout.tracks = tracks_;
  layout.leadOutLba = leadOutLba_ >= 0 ? leadOutLba_ : lastLba_ + 1;
  if (!layout.tracks.empty() && layout.tracks.back().index1Lba == kNoIndex) layout.tracks.pop_back();
  return layout;
}

std::vector<std::string> RawSessionCheck::Close() const {
  std::vector<std::string> findings;
  if (leadOutLba_ < 0) {
    findings.push_back("no lead-out was written");
    return findings;
  }
  if (lastLba_ + 1 - leadOutLba_ < kLeadOutSectors)
    findings.push_back("lead-out of " + std::to_string(lastLba_ + 1 - leadOutLba_) +
                       " sectors (6750 needed)");
  auto tocTime = [](const TocItem& item) {
    int frames = -1;
    uint8_t t[3] = {static_cast<uint8_t>(item.min), static_cast<uint8_t>(item.sec),
                    static_cast<uint8_t>(item.frame)};
    BcdTime(t, &frames);
    return frames;
  };
  for (const TrackLayout& t : tracks_) {
    auto it = toc_.find(t.number);
    if (it == toc_.end())
      findings.push_back("table of contents lacks track " + std::to_string(t.number));
    else if (tocTime(it->second) != t.index1Lba + 150)
      findings.push_back("table of contents puts track " + std::to_string(t.number) + " at " +
                         MsfText(tocTime(it->second)) + ", written at " + MsfText(t.index1Lba + 150));
  }
  if (tracks_.empty()) return findings;
  auto a0 = toc_.find(0xA0), a1 = toc_.find(0xA1), a2 = toc_.find(0xA2);
  if (a0 == toc_.end() || FromBcd(static_cast<uint8_t>(a0->second.min)) != tracks_.front().number)
    findings.push_back("table of contents: POINT A0 does not name the first track");
  if (a1 == toc_.end() || FromBcd(static_cast<uint8_t>(a1->second.min)) != tracks_.back().number)
    findings.push_back("table of contents: POINT A1 does not name the last track");
  if (a2 == toc_.end() || tocTime(a2->second) != leadOutLba_ + 150)
    findings.push_back("table of contents: POINT A2 does not give the lead-out start " +
                       MsfText(leadOutLba_ + 150));
  return findings;
}

}  // namespace testbed
