// The application: prepares the machine (auto-run off, the recorder found through ASPI), runs
// the main dialog for the whole run, and undoes its changes when the dialog closes.
#pragma once

#include <memory>
#include <string>

#include "recorder/audio/TrackList.h"
#include "recorder/device/AspiDevice.h"
#include "recorder/device/AutorunSetting.h"
#include "recorder/writer/CdRecorder.h"

namespace app {

class CTunepressApp {
 public:
  CTunepressApp() = default;
  CTunepressApp(const CTunepressApp&) = delete;
  CTunepressApp& operator=(const CTunepressApp&) = delete;

  // The whole run; returns the program's exit code.
  int InitInstance(const char* commandLine);

  // Whether the command line allows the splash window: not when started for embedding or
  // automation.
  static bool AllowsSplash(const char* commandLine);

 private:
  device::AspiDevice aspi_;
  audio::TrackList trackList_;
  std::string programDirectory_;
  int aspiReady_ = 0;
  int recorderFound_ = 0;
  std::unique_ptr<writer::CdRecorder> recorder_;
  device::AutorunSetting autorun_;
  bool splash_ = true;
};

}  // namespace app
