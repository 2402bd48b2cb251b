#pragma once
// What the console asks of the system it runs on: folders, files, the Windows version, version
// resources and whether Winsock 2 is there. Nothing is cached: each call asks again.
#include <windows.h>

#include <optional>
#include <string>

namespace probes {

std::string SystemDir();  // no trailing backslash, except on a drive root; empty on failure
std::string WindowsDir();
std::string TempDir();

bool FileIsPresent(const std::string& path);  // attributes readable and not a folder
bool ForceDeleteFile(const std::string& path);

bool HasWinsock2();           // SystemDir()\ws2_32.dll is present
char UserDecimalSeparator();  // of the user's number format
std::string WindowsVersionText();
bool IsWindows98();
std::string FileVersionText(const std::string& path);

// Formats the version record as WindowsVersionText does ("NT v4.0 Service Pack 6a").
std::string FormatWindowsVersion(const OSVERSIONINFOA& info, char decimalSeparator);

// Seams for in-process tests: a system folder of the test's own (which steers every probe that
// looks there, Winsock 2 included) and a version record in place of the system's.
void OverrideSystemDir(std::optional<std::string> dir);
void OverrideVersion(std::optional<OSVERSIONINFOA> info);

}  // namespace probes
