#pragma once
// The filter update behind the main window's Update button: every filter file in use, the
// fixed files and the news file, each fetched over HTTP (after dialling when configured),
// stored whole or not at all, stamped with the times of win.com and logged in filtlog.txt.
#include <optional>
#include <string>

#include "console/filters/Dialer.h"
#include "console/filters/FilterListLine.h"
#include "console/filters/FilterLog.h"
#include "console/filters/FilterPlaces.h"
#include "console/filters/HttpSession.h"
#include "console/filters/UpdateInterfaces.h"

namespace filters {

// Where update files come from when "HostURL" is not set.
inline const std::string kDefaultUpdateUrl = "http://updates.hearthguard.example/FFUrl97/";

class FilterUpdate {
 public:
  struct Parts {
    http::HttpSession& http;
    dialup::Dialer& dialer;
    ProgressDisplay& progress;
    UserMessages& messages;
    UpdateWindow& window;
  };
  FilterUpdate(Parts parts, FilterPlaces places, std::string newsFile = "hgnews.hlp");

  // In maintenance mode the update does nothing.
  void SetMaintenanceMode(bool on) { maintenanceMode_ = on; }
  // How long the progress dialog shows "Preparing to update..." before the work starts.
  void SetPreparingPause(unsigned ms) { preparingPauseMs_ = ms; }

  void Run();

 private:
  bool Prepare(std::string& definition);
  void Download(const std::string& definition);
  void FetchFilterFile(const FilterListLine& line);
  void FetchFixedFile(const std::string& url, const std::string& destination, const std::string& word);
  std::optional<int> Request(const std::string& url);
  bool Store(int status, const std::string& destination);
  void Finish();
  void CleanUp();

  Parts parts_;
  FilterPlaces places_;
  std::string newsFile_;
  FilterLog log_;
  bool maintenanceMode_ = false;
  unsigned preparingPauseMs_ = 5000;
  int lastCode_ = 0;
  bool failed_ = false;
};

}  // namespace filters
