#pragma once
// The console's program body: one copy only, administrator rights on Windows NT, the password
// gate, the start-up pause of the older engine, every window created once, the message loop.
#include <windows.h>

namespace console {

// Brings the other running copy to the front (the window it finds is the application window of
// the same class and title as ours).
void ActivatePrevInstance();

int RunConsole(HINSTANCE instance);

}  // namespace console
