// The recorder's device operations as a table: how each is called, the command block it must
// send, its data phase and what it shows when the drive refuses it. The scripted-drive tests and
// the tests against the emulated recorder check the same table.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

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

const std::vector<OperationCase>& RecorderOperations();

// 13 sectors of a recognisable pattern, one WRITE of the MMC classes.
extern const Bytes kAudio;

}  // namespace writer::test
