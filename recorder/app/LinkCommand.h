// The command line that opens a web address with the program registered for ".htm" files.
#pragma once

#include <string>

namespace app {

// `registered` is the ".htm" open command. It is cut at the placeholder %1 together with its
// quotation marks ("%1"), or failing that at a bare %1, and the address follows after a blank.
std::string LinkCommand(const std::string& registered, const std::string& address);

}  // namespace app
