#include "recorder/writer/QFrame.h"

namespace writer {

namespace {

int AdrOfKind(int kind) {
  switch (kind) {
    case 2:
      return 2;
    case 3:
      return 3;
    case 4:
      return 0;
    default:
      return 1;
  }
}

}  // namespace

QFrame::QFrame(int kind) { bytes[0] = static_cast<uint8_t>(AdrOfKind(kind)); }

int ToBcd(int value) { return value >= 0 && value <= 99 ? (value / 10) << 4 | value % 10 : value; }

void QFrame::SetNumber(int at, int value) { bytes[at] = static_cast<uint8_t>(ToBcd(value)); }

void QFrame::SetTime(int at, int sectors) {
  SetNumber(at, sectors / 4500);
  SetNumber(at + 1, sectors / 75 % 60);
  SetNumber(at + 2, sectors % 75);
}

void QFrame::SetCrc(bool complement) {
  uint16_t crc = QCrc(bytes, 10);
  if (complement) crc = static_cast<uint16_t>(~crc);
  bytes[10] = static_cast<uint8_t>(crc >> 8);
  bytes[11] = static_cast<uint8_t>(crc);
}

uint16_t QCrc(const uint8_t* data, int length) {
  uint16_t crc = 0;
  for (int i = 0; i < length; ++i) {
    crc = static_cast<uint16_t>(crc ^ data[i] << 8);
    for (int bit = 0; bit < 8; ++bit) {
      crc = static_cast<uint16_t>(crc & 0x8000 ? crc << 1 ^ 0x1021 : crc << 1);
    }
  }
  return crc;
}

}  // namespace writer
