#pragma once
// Which installed files the uninstall removes on each kind of system, and in what order. The
// files are in use while Windows runs, so they are removed at its next start: through
// WININIT.INI on Windows 95 and 98, through the move-at-reboot list on Windows NT.
#include <string>
#include <vector>

namespace uninstall {

enum class SystemKind {
  Winsock2,   // the layered provider engine
  Windows95,  // the older engine: a replacement WSOCK32.DLL
  WindowsNT,  // the older engine on NT
};

// Winsock 2 decides; without it, a version text beginning "95" means Windows 95 and anything
// else is taken for NT.
SystemKind KindOf(bool hasWinsock2, const std::string& windowsVersionText);

struct Places {
  std::string systemDir;       // no trailing backslash
  std::string windowsDir;      // no trailing backslash
  std::string filterDir;       // ends with a backslash
  std::string commonPrograms;  // the all-users programs folder (NT); may be empty
};

// One file to remove at the next start: `target` is deleted, or replaced by `source` when
// `source` is not empty.
struct PendingRemoval {
  std::string target;
  std::string source;
};

// `winsockSaved`: the system's own Winsock library was saved as WSOCKC97.DLL by the older engine
// and is put back.
std::vector<PendingRemoval> PendingRemovals(SystemKind kind, const Places& places, bool winsockSaved);

// The WININIT.INI line: "NUL=" + target for a deletion, target + "=" + source for a replacement.
std::string WininitLine(const PendingRemoval& removal);

// The start-menu folder of the installed shortcut and the shortcut in it; empty when the
// system gives no folder to look in.
std::string ShortcutFolder(SystemKind kind, const Places& places);
std::string ShortcutFile(SystemKind kind, const Places& places);

}  // namespace uninstall
