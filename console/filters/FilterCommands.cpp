#include "console/filters/FilterCommands.h"

#include "console/ConsoleWindows.h"
#include "console/RunState.h"
#include "console/filters/ConsoleMessages.h"
#include "console/filters/FilterListDownload.h"
#include "console/filters/FilterUpdate.h"

namespace console {

void UpdateFilterFiles(ConsoleWindows& windows, filters::UpdateWindow& mainWindow, const std::string& newsFile) {
  ConsoleMessages messages(*windows.stat, *windows.progress);
  TProgressDlg& progress = *windows.progress;
  filters::FilterUpdate update({progress.HTTP, progress.agRas1, progress, messages, mainWindow},
                               filters::FilterPlaces::WithSystemFolders(FilterDir()), newsFile);
  update.SetMaintenanceMode(MaintenanceMode());
  update.Run();
}

void DownloadFilterLists(ConsoleWindows& windows, filters::ListWindow& page) {
  ConsoleMessages messages(*windows.stat, *windows.progress);
  TProgressDlg& progress = *windows.progress;
  filters::FilterListDownload download({progress.HTTP, progress.agRas1, progress, messages, page},
                                       filters::FilterPlaces::WithSystemFolders(FilterDir()));
  download.Run();
}

}  // namespace console
