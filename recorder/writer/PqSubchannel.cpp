#include "recorder/writer/PqSubchannel.h"

#include <cstring>

namespace writer {

void PqSubchannel::Encode(const QFrame& frame) {
  std::memcpy(bytes, frame.bytes, sizeof frame.bytes);
  bytes[12] = bytes[13] = bytes[14] = 0;
  bytes[15] = frame.p ? 0x80 : 0x00;
}

}  // namespace writer
