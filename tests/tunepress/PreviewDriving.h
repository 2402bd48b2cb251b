// Driving tunepress's preview: the Play command on a row, the preview dialog, Stop.
#pragma once

#include <string>

#include "tests/e2e/E2eDriver.h"

namespace tunepress_e2e {

enum class Preview { NotShown, Silent, Played };

// Clicks the first row of the play list, gives the Play command, waits for its preview and takes a screenshot
// named `screenshot`. Then presses Stop, or with `toTheEnd` lets the file play out, and waits for
// the dialog to close; NotShown when it does not come or does not close.
Preview PreviewFirstRow(const e2e::RunningProgram& program, e2e::Control main, const std::string& screenshot,
                        bool toTheEnd = false);

}  // namespace tunepress_e2e
