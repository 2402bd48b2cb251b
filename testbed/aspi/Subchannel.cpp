#include "testbed/aspi/Subchannel.h"

namespace testbed {

uint16_t QCrc(const uint8_t* q) {
  uint16_t crc = 0;
  for (int i = 0; i < 10; ++i) {
    crc ^= static_cast<uint16_t>(q[i] << 8);
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 0x8000) ? static_cast<uint16_t>(crc << 1 ^ 0x1021) : crc << 1;
  }
  return crc;
}

SubchannelFrame DecodePq16(const uint8_t* bytes) {
  SubchannelFrame f;
  for (int i = 0; i < 12; ++i) f.q[i] = bytes[i];
  f.p = (bytes[15] & 0x80) != 0;
  return f;
}

SubchannelFrame DecodePw96(const uint8_t* bytes) {
  SubchannelFrame f;
  for (int i = 0; i < 96; ++i) {
    if (bytes[i] & 0x40) f.q[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
  }
  f.p = (bytes[0] & 0x80) != 0;
  return f;
}

bool QCrcOk(const SubchannelFrame& frame, bool inverted) {
  uint16_t crc = QCrc(frame.q.data());
  if (inverted) crc = static_cast<uint16_t>(~crc);
  return frame.q[10] == (crc >> 8) && frame.q[11] == (crc & 0xFF);
}

std::array<uint8_t, 96> ChannelWise(const SubchannelFrame& frame) {
  std::array<uint8_t, 96> out{};
  for (int i = 0; i < 12; ++i) out[i] = frame.p ? 0xFF : 0x00;
  for (int i = 0; i < 10; ++i) out[12 + i] = frame.q[i];
  uint16_t crc = static_cast<uint16_t>(~QCrc(frame.q.data()));
  out[22] = static_cast<uint8_t>(crc >> 8);
  out[23] = static_cast<uint8_t>(crc & 0xFF);
  return out;
}

}  // namespace testbed
