#pragma once
// The one path by which the console shows message boxes, so that tests can answer them.
// Conventions: task-modal, no owner; errors "Hearthguard Error" with an error icon, notices
// "Hearthguard Message" with an information icon. Texts break lines with LF CR.
#include <windows.h>

#include <exception>
#include <functional>
#include <string>

namespace ui {

// Shows a box and returns the button pressed (IDOK, IDYES, ...). The default is MessageBoxA.
using MessageBoxPath = std::function<int(const std::string& text, const std::string& caption, UINT flags)>;
// Replaces the path; returns the one in place before, for a test to put back.
MessageBoxPath SetMessageBoxPath(MessageBoxPath path);

void ShowError(const std::string& text);
void ShowInfo(const std::string& text);
bool AskYesNo(const std::string& text, const std::string& caption = "Hearthguard Message");
bool AskOkCancel(const std::string& text, const std::string& caption = "Hearthguard Message");
// IDYES, IDNO or IDCANCEL.
int AskYesNoCancel(const std::string& text, const std::string& caption = "Hearthguard Message");

// The framework's default error handler: an exception that escaped an event handler is shown
// with the application's title and a stop icon; the console then carries on.
void HandleException(const std::exception& error);
void HandleUnknownException();

}  // namespace ui
