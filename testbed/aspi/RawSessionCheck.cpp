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
  std::string error = lba < -150 ? LeadIn(q) : Program(lba, q);
  return error.empty() ? error : at + error;
}

std::string RawSessionCheck::LeadIn(const std::array<uint8_t, 12>& q) {
  if (phase_ != Phase::LeadIn) return "lead-in after the program area";
  if (q[1] != 0) return "lead-in frame with TNO " + std::to_string(q[1]);
  int point = q[2], pframes;
  if (point == 0xA0 || point == 0xA1) {
    if (!IsBcd(q[7]) || FromBcd(q[7]) < 1) return "lead-in POINT A0/A1 without a track number";
    (point == 0xA0 ? tocFirst_ : tocLast_) = FromBcd(q[7]);
  } else if (!BcdTime(&q[7], &pframes)) {
    return "lead-in POINT time is not BCD";
  } else if (point == 0xA2) {
    tocLeadOut_ = pframes;
  } else if (IsBcd(q[2]) && FromBcd(q[2]) >= 1) {
    tocTracks_[FromBcd(q[2])] = pframes;
  } else {
    return "lead-in POINT " + std::to_string(point);
  }
  return {};
}

std::string RawSessionCheck::TocComplete() const {
  if (tocFirst_ < 0 || tocLast_ < tocFirst_ || tocLeadOut_ < 0)
    return "the lead-in's table of contents lacks POINT A0, A1 or A2";
  for (int t = tocFirst_; t <= tocLast_; ++t)
    if (!tocTracks_.count(t)) return "the lead-in's table of contents lacks track " + std::to_string(t);
  return {};
}

std::string RawSessionCheck::StartsWhereTheTocSays(int track, int lba) const {
  if (track > tocLast_)
    return "track " + std::to_string(track) + " is not in the table of contents (last track " +
           std::to_string(tocLast_) + ")";
  int toc = tocTracks_.at(track);
  if (toc != lba + 150)
    return "track " + std::to_string(track) + " starts at " + MsfText(lba + 150) +
           " where the table of contents puts it at " + MsfText(toc);
  return {};
}

std::string RawSessionCheck::Program(int lba, const std::array<uint8_t, 12>& q) {
  int absolute, relative;
  if (!BcdTime(&q[7], &absolute) || !BcdTime(&q[3], &relative) || q[6] != 0) return "Q times are not BCD";
  if (absolute != lba + 150) return "absolute time " + MsfText(absolute) + " is not " + MsfText(lba + 150);
  if (phase_ == Phase::LeadIn) {
    if (lba != -150) return "the program area must begin at LBA -150";
    std::string incomplete = TocComplete();
    if (!incomplete.empty()) return incomplete;
  }
  if (q[1] == 0xAA) return LeadOut(lba, q[2], relative);
  if (phase_ == Phase::LeadOut) return "track frame after the lead-out";
  if (lba + 150 >= tocLeadOut_)
    return "track frame at or after the lead-out the table of contents puts at " + MsfText(tocLeadOut_);
  if (!IsBcd(q[1]) || !IsBcd(q[2]) || FromBcd(q[1]) < 1) return "TNO or INDEX not BCD";
  int track = FromBcd(q[1]), index = FromBcd(q[2]);
  if (track != track_) {
    if (phase_ == Phase::Program && (track != track_ + 1 || index_ < 1))
      return "track " + std::to_string(track) + " follows track " + std::to_string(track_) +
             (index_ < 1 ? " before its index 1" : "");
    if (phase_ == Phase::LeadIn && track != tocFirst_)
      return "the program area begins with track " + std::to_string(track) +
             " where the table of contents names track " + std::to_string(tocFirst_) + " first";
    if (index > 1) return "track " + std::to_string(track) + " begins with index " + std::to_string(index);
    if (index == 1 && relative != 0) return "index 1 does not start at relative 00:00:00";
    if (index == 0 && relative < 1) return "pre-gap with relative time 00:00:00";
    if (index == 1 || track > tocLast_) {
      std::string misplaced = StartsWhereTheTocSays(track, lba);
      if (!misplaced.empty()) return misplaced;
    }
    phase_ = Phase::Program;
    tracks_.push_back({track, lba, index == 1 ? lba : kNoIndex});
  } else if (index == index_) {
    int expected = index == 0 ? relative_ - 1 : relative_ + 1;
    if (relative != expected || (index == 0 && relative < 1))
      return "relative time " + MsfText(relative) + " where " + MsfText(expected) + " was due";
  } else if (index == index_ + 1) {
    if (index == 1 && (relative_ != 1 || relative != 0)) return "pre-gap does not count down to index 1";
    if (index > 1 && relative != relative_ + 1)
      return "relative time jumps at index " + std::to_string(index);
    if (index == 1) {
      std::string misplaced = StartsWhereTheTocSays(track, lba);
      if (!misplaced.empty()) return misplaced;
      tracks_.back().index1Lba = lba;
    }
  } else {
    return "index " + std::to_string(index) + " follows index " + std::to_string(index_);
  }
  track_ = track;
  index_ = index;
  relative_ = relative;
  return {};
}

std::string RawSessionCheck::LeadOut(int lba, uint8_t index, int relative) {
  if (index != 1) return "lead-out with index " + std::to_string(index);
  if (phase_ == Phase::LeadOut) {
    if (relative != relative_ + 1) return "relative time " + MsfText(relative) + " does not count up";
    relative_ = relative;
    return {};
  }
  if (phase_ != Phase::Program || index_ < 1) return "lead-out before a track's index 1";
  if (relative != 0) return "lead-out does not start at relative 00:00:00";
  if (track_ != tocLast_)
    return "lead-out after track " + std::to_string(track_) +
           " where the table of contents ends with track " + std::to_string(tocLast_);
  if (lba + 150 != tocLeadOut_)
    return "lead-out starts at " + MsfText(lba + 150) + " where the table of contents puts it at " +
           MsfText(tocLeadOut_);
  phase_ = Phase::LeadOut;
  leadOutLba_ = lba;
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

RawSessionCheck::Closing RawSessionCheck::Close() const {
  Closing closing;
  if (leadOutLba_ < 0) {
    closing.unwritten = "session closed at LBA " + std::to_string(lastLba_ + 1) + ", before the lead-out" +
                        (tocLeadOut_ >= 0 ? " the table of contents puts at " + MsfText(tocLeadOut_) : "");
    return closing;
  }
  if (lastLba_ + 1 - leadOutLba_ < kLeadOutSectors)
    closing.findings.push_back("lead-out of " + std::to_string(lastLba_ + 1 - leadOutLba_) +
                               " sectors (6750 needed)");
  return closing;
}

}  // namespace testbed
