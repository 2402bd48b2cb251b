#pragma once
// The filter list download behind the options dialog's "Update List" button: a new filter
// definition file and the filter description, then the list refreshed and the description shown.
#include "console/filters/Dialer.h"
#include "console/filters/FilterLog.h"
#include "console/filters/FilterPlaces.h"
#include "console/filters/HttpSession.h"
#include "console/filters/UpdateInterfaces.h"

namespace filters {

// The vendor's web root, where the list and its description are when "HostURL" is not set.
inline const std::string kDefaultListUrl = "http://www.hearthguard.example/";

class FilterListDownload {
 public:
  struct Parts {
    http::HttpSession& http;
    dialup::Dialer& dialer;
    ProgressDisplay& progress;
    UserMessages& messages;
    ListWindow& window;
  };
  FilterListDownload(Parts parts, FilterPlaces places);
  void SetPreparingPause(unsigned ms) { preparingPauseMs_ = ms; }

  // TOptions.GetListsBtnClick. A request that fails with an error ends the download: the
  // controls come back, the progress dialog closes and the error (http::HttpError) goes on to
  // the caller's error handler.
  void Run();

 private:
  bool Prepare();
  void Download();
  void FetchDefinition(const std::string& url);
  void FetchDescription(const std::string& url);
  void CleanUp();

  Parts parts_;
  FilterPlaces places_;
  FilterLog log_;
  unsigned preparingPauseMs_ = 5000;
};

}  // namespace filters
