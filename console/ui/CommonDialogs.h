#pragma once
// The one path by which the console asks for file names and printers, so that tests can answer
// in place of a person. By default they are the system's common dialogs.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace ui {

struct FileDialogOptions {
  bool save = false;
  std::string title;       // empty: the system's
  std::string defaultExt;  // without the dot
  std::string filter;      // "Description|*.ext|Other|*.x"
  std::string initialDir;
  DWORD flags = 0;  // OFN_... beyond OFN_EXPLORER
  HWND owner = nullptr;
};

// The chosen file, or nothing when the user cancelled.
using FileDialogPath = std::function<std::optional<std::string>(const FileDialogOptions&)>;
// Replaces the path (null: the system's dialogs); returns the one in place before.
FileDialogPath SetFileDialogPath(FileDialogPath path);
std::optional<std::string> AskFileName(const FileDialogOptions& options);

// A device context for the printer chosen in the print dialog (the caller deletes it), or null
// when the user cancelled. A dialog that cannot start (no printer) is an error.
using PrintDialogPath = std::function<HDC(HWND owner)>;
PrintDialogPath SetPrintDialogPath(PrintDialogPath path);
HDC AskPrinter(HWND owner);

}  // namespace ui
