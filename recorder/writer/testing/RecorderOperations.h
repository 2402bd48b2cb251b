// The recorder's device operations as a table: how each is called, the command block it must
// send, its data phase and what it shows when the drive refuses it. The scripted-drive tests and
// the tests against the emulated recorder check the same table.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "recorder/audio/TrackList.h"
#include "recorder/device/ScsiDevice.h"
#include "recorder/writer/MmcRecorder.h"
#include "recorder/writer/RicRecorder.h"

namespace writer::test {

using Bytes = std::vector<uint8_t>;

struct OperationCase {
  const char* name;
  std::function<int(MmcRecorder&, RicRecorder&)> run;
  Bytes cdb;
  device::Direction direction;
  int length;
  bool async;
  Bytes outData;  // checked when not empty
  int failedResult;           // after a failure with sense data
  const char* failedMessage;  // nullptr: fails silently
  Bytes reply = {};           // the drive's answer when the command succeeds
};

// The recorders of the table work on a list of three tracks of 180, 200 and 95 seconds.
const std::vector<OperationCase>& RecorderOperations();

// Gives `list` tracks of these lengths without files behind them (they read as silence).
void SetTrackSeconds(audio::TrackList& list, std::initializer_list<int> seconds);

// The cue sheet and the track table of the 180, 200 and 95-second list.
extern const Bytes kExampleCueSheet;
extern const Bytes kExampleTrackTable;

// READ DISC INFORMATION of a blank disc whose lead-in starts at 97:26:66.
Bytes BlankDiscReply();

// 13 sectors of a recognisable pattern, one WRITE of the MMC classes.
extern const Bytes kAudio;

}  // namespace writer::test
