// Driving tunepress's windows as a person would, for the end-to-end tests and the main job.
#pragma once

#include <chrono>
#include <string>

#include "tests/e2e/E2eDriver.h"

namespace tunepress_e2e {

using namespace std::chrono_literals;

// The test bed's recorder at target 1 of adapter 0, which driver.lst gives the "MMC" driver;
// `more` adds keys to its section.
std::string Recorder(const std::string& more);

// Adds the three sample files through the open dialog; false when the rows do not come.
bool InsertSamples(e2e::Control main);
// Opens the record dialog from the main dialog.
e2e::Control OpenRecordDialog(const e2e::RunningProgram& program, e2e::Control main);
// Waits for the record dialog's status line to begin with `text`.
bool WaitForStatus(e2e::Control record, const std::string& text, std::chrono::milliseconds wait = 60s);
// Waits until no session runs: Test offered again, Stop not.
bool WaitForIdle(e2e::Control record, std::chrono::milliseconds wait = 90s);
// Starts a real write at the drive's fastest speed and takes a screenshot of each phase, named
// `prefix`-lead-in, -writing and -finalizing; false when a phase is not seen.
bool RecordWithScreenshots(e2e::Control record, int startButton, const std::string& prefix);

// The CDB of the last START STOP UNIT in the drive's trace, as hex: "1b0000000200" ejects.
std::string LastStartStop(const std::string& trace);

}  // namespace tunepress_e2e
