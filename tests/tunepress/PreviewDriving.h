// Driving tunepress's preview: a double click on a row, the preview dialog, Stop.
#pragma once

#include <string>

#include "tests/e2e/E2eDriver.h"

namespace tunepress_e2e {

enum class Preview { NotShown, Silent, Played };

// Double-clicks the first row of the play list, waits for its preview and takes a screenshot
// named `screenshot`. Then presses Stop, or with `toTheEnd` lets the file play out, and waits for
// the dialog to close; NotShown when it does not come or does not close.
Preview PreviewFirstRow(const e2e::RunningProgram& program, e2e::Control main, const std::string& screenshot,
                        bool toTheEnd = false);

}  // namespace tunepress_e2e
