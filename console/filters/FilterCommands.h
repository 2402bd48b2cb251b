#pragma once
// The two filter downloads wired to the run's progress dialog and messages, for the windows
// that start them: the main window's Update and the options dialog's "Update List".
#include "console/filters/UpdateInterfaces.h"

namespace console {

struct ConsoleWindows;

// TMain.UpdateBtnClick's work.
void UpdateFilterFiles(ConsoleWindows& windows, filters::UpdateWindow& mainWindow, const std::string& newsFile);
// TOptions.GetListsBtnClick's work; `page` enables its controls, refills its list (FillURLS)
// and shows the description in the file viewer. A failed request ends in an http::HttpError
// for the form layer's error box.
void DownloadFilterLists(ConsoleWindows& windows, filters::ListWindow& page);

}  // namespace console
