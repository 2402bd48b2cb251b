// One sector's Q subchannel frame (IEC 60908 / Red Book, 17.5): CTL/ADR, TNO, INDEX (POINT in
// the lead-in), MIN SEC FRAME, ZERO, AMIN ASEC AFRAME (PMIN PSEC PFRAME in the lead-in) and a
// CRC, with the P flag of the same sector beside it.
#pragma once

#include <cstdint>

namespace writer {

struct QFrame {
  // ADR follows from the kind a frame is made as: 1 position, 2 catalogue number, 3 ISRC, 4 none.
  explicit QFrame(int kind = 1);

  void SetControl(int ctl) { bytes[0] = static_cast<uint8_t>((ctl & 0x0F) << 4 | (bytes[0] & 0x0F)); }
  int Control() const { return bytes[0] >> 4; }
  int Adr() const { return bytes[0] & 0x0F; }
  // Numbers 0-99 are stored in BCD; the points 0xA0-0xAA (and any other value) as they are.
  void SetNumber(int at, int value);
  // MIN SEC FRAME at `at` from a count of sectors.
  void SetTime(int at, int sectors);
  // CRC-16 (x^16 + x^12 + x^5 + 1, initial 0) over bytes 0-9, high byte first; the disc and the
  // 96-byte form carry its ones' complement.
  void SetCrc(bool complement);

  uint8_t bytes[12] = {};
  bool p = false;
};

uint16_t QCrc(const uint8_t* bytes, int length);
int ToBcd(int value);

}  // namespace writer
