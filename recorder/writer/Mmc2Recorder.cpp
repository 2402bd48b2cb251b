#include "recorder/writer/Mmc2Recorder.h"

namespace writer {

void Mmc2Recorder::EditWriteParameters(uint8_t* page) {
  page[2] = static_cast<uint8_t>((page[2] & 0xE0) | TestWriteBit() | 0x02);  // session at once
  page[3] = 0xC4;
  page[4] = 8;  // 2352 bytes of audio
  page[8] = 0;  // CD-DA
}

}  // namespace writer
