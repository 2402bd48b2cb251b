// The system's open and save dialogs, Explorer style. Filters are written as "text|pattern|...||".
// Every file dialog of the program goes through here, so that a test can answer it.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace dlg {

struct FileDialogRequest {
  enum class Kind { OpenFiles, SaveFile };
  Kind kind = Kind::OpenFiles;
  std::string defaultExtension;
  std::string initialName;
  std::string filter;
};

// The chosen paths in the order the dialog returns them; empty when cancelled.
using FileDialogHandler = std::function<std::vector<std::string>(const FileDialogRequest&)>;

// Several existing files may be chosen; the read-only box is hidden.
std::vector<std::string> AskOpenFiles(HWND owner, const FileDialogRequest& request);
// Asks before an existing file is overwritten; empty when cancelled.
std::string AskSaveFile(HWND owner, const FileDialogRequest& request);

// Installs `handler` in place of the system dialogs (an empty one restores them) and returns
// the one it replaces.
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);

}  // namespace dlg
