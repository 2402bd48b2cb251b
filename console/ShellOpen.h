#pragma once
// Opens a document or starts a program through the shell with the verb "Open", in a normal
// window, without waiting. The shell library is loaded on first use: it is large, and most runs
// of the console never need it, so start-up does not pay for it.
#include <windows.h>

#include <string>

namespace console {

// ShellExecute's result: greater than 32 on success.
INT_PTR ShellOpen(HWND owner, const std::string& file, const std::string& parameters = "");

}  // namespace console
