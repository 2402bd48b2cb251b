#include "testbed/aspi/SubchannelEncoder.h"

#include <cstdlib>

namespace testbed {
namespace {

void PutTime(uint8_t* p, int frames) {
  Msf m = FramesToMsf(frames);
  p[0] = ToBcd(m.minute);
  p[1] = ToBcd(m.second);
  p[2] = ToBcd(m.frame);
}

void SetCrc(SubchannelFrame& f) {
  uint16_t crc = QCrc(f.q.data());
  f.q[10] = static_cast<uint8_t>(crc >> 8);
  f.q[11] = static_cast<uint8_t>(crc & 0xFF);
}

}  // namespace

SubchannelFrame SubchannelEncoder::Frame(int lba) const {
  SubchannelFrame f;
  auto& q = f.q;
  q[0] = 0x01;
  int sinceStart = lba - FirstLba();
  if (lba < -150) {
    // Table of contents: the tracks, A0, A1, A2; each item three times, round and round.
    int items = static_cast<int>(layout_.tracks.size()) + 3;
    int item = (sinceStart / 3) % items;
    int tracks = static_cast<int>(layout_.tracks.size());
    PutTime(&q[3], sinceStart);
    if (item < tracks) {
      q[2] = ToBcd(layout_.tracks[item].number);
      PutTime(&q[7], layout_.tracks[item].index1Lba + 150);
    } else if (item == tracks) {
      q[2] = 0xA0;
      q[7] = ToBcd(layout_.tracks.front().number);
    } else if (item == tracks + 1) {
      q[2] = 0xA1;
      q[7] = ToBcd(layout_.tracks.back().number);
    } else {
      q[2] = 0xA2;
      PutTime(&q[7], layout_.leadOutLba + 150);
    }
    SetCrc(f);
    return f;
  }
  PutTime(&q[7], lba + 150);
  if (lba >= layout_.leadOutLba) {
    q[1] = 0xAA;
    q[2] = 0x01;
    PutTime(&q[3], lba - layout_.leadOutLba);
    f.p = lba == layout_.leadOutLba;
    SetCrc(f);
    return f;
  }
  const TrackLayout* track = &layout_.tracks.front();
  for (const TrackLayout& t : layout_.tracks)
    if (t.index0Lba <= lba) track = &t;
  q[1] = ToBcd(track->number);
  q[2] = lba < track->index1Lba ? 0x00 : 0x01;
  PutTime(&q[3], std::abs(lba - track->index1Lba));
  f.p = lba < track->index1Lba || lba == track->index1Lba;
  SetCrc(f);
  return f;
}

std::vector<uint8_t> SubchannelEncoder::Pq16(const SubchannelFrame& f, bool invertCrc) {
  std::vector<uint8_t> out(16, 0);
  for (int i = 0; i < 12; ++i) out[i] = f.q[i];
  if (invertCrc) {
    out[10] = static_cast<uint8_t>(~out[10]);
    out[11] = static_cast<uint8_t>(~out[11]);
  }
  out[15] = f.p ? 0x80 : 0x00;
  return out;
}

std::vector<uint8_t> SubchannelEncoder::Pw96(const SubchannelFrame& f) {
  std::vector<uint8_t> out(96, 0);
  for (int k = 0; k < 12; ++k) {
    uint8_t byte = k >= 10 ? static_cast<uint8_t>(~f.q[k]) : f.q[k];
    for (int bit = 0; bit < 8; ++bit)
      if (byte & (0x80 >> bit)) out[8 * k + bit] |= 0x40;
  }
  if (f.p)
    for (uint8_t& b : out) b |= 0x80;
  return out;
}

}  // namespace testbed
