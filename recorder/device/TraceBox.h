// Owner of the "trace" box: the program's main window once it exists.
#pragma once

#include <windows.h>

namespace device {

void SetTraceOwner(HWND owner);

}  // namespace device
