#pragma once
// What a setup program leaves in the Wine prefix it runs in: the files on drive C:, registry
// entries, shortcuts, and the folders Windows names. Used by the setup tests, which run in a
// prefix of their own.
#include <windows.h>

#include <set>
#include <string>
#include <vector>

namespace installers::testing {

std::string WindowsDir();
std::string SystemDir();
std::string ProgramFilesDir();
std::string CommonProgramsDir();  // the all-users Start Menu programs folder

// Every file on drive C: but those in the temporary folders, by full path as the system spells it.
std::set<std::string> FilesOnDrive();
// The paths of `after` that `before` lacks (compared without regard to case).
std::vector<std::string> Added(const std::set<std::string>& before, const std::set<std::string>& after);

// Keys, value names and texts below HKLM\Software, HKLM\System and HKCU\Software that hold
// `word` in any case, one "key\name=text" line each.
std::vector<std::string> RegistryMentions(const std::string& word);
bool KeyExists(HKEY root, const std::string& key);
bool ValueExists(HKEY root, const std::string& key, const std::string& name);
std::string RegText(HKEY root, const std::string& key, const std::string& name);
long long RegDword(HKEY root, const std::string& key, const std::string& name);  // -1 when missing

struct Shortcut {
  bool read = false;
  std::string target;
  std::string workingDir;
};
Shortcut ReadShortcut(const std::string& path);

// The "ProductVersion" text of a program's version resource; empty when it has none.
std::string ProductVersion(const std::string& program);

bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
std::string ReadFile(const std::string& path);

// Runs a program with these arguments to its end (bounded); its exit code, or ~0u when it could
// not start or did not end in time.
DWORD RunToEnd(const std::string& program, const std::string& args = "", DWORD timeoutMs = 60000);

// Waits for a visible top-level window of any process whose caption begins with `prefix`.
HWND WaitForTopWindow(const std::string& prefix, DWORD timeoutMs = 30000);
// Waits until no process of this file name runs (bounded); false on time-out.
bool WaitForProcessesToEnd(const std::string& exeName, DWORD timeoutMs = 60000);

std::string Lower(std::string text);

}  // namespace installers::testing
