#include "console/ui/MessageBoxes.h"

#include "console/ui/Application.h"

namespace ui {
namespace {

int SystemBox(const std::string& text, const std::string& caption, UINT flags) {
  return MessageBoxA(nullptr, text.c_str(), caption.c_str(), flags);
}

MessageBoxPath& Path() {
  static MessageBoxPath path = SystemBox;
  return path;
}

int Show(const std::string& text, const std::string& caption, UINT flags) {
  return Path()(text, caption, flags | MB_TASKMODAL);
}

}  // namespace

MessageBoxPath SetMessageBoxPath(MessageBoxPath path) {
  MessageBoxPath previous = std::move(Path());
  Path() = path ? std::move(path) : MessageBoxPath(SystemBox);
  return previous;
}

void ShowError(const std::string& text) { Show(text, "Hearthguard Error", MB_OK | MB_ICONERROR); }
void ShowInfo(const std::string& text) { Show(text, "Hearthguard Message", MB_OK | MB_ICONINFORMATION); }

bool AskYesNo(const std::string& text, const std::string& caption) {
  return Show(text, caption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool AskOkCancel(const std::string& text, const std::string& caption) {
  return Show(text, caption, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

int AskYesNoCancel(const std::string& text, const std::string& caption) {
  return Show(text, caption, MB_YESNOCANCEL | MB_ICONQUESTION);
}

void HandleException(const std::exception& error) {
  std::string text = error.what();
  if (!text.empty() && text.back() != '.') text += '.';
  Show(text, Application::Title(), MB_OK | MB_ICONSTOP);
}

void HandleUnknownException() { Show("Unexpected error.", Application::Title(), MB_OK | MB_ICONSTOP); }

}  // namespace ui
