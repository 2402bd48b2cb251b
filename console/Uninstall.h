#pragma once
// "Uninstall HearthGuard": after two questions, stops the engine, removes the console's registry
// data and start-up entries, and has the installed files removed at the next start of Windows.
// Afterwards the console closes; it cannot be used again until Windows restarts.
#include <string>

#include "console/RemovalPlan.h"
#include "console/UninstallHost.h"

namespace uninstall {

// The kind of system this is, decided now from the system folder and the Windows version.
SystemKind CurrentSystemKind();
Places CurrentPlaces(SystemKind kind, const std::string& filterDir);

// Runs the whole sequence with `filterDir` as the folder of the filter files. False when a
// question was answered No or Cancel or the engine's loader is missing, which change nothing.
// A registry or file error ends the sequence where it occurs and is thrown on, after the host's
// normal state is back.
bool RunUninstall(UninstallHost& host, const std::string& filterDir);

}  // namespace uninstall
