#include "recorder/ui/FileDialog.h"

#include <commdlg.h>

#include <algorithm>
#include <utility>

namespace dlg {

namespace {

// One name buffer for every file dialog: room for a long multiple choice.
constexpr int kNameBufferChars = 16384;
char nameBuffer[kNameBufferChars];

FileDialogHandler& CurrentHandler() {
  static FileDialogHandler handler;
  return handler;
}

// "a|b||" → "a\0b\0\0", the form the common dialogs read.
std::string SystemFilter(std::string filter) {
  std::replace(filter.begin(), filter.end(), '|', '\0');
  return filter;
}

// A multiple choice comes back as the folder, then each name, each ended by NUL; a single
// choice as one full path.
std::vector<std::string> ChosenPaths(const char* buffer) {
  std::string first = buffer;
  const char* name = buffer + first.size() + 1;
  if (!*name) return {first};
  if (!first.empty() && first.back() != '\\') first += '\\';
  std::vector<std::string> paths;
  for (; *name; name += std::char_traits<char>::length(name) + 1) paths.push_back(first + name);
  return paths;
}

std::vector<std::string> RunSystemDialog(HWND owner, const FileDialogRequest& request) {
  const std::string filter = SystemFilter(request.filter);
  std::fill(std::begin(nameBuffer), std::end(nameBuffer), '\0');
  request.initialName.copy(nameBuffer, kNameBufferChars - 1);
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.c_str();
  ofn.lpstrFile = nameBuffer;
  ofn.nMaxFile = kNameBufferChars;
  ofn.lpstrDefExt = request.defaultExtension.c_str();
  ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY;
  if (request.kind == FileDialogRequest::Kind::OpenFiles) {
    ofn.Flags |= OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    if (!GetOpenFileNameA(&ofn)) return {};
    return ChosenPaths(nameBuffer);
  }
  ofn.Flags |= OFN_OVERWRITEPROMPT;
  if (!GetSaveFileNameA(&ofn)) return {};
  return {nameBuffer};
}

std::vector<std::string> Ask(HWND owner, const FileDialogRequest& request) {
  const FileDialogHandler& handler = CurrentHandler();
  return handler ? handler(request) : RunSystemDialog(owner, request);
}

}  // namespace

std::vector<std::string> AskOpenFiles(HWND owner, const FileDialogRequest& request) {
  FileDialogRequest open = request;
  open.kind = FileDialogRequest::Kind::OpenFiles;
  return Ask(owner, open);
}

std::string AskSaveFile(HWND owner, const FileDialogRequest& request) {
  FileDialogRequest save = request;
  save.kind = FileDialogRequest::Kind::SaveFile;
  std::vector<std::string> chosen = Ask(owner, save);
  return chosen.empty() ? std::string() : chosen.front();
}

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler) {
  return std::exchange(CurrentHandler(), std::move(handler));
}

}  // namespace dlg
