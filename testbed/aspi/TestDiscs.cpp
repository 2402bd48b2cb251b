#include "testbed/aspi/TestDiscs.h"

#include "testbed/aspi/CdAddress.h"

namespace testbed {

std::vector<uint8_t> AudioCueSheet(const std::vector<int>& seconds) {
  std::vector<uint8_t> cue = {0x01, 0x00, 0x00, 0x01, 0, 0, 0, 0, 0x01, 0x01, 0x00, 0x00, 0, 0, 0, 0};
  int at = 2;
  auto entry = [&](int tno, int form) {
    uint8_t e[8] = {0x01,
                    static_cast<uint8_t>(tno),
                    0x01,
                    static_cast<uint8_t>(form),
                    0,
                    static_cast<uint8_t>(at / 60),
                    static_cast<uint8_t>(at % 60),
                    0};
    cue.insert(cue.end(), e, e + 8);
  };
  for (size_t i = 0; i < seconds.size(); ++i) {
    entry(static_cast<int>(i) + 1, 0x00);
    at += seconds[i];
  }
  entry(0xAA, 0x01);
  return cue;
}

DiscLayout AudioLayout(const std::vector<int>& seconds) {
  DiscLayout layout;
  int lba = 0;
  for (size_t i = 0; i < seconds.size(); ++i) {
    layout.tracks.push_back({static_cast<int>(i) + 1, i == 0 ? -150 : lba, lba});
    lba += seconds[i] * kSectorsPerSecond;
  }
  layout.leadOutLba = lba;
  return layout;
}

std::vector<uint8_t> AudioTrackTable(const std::vector<int>& seconds) {
  std::vector<uint8_t> table;
  int frame = 0;
  for (int s : seconds) {
    uint8_t row[20] = {0, 0x14};
    int end = frame + s * kSectorsPerSecond - 1;
    for (int i = 0; i < 4; ++i) {
      row[12 + i] = static_cast<uint8_t>(frame >> (24 - 8 * i));
      row[16 + i] = static_cast<uint8_t>(end >> (24 - 8 * i));
    }
    table.insert(table.end(), row, row + 20);
    frame = end + 1;
  }
  return table;
}

void FillTestSector(uint8_t* sector, int lba) {
  for (int i = 0; i < kAudioSectorBytes; ++i)
    sector[i] = static_cast<uint8_t>((lba * 7 + i * 13 + (i >> 8)) & 0xFF);
}

}  // namespace testbed
