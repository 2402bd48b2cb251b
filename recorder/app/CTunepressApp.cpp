#include "recorder/app/CTunepressApp.h"

#include <commctrl.h>
#include <shlwapi.h>

#include "recorder/app/CTunepressDlg.h"
#include "recorder/device/DeviceStartup.h"
#include "recorder/writer/RecorderFactory.h"

namespace app {

namespace {

std::string CurrentDirectory() {
  char directory[MAX_PATH] = "";
  GetCurrentDirectoryA(MAX_PATH, directory);
  return directory;
}

}  // namespace

bool CTunepressApp::AllowsSplash(const char* commandLine) {
  for (const char* switchName : {"Embedding", "Automation"}) {
    for (const char* at = StrStrIA(commandLine, switchName); at; at = StrStrIA(at + 1, switchName)) {
      if (at > commandLine && (at[-1] == '/' || at[-1] == '-')) return false;
    }
  }
  return true;
}

int CTunepressApp::InitInstance(const char* commandLine) {
  splash_ = AllowsSplash(commandLine);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  programDirectory_ = CurrentDirectory();
  const device::DeviceStart devices = device::StartDevices(autorun_, aspi_, "driver.lst");
  aspiReady_ = devices.aspiReady;
  recorderFound_ = 0;
  if (devices.driver) {
    recorder_ = writer::CreateRecorder(*devices.driver, &aspi_, &trackList_);
    recorderFound_ = recorder_ != nullptr;
  }

  CTunepressDlg dialog(trackList_, recorder_.get(), recorder_ ? &aspi_ : nullptr, programDirectory_);
  dialog.DoModal(nullptr);

  device::StopDevices(autorun_, aspi_, devices);
  return 0;
}

}  // namespace app
