#pragma once
// Steps that the filter update and the filter list download share.
#include "console/filters/Dialer.h"
#include "console/filters/HttpSession.h"
#include "console/filters/UpdateInterfaces.h"

namespace filters {

// Filtering is paused while Winsock loads, and the old state goes back even when it fails.
bool FilterPause(http::HttpSession& http);

// Dials the preferred connection unless "Opt10" says not to or the phone book is empty.
// False when a dial was needed and did not connect.
bool DialUpChoice(dialup::Dialer& dialer, ProgressDisplay& progress);

// Shows the progress dialog with its first text and keeps the windows alive for a moment.
void ShowPreparing(ProgressDisplay& progress, UserMessages& messages, unsigned pauseMs);

// An answer outside 200-299 is no file to store.
inline bool IsSuccess(int status) { return status >= 200 && status <= 299; }

}  // namespace filters
