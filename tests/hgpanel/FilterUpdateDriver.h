#pragma once
// Drives a filter update through a running hgpanel.exe: the console's settings for an update
// from the loopback servers, the Update button, its question, the progress dialog and the end.
#include <string>
#include <vector>

#include "tests/e2e/E2eDriver.h"

namespace e2e {

// Points the console at `filterDir` (with a trailing "\") and `hostUrl`, and writes the filter
// definition file of these plain lines. The show-once notice after an update is on.
void PrepareFilterUpdate(const std::string& filterDir, const std::string& hostUrl,
                         const std::vector<std::string>& plainLines);

// Presses Update, answers its question with Yes and returns the progress dialog once it shows,
// after saving a screenshot of it under `screenshot` when that is not empty.
Control StartFilterUpdate(const RunningProgram& program, Control main, const std::string& screenshot = "");

// Waits for the update's last word, the show-once notice or the error box, answers it and
// returns its text (empty when none came).
std::string FinishFilterUpdate(const RunningProgram& program);

// The update log of the Wine prefix, C:\windows\filtlog.txt.
std::string FilterLogPath();

}  // namespace e2e
