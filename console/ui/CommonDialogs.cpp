#include "console/ui/CommonDialogs.h"

#include <commdlg.h>

#include <stdexcept>

namespace ui {
namespace {

// The common dialog library is loaded when a dialog is first asked for, not at start-up: it
// brings the shell's libraries with it, which the console's start does not need.
template <typename Function>
Function Comdlg32(const char* name) {
  static const HMODULE library = LoadLibraryA("comdlg32.dll");
  const FARPROC proc = library ? GetProcAddress(library, name) : nullptr;
  if (!proc) throw std::runtime_error("Cannot load the common dialogs");
  return reinterpret_cast<Function>(reinterpret_cast<void*>(proc));
}

DWORD LastDialogError() { return Comdlg32<DWORD(WINAPI*)()>("CommDlgExtendedError")(); }

std::optional<std::string> SystemFileDialog(const FileDialogOptions& options) {
  // "A|B|C|D" becomes "A\0B\0C\0D\0\0".
  std::string filter = options.filter;
  for (char& c : filter)
    if (c == '|') c = '\0';
  filter.append(2, '\0');
  char file[MAX_PATH] = {};
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = options.owner;
  ofn.lpstrFilter = filter.c_str();
  ofn.lpstrFile = file;
  ofn.nMaxFile = MAX_PATH;
  ofn.lpstrInitialDir = options.initialDir.empty() ? nullptr : options.initialDir.c_str();
  ofn.lpstrTitle = options.title.empty() ? nullptr : options.title.c_str();
  ofn.lpstrDefExt = options.defaultExt.empty() ? nullptr : options.defaultExt.c_str();
  ofn.Flags = OFN_EXPLORER | options.flags;
  using FileDialog = BOOL(WINAPI*)(OPENFILENAMEA*);
  const BOOL chosen = Comdlg32<FileDialog>(options.save ? "GetSaveFileNameA" : "GetOpenFileNameA")(&ofn);
  if (chosen) return std::string(file);
  if (const DWORD error = LastDialogError())
    throw std::runtime_error(error == FNERR_BUFFERTOOSMALL
                                 ? "The file name is too long"
                                 : "The file dialog failed (" + std::to_string(error) + ")");
  return std::nullopt;
}

HDC SystemPrintDialog(HWND owner) {
  PRINTDLGA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.Flags = PD_RETURNDC | PD_NOSELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIESANDCOLLATE;
  const BOOL chosen = Comdlg32<BOOL(WINAPI*)(PRINTDLGA*)>("PrintDlgA")(&dialog);
  if (dialog.hDevMode) GlobalFree(dialog.hDevMode);
  if (dialog.hDevNames) GlobalFree(dialog.hDevNames);
  if (chosen) return dialog.hDC;
  const DWORD error = LastDialogError();
  if (error == PDERR_NODEFAULTPRN) throw std::runtime_error("There is no default printer currently selected");
  if (error) throw std::runtime_error("The print dialog failed (" + std::to_string(error) + ")");
  return nullptr;
}

FileDialogPath& FilePath() {
  static FileDialogPath path = SystemFileDialog;
  return path;
}

PrintDialogPath& PrintPath() {
  static PrintDialogPath path = SystemPrintDialog;
  return path;
}

}  // namespace

FileDialogPath SetFileDialogPath(FileDialogPath path) {
  FileDialogPath previous = std::move(FilePath());
  FilePath() = path ? std::move(path) : FileDialogPath(SystemFileDialog);
  return previous;
}

std::optional<std::string> AskFileName(const FileDialogOptions& options) { return FilePath()(options); }

PrintDialogPath SetPrintDialogPath(PrintDialogPath path) {
  PrintDialogPath previous = std::move(PrintPath());
  PrintPath() = path ? std::move(path) : PrintDialogPath(SystemPrintDialog);
  return previous;
}

HDC AskPrinter(HWND owner) { return PrintPath()(owner); }

}  // namespace ui
