#include "console/filters/FilterUpdate.h"

#include "console/SettingsStore.h"
#include "console/SystemProbes.h"
#include "console/filters/DownloadSteps.h"
#include "console/filters/FilterFiles.h"
#include "console/filters/FilterListLine.h"
#include "console/filters/LineFile.h"

namespace filters {
namespace {

const HKEY HKLM = HKEY_LOCAL_MACHINE;

const char kUpdateFailed[] =
    "One or more of your filter files could not be updated. This is probably due to excessive Internet traffic. "
    "You should try again at a later time.";
const char kUpdated[] =
    "Your filters have been updated. The new filters will be applied the next time you re-start your computer.";

}  // namespace

FilterUpdate::FilterUpdate(Parts parts, FilterPlaces places, std::string newsFile)
    : parts_(parts), places_(std::move(places)), newsFile_(std::move(newsFile)), log_(places_.windowsDir) {}

void FilterUpdate::Run() {
  if (maintenanceMode_) return;
  if (!parts_.messages.AskYesNo("Are you sure you want update your filter files now?")) return;
  std::string definition;
  if (!Prepare(definition)) return;
  parts_.window.DisableControls();
  try {
    Download(definition);
  } catch (...) {
    CleanUp();
    throw;
  }
}

// Steps before anything is shown: Winsock, the proxy and the filter definition file.
bool FilterUpdate::Prepare(std::string& definition) {
  if (!FilterPause(parts_.http)) {
    parts_.messages.ShowError("Could not load Winsock. You must be using Windows 95 Dial-up Networking.");
    log_.AppendTimed(" Could not load Winsock.");
    return false;
  }
  try {
    parts_.http.SetProxy(settings::ReadRegValue(HKLM, settings::kNet98Key, "Proxy", ""));
  } catch (const http::HttpError&) {
    parts_.messages.ShowError("Proxy server specified incorrectly.");
    log_.AppendTimed(" Proxy server specified incorrectly.");
    return false;
  }
  const std::string path = places_.filterDir + "wfileu.drv";
  if (!probes::FileIsPresent(path)) {
    parts_.messages.ShowError(
        "Cannot find filter definition file.\n\rClick on the \"Settings\" button to update your filter list.");
    log_.AppendTimed(" Could not find filter definition file.");
    return false;
  }
  const auto content = ReadWholeFile(path);
  if (!content) {
    log_.AppendTimed(" Could not load filter definition file.");
    parts_.messages.ShowError("Cannot open filter definition file.");
    return false;
  }
  definition = *content;
  return true;
}

void FilterUpdate::Download(const std::string& definition) {
  const std::vector<std::string> lines = DecipherLines(SplitLines(definition));
  ShowPreparing(parts_.progress, parts_.messages, preparingPauseMs_);
  if (!DialUpChoice(parts_.dialer, parts_.progress)) {
    if (!parts_.progress.CancelRequested())
      log_.AppendTimed(" Could not connect to " + parts_.dialer.Service() + ": " + parts_.dialer.LastError());
    CleanUp();
    if (!parts_.progress.CancelRequested())
      parts_.messages.ShowError("Could not connect to " + parts_.dialer.Service() + ". " + parts_.dialer.LastError());
    return;
  }
  log_.AppendTimed(" filter update initiated (user)");
  lastCode_ = 0;
  failed_ = false;
  for (const std::string& plain : lines) FetchFilterFile(ParseFilterListLine(plain));
  const std::string hostUrl = settings::ReadRegValue(HKEY_CURRENT_USER, settings::kUserKey, "HostURL", kDefaultUpdateUrl);
  FetchFixedFile(hostUrl + "gdwfil.dll", places_.systemDir + "\\gdwfil.dll", "Good");
  FetchFixedFile(hostUrl + "srchin.dll", places_.systemDir + "\\srchin.dll", "In");
  FetchFixedFile(hostUrl + "srchout.dll", places_.systemDir + "\\srchout.dll", "Out");
  FetchFixedFile(hostUrl + newsFile_, places_.windowsDir + "\\" + newsFile_, "News");
  Finish();
}

void FilterUpdate::FetchFilterFile(const FilterListLine& line) {
  const int port = settings::ReadRegValue(HKLM, settings::EngineKey(), "HTTPPort", 0);
  parts_.http.SetDefaultPort(port == 0 ? line.PortOr80() : port);
  if (!line.InUse()) return;
  bool stored = false;
  // The local name comes from the server: it may only name a file in the filter folder.
  if (IsSafeLocalName(line.localName)) {
    parts_.progress.SetStatus("Connecting to: " + line.source);
    const std::optional<int> status = Request(line.url);
    parts_.progress.SetStatus("File: " + line.title);
    stored = status && Store(*status, places_.filterDir + line.localName);
  }
  failed_ = failed_ || !stored;
  log_.Append("    " + line.title + (stored ? " (OK) Code " : " (Failed) Code ") + std::to_string(lastCode_));
}

void FilterUpdate::FetchFixedFile(const std::string& url, const std::string& destination, const std::string& word) {
  const std::optional<int> status = Request(url);
  const bool stored = status && Store(*status, destination);
  failed_ = failed_ || !stored;
  log_.Append("    " + word + " file update" + (stored ? " (OK) Code " : " (Failed) Code ") + std::to_string(lastCode_));
}

std::optional<int> FilterUpdate::Request(const std::string& url) {
  if (parts_.progress.CancelRequested()) return std::nullopt;
  try {
    parts_.http.SetUrl(url);
    lastCode_ = parts_.http.Get();
    return lastCode_;
  } catch (const http::HttpError&) {
    return std::nullopt;  // the client's error event has logged it
  }
}

bool FilterUpdate::Store(int status, const std::string& destination) {
  if (!IsSuccess(status) || !ReplaceFileWith(destination, parts_.http.Body())) return false;
  CopyFileTimes(places_.WinCom(), destination);
  return true;
}

void FilterUpdate::Finish() {
  parts_.messages.Beep();
  if (failed_) {
    parts_.window.SetMessage("Error updating filter files");
    parts_.messages.ShowError(kUpdateFailed);
  } else {
    settings::WriteRegValue(HKLM, settings::kNetKey, "Last", settings::NowAsStoredDateTime());
    parts_.window.SetLastUpdate(settings::NowDisplayText());
    parts_.messages.ShowOnce("UpdateMsg", kUpdated);
  }
  log_.AppendTimed(" filter update finished (user)");
  CleanUp();
  const std::string news = places_.windowsDir + "\\" + newsFile_;
  if (probes::FileIsPresent(news)) parts_.window.OpenDocument(news);
}

void FilterUpdate::CleanUp() {
  if (!parts_.dialer.Service().empty()) parts_.dialer.HangUp();
  parts_.window.EnableControls();
  parts_.progress.CloseProgress();
}

}  // namespace filters
