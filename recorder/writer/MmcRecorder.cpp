#include "recorder/writer/MmcRecorder.h"

namespace writer {

// Write parameters page (MMC-3 6.3.9): byte 2 write type and test write, byte 3 multi-session,
// byte 4 data block type, byte 8 session format.
void MmcRecorder::EditWriteParameters(uint8_t* page) {
  page[2] = static_cast<uint8_t>((page[2] & 0xE0) | TestWriteBit() | 0x02);  // session at once
  page[3] &= 0x3F;                                                           // no next session
  page[4] = 8;                                                               // 2352 bytes of audio
  page[8] = 0;                                                               // CD-DA
}

}  // namespace writer
