#include "console/ui/RichEdit.h"

#include <richedit.h>

#include <stdexcept>

namespace ui {
namespace {

// Owns a file handle opened for streaming.
class StreamFile {
 public:
  StreamFile(const std::string& path, bool write)
      : handle_(CreateFileA(path.c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                            write ? 0 : FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~StreamFile() {
    if (Open()) CloseHandle(handle_);
  }
  StreamFile(const StreamFile&) = delete;
  StreamFile& operator=(const StreamFile&) = delete;
  bool Open() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

DWORD CALLBACK ReadChunk(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* done) {
  DWORD read = 0;
  if (!ReadFile(reinterpret_cast<HANDLE>(cookie), buffer, static_cast<DWORD>(size), &read, nullptr)) return 1;
  *done = static_cast<LONG>(read);
  return 0;
}

DWORD CALLBACK WriteChunk(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* done) {
  DWORD written = 0;
  if (!WriteFile(reinterpret_cast<HANDLE>(cookie), buffer, static_cast<DWORD>(size), &written, nullptr))
    return 1;
  *done = static_cast<LONG>(written);
  return written == static_cast<DWORD>(size) ? 0 : 1;
}

bool StartsAsRichText(HANDLE file) {
  char head[5] = {};
  DWORD read = 0;
  const bool rtf = ReadFile(file, head, sizeof head, &read, nullptr) && read == sizeof head &&
                   std::string(head, sizeof head) == "{\\rtf";
  SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  return rtf;
}

}  // namespace

void RichEdit::Create(Container& parent, int x, int y, int width, int height) {
  Declare(parent, "RichEdit20A",
          ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL | WS_VSCROLL | WS_HSCROLL |
              WS_TABSTOP | ES_DISABLENOSCROLL,
          WS_EX_CLIENTEDGE, "", x, y, width, height);
}

void RichEdit::HandleCreated() {
  // The control's library is loaded with the first window that needs it, not at start-up.
  static const HMODULE library = LoadLibraryA("riched20.dll");
  if (!library) throw std::runtime_error("Cannot load the rich edit control");
  Control::HandleCreated();
}

void RichEdit::ApplyState() {
  // Well beyond the default 32 000 characters, up to the largest file we accept.
  SendMessageA(ExistingHandle(), EM_EXLIMITTEXT, 0, static_cast<LPARAM>(kMaxFileBytes));
  SendMessageA(ExistingHandle(), EM_SETREADONLY, readOnly_, 0);
  SendMessageA(ExistingHandle(), EM_SETTARGETDEVICE, 0, wordWrap_ ? 0 : 1);
}

void RichEdit::SetReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  if (ExistingHandle()) SendMessageA(ExistingHandle(), EM_SETREADONLY, readOnly, 0);
}

void RichEdit::SetWordWrap(bool wrap) {
  wordWrap_ = wrap;
  if (ExistingHandle()) SendMessageA(ExistingHandle(), EM_SETTARGETDEVICE, 0, wrap ? 0 : 1);
}

void RichEdit::LoadFromFile(const std::string& path) {
  const StreamFile file(path, false);
  if (!file.Open()) throw std::runtime_error("Cannot open file " + path);
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.Get(), &size)) throw std::runtime_error("Cannot open file " + path);
  if (size.QuadPart > kMaxFileBytes) throw std::runtime_error("The file is too large to show: " + path);
  EDITSTREAM stream{};
  stream.dwCookie = reinterpret_cast<DWORD_PTR>(file.Get());
  stream.pfnCallback = ReadChunk;
  const WPARAM format = StartsAsRichText(file.Get()) ? SF_RTF : SF_TEXT;
  SendMessageA(Handle(), EM_STREAMIN, format, reinterpret_cast<LPARAM>(&stream));
  if (stream.dwError != 0) throw std::runtime_error("Error reading file " + path);
}

void RichEdit::SaveToFile(const std::string& path) {
  const StreamFile file(path, true);
  if (!file.Open()) throw std::runtime_error("Cannot create file " + path);
  EDITSTREAM stream{};
  stream.dwCookie = reinterpret_cast<DWORD_PTR>(file.Get());
  stream.pfnCallback = WriteChunk;
  SendMessageA(Handle(), EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&stream));
  if (stream.dwError != 0) throw std::runtime_error("Error writing file " + path);
}

void RichEdit::Clear() { SetText(""); }

}  // namespace ui
