#pragma once
// Grants everyone only the given access to a registry key (creating it), which is how tests make
// writes to it fail for every process, and restore it afterwards.
#include <windows.h>

#include <string>

namespace console::testing {

void SetEveryoneAccess(HKEY root, const std::string& key, REGSAM access);

}  // namespace console::testing
