#pragma once
// Keeps the console's windows alive while the network code waits on the one user-interface
// thread: pending messages are handled so that Cancel buttons work and windows repaint.
namespace filters {

// Handles every pending message of this thread. A WM_QUIT is posted again for the main loop
// and reported: the caller then stops waiting.
bool PumpPendingMessages();

}  // namespace filters
