#include "recorder/writer/PwSubchannel.h"

namespace writer {

void PwSubchannel::Encode(const QFrame& frame) {
  const uint8_t p = frame.p ? 0x80 : 0x00;
  for (int k = 0; k < 12; ++k) {
    for (int bit = 0; bit < 8; ++bit) {
      const bool q = frame.bytes[k] & (0x80 >> bit);
      bytes[8 * k + bit] = static_cast<uint8_t>(p | (q ? 0x40 : 0x00));
    }
  }
}

}  // namespace writer
