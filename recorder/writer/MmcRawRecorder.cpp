#include "recorder/writer/MmcRawRecorder.h"

namespace writer {

void MmcRawRecorder::EditWriteParameters(uint8_t* page) {
  page[2] = static_cast<uint8_t>((page[2] & 0xE0) | TestWriteBit() | 0x03);  // raw
  page[3] = 0;
  page[4] = static_cast<uint8_t>(dataBlockType & 0x0F);
  page[8] = 0;  // CD-DA
}

}  // namespace writer
