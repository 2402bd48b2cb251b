// What the record dialog does with the recorder around a session: the drive's set-up before the
// first Step, and its release once the session state is 99.
#pragma once

#include "recorder/writer/CdRecorder.h"

namespace writer {

// The blank test of the writing path: 0 for a blank disc, else 1 after its message. The dialog
// then sets state 99 so that the release ejects the disc.
int CheckBlankDisc(CdRecorder& recorder);

// Test unit ready, load, test unit ready twice, rezero, speed (a multiple of 1x, 0 the fastest),
// blank test. Returns the state to go on with: 2 to write, 99 when the disc cannot be written
// (told; to be released), 0 when no medium could be loaded (told).
int SetUpSession(CdRecorder& recorder, int speedMultiple);

// Allows removal, rezeroes and ejects the disc.
void ReleaseDrive(CdRecorder& recorder);

}  // namespace writer
