#include "recorder/writer/testing/RecorderOperations.h"

namespace writer::test {

using device::Direction;

namespace {



Bytes PageReply() {
  Bytes reply(208, 0);
  reply[1] = 6 + 4;
  reply[8] = 0x05;
  reply[9] = 2;
  return reply;
}

}  // namespace

const Bytes kAudio(13 * 2352, 0x5A);

Bytes BlankDiscReply() {
  Bytes reply(42, 0);
  reply[1] = 32;
  reply[17] = 97;
  reply[18] = 26;
  reply[19] = 66;
  return reply;
}

const Bytes kExampleCueSheet = {
    0x01, 0x00, 0x00, 0x01, 0, 0, 0,  0,  // lead-in
    0x01, 0x01, 0x00, 0x00, 0, 0, 0,  0,  // track 1, index 0 at 00:00
    0x01, 0x01, 0x01, 0x00, 0, 0, 2,  0,  // track 1 at 00:02
    0x01, 0x02, 0x01, 0x00, 0, 3, 2,  0,  // track 2 at 03:02
    0x01, 0x03, 0x01, 0x00, 0, 6, 22, 0,  // track 3 at 06:22
    0x01, 0xAA, 0x01, 0x01, 0, 7, 57, 0,  // lead-out at 07:57
};

// Rows of 20 bytes: (start, end) frames (0, 13499), (13500, 28499), (28500, 35624).
const Bytes kExampleTrackTable = {
    0, 0x14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0, 0, 0x34, 0xBB,
    0, 0x14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x34, 0xBC, 0, 0, 0x6F, 0x53,
    0, 0x14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x6F, 0x54, 0, 0, 0x8B, 0x28,
};

void SetTrackSeconds(audio::TrackList& list, std::initializer_list<int> seconds) {
  list.Clear();
  for (int s : seconds) {
    list.trackSeconds[list.count] = s;
    list.trackBytes[list.count] = s * audio::TrackList::kBytesPerSecond;
    list.trackPath[list.count][0] = '\0';
    list.totalSeconds += s;
    ++list.count;
  }
  list.totalBytes = list.totalSeconds * audio::TrackList::kBytesPerSecond;
}

namespace {

int WriteAt(CdRecorder& recorder, int lba) { return recorder.WriteSectors(lba, kAudio.data(), 13); }

}  // namespace

const std::vector<OperationCase>& RecorderOperations() {
  static const std::vector<OperationCase> operations = {
    {"SetBlockSize 2352",
     [](auto& r, auto&) { return r.SetBlockSize(2352); },
     {0x15, 0, 0, 0, 12, 0},
     Direction::Out,
     12,
     false,
     {0, 0, 0, 8, 0, 0, 0, 0, 0, 0x00, 0x09, 0x30},
     1,
     "FAIL to set block size"},
    {"SyncCache",
     [](auto& r, auto&) { return r.SyncCache(); },
     {0x35, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     Direction::None,
     0,
     true,
     {},
     0,
     nullptr},
    {"CheckTrackInfo",
     [](auto& r, auto&) { return r.CheckTrackInfo(); },
     {0x52, 1, 0, 0, 0, 255, 0, 0, 28, 0},
     Direction::In,
     28,
     false,
     {},
     2,
     "Cannot get Track Information Block."},
    {"ReadDiscInfo",
     [](auto& r, auto&) { return r.ReadDiscInfo(); },
     {0x51, 0, 0, 0, 0, 0, 0, 0, 42, 0},
     Direction::In,
     42,
     false,
     {},
     1,
     nullptr,
     BlankDiscReply()},
    {"ModeSense page 5",
     [](auto& r, auto&) {
       uint8_t page[56];
       return r.ModeSense(0x45, page, 56);
     },
     {0x5A, 0, 5, 0, 0, 0, 0, 0, 208, 0},
     Direction::In,
     208,
     false,
     {},
     1,
     nullptr,
     PageReply()},
    {"ModeSelect",
     [](auto& r, auto&) {
       const uint8_t page[4] = {0x05, 0x02, 0xAB, 0xCD};
       return r.ModeSelect(page);
     },
     {0x55, 0x10, 0, 0, 0, 0, 0, 0, 12, 0},
     Direction::Out,
     12,
     false,
     {0, 0, 0, 0, 0, 0, 0, 0, 0x05, 0x02, 0xAB, 0xCD},
     1,
     nullptr},
    {"Rezero",
     [](auto& r, auto&) { return r.Rezero(); },
     {0x01, 0, 0, 0, 0, 0},
     Direction::None,
     0,
     false,
     {},
     1,
     nullptr},
    {"PreventRemoval on",
     [](auto& r, auto&) { return r.PreventRemoval(1); },
     {0x1E, 0, 0, 0, 1, 0},
     Direction::None,
     0,
     false,
     {},
     1,
     "Cannot prevent/allow medium removal.\n"},
    {"PreventRemoval off",
     [](auto& r, auto&) { return r.PreventRemoval(0); },
     {0x1E, 0, 0, 0, 0, 0},
     Direction::None,
     0,
     false,
     {},
     1,
     "Cannot prevent/allow medium removal.\n"},
    {"TestUnitReady",
     [](auto& r, auto&) { return r.TestUnitReady(); },
     {0x00, 0, 0, 0, 0, 0},
     Direction::None,
     0,
     false,
     {},
     2,
     nullptr},
    {"SetSpeed maximum",
     [](auto& r, auto&) { return r.SetSpeed(4, 0); },
     {0xBB, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0},
     Direction::None,
     0,
     false,
     {},
     1,
     "Cannot set cd speed."},
    {"SetSpeed 8x",
     [](auto& r, auto&) { return r.SetSpeed(0, 8); },
     {0xBB, 0, 0xFF, 0xFF, 0x05, 0x88, 0, 0, 0, 0, 0, 0},
     Direction::None,
     0,
     false,
     {},
     1,
     "Cannot set cd speed."},
    {"LoadUnload load",
     [](auto& r, auto&) { return r.LoadUnload(1); },
     {0x1B, 0, 0, 0, 0x03, 0},
     Direction::None,
     0,
     false,
     {},
     1,
     "Cannot load/unload medium."},
    {"LoadUnload eject",
     [](auto& r, auto&) { return r.LoadUnload(0); },
     {0x1B, 0, 0, 0, 0x02, 0},
     Direction::None,
     0,
     false,
     {},
     1,
     "Cannot load/unload medium."},
    {"PerformOpc",
     [](auto& r, auto&) { return r.PerformOpc(); },
     {0x54, 0x01, 0, 0, 0, 0, 0, 0, 0, 0},
     Direction::None,
     0,
     false,
     {},
     1,
     nullptr},
    {"SendCueSheet",
     [](auto& r, auto&) { return r.SendCueSheet(); },
     {0x5D, 0, 0, 0, 0, 0, 0, 0, 48, 0},
     Direction::Out,
     48,
     false,
     kExampleCueSheet,
     2,
     "Cannot send cue sheet."},
    {"WriteSectors in the pre-gap",
     [](auto& r, auto&) { return WriteAt(r, -150); },
     {0x2A, 0, 0xFF, 0xFF, 0xFF, 0x6A, 0, 0, 13, 0},
     Direction::Out,
     13 * 2352,
     true,
     kAudio,
     1,
     "Write data failed."},
    {"WriteSectors deep in the lead-in",
     [](auto& r, auto&) { return WriteAt(r, -11634); },
     {0x2A, 0, 0xFF, 0xFF, 0xD2, 0x8E, 0, 0, 13, 0},
     Direction::Out,
     13 * 2352,
     true,
     {},
     1,
     "Write data failed."},
    {"WriteSectors of RIC leave the address 0",
     [](auto&, auto& ric) { return WriteAt(ric, 4500); },
     {0x2A, 0, 0, 0, 0, 0, 0, 0, 13, 0},
     Direction::Out,
     13 * 2352,
     true,
     kAudio,
     1,
     nullptr},
    {"SendTrackTable",
     [](auto&, auto& ric) { return ric.SendTrackTable(); },
     {0xED, 0, 0, 0, 0, 0, 0, 0, 60, 0},
     Direction::Out,
     60,
     false,
     kExampleTrackTable,
     1,
     "Cannot write CUE SHEET."},
    {"ReadGapLengths",
     [](auto&, auto& ric) { return ric.ReadGapLengths(); },
     {0xEE, 0, 0, 0, 0, 0, 0, 0, 4, 0},
     Direction::In,
     4,
     false,
     {},
     1,
     nullptr},
};
  return operations;
}

}  // namespace writer::test
