#include "console/filters/FilterListDownload.h"

#include <windows.h>

#include "console/SettingsStore.h"
#include "console/SystemProbes.h"
#include "console/filters/DownloadSteps.h"
#include "console/filters/FilterFiles.h"

namespace filters {
namespace {

const HKEY HKLM = HKEY_LOCAL_MACHINE;
const HKEY HKCU = HKEY_CURRENT_USER;

// Status lines first, one per line, as the last list download received them.
bool SaveHeaders(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return WriteWholeFile("Headers.txt", text);
}

}  // namespace

FilterListDownload::FilterListDownload(Parts parts, FilterPlaces places)
    : parts_(parts), places_(std::move(places)), log_(places_.windowsDir) {}

void FilterListDownload::Run() {
  if (!parts_.messages.AskYesNo("Are you sure you want update your filter file list now?")) return;
  if (!Prepare()) return;
  parts_.window.EnableListControls(false);
  try {
    Download();
  } catch (...) {
    CleanUp();
    throw;
  }
  CleanUp();
  const std::string description = places_.filterDir + "filtdesc.txt";
  if (probes::FileIsPresent(description)) parts_.window.ShowDescription(description);
}

bool FilterListDownload::Prepare() {
  if (!FilterPause(parts_.http)) {
    parts_.messages.ShowError("Could not load Winsock. You must be using Windows Dial-up Networking.");
    log_.AppendTimed(" Could not load Winsock.");
    return false;
  }
  const std::string key = settings::EngineKey();
  parts_.http.SetDefaultPort(settings::ReadRegValue(HKLM, key, "HTTPPort", 80));
  try {
    parts_.http.SetProxy(settings::ReadRegValue(HKLM, key, "Proxy", ""));
  } catch (const http::HttpError&) {
    parts_.messages.ShowError("Proxy server specified incorrectly.");
    log_.AppendTimed(" Proxy server specified incorrectly.");
    return false;
  }
  return true;
}

void FilterListDownload::Download() {
  ShowPreparing(parts_.progress, parts_.messages, preparingPauseMs_);
  if (!DialUpChoice(parts_.dialer, parts_.progress)) {
    if (parts_.progress.CancelRequested()) return;
    log_.AppendTimed(" Could not connect to " + parts_.dialer.Service() + ": " + parts_.dialer.LastError());
    throw http::HttpError("Could not connect to " + parts_.dialer.Service() + ". " + parts_.dialer.LastError());
  }
  const std::string hostUrl = settings::ReadRegValue(HKCU, settings::kUserKey, "HostURL", kDefaultListUrl);
  FetchDefinition(hostUrl + settings::ReadRegValue(HKCU, settings::kUserKey, "List", "wfileu.drv"));
  FetchDescription(hostUrl + settings::ReadRegValue(HKCU, settings::kUserKey, "Desc", "filtdesc.txt"));
}

void FilterListDownload::FetchDefinition(const std::string& url) {
  parts_.http.SetUrl(url);
  const int code = parts_.http.Get();
  SaveHeaders(parts_.http.ResponseHeaders());
  const std::string codeText = " Code " + std::to_string(code);
  if (!IsSuccess(code)) {  // an error page is no filter list: the old one stays
    log_.AppendTimed(" Filter definition file updated (Failed)" + codeText);
    parts_.messages.ShowError("The filter definition file could not be downloaded. The server answered" + codeText + ".");
    return;
  }
  const std::string path = places_.filterDir + "wfileu.drv";
  if (!ReplaceFileWith(path, parts_.http.Body())) {
    parts_.messages.ShowError("Cannot save filter definition file.");
    log_.AppendTimed(" Cannot save filter definition file." + codeText);
    return;
  }
  CopyFileTimes(places_.WinCom(), path);
  parts_.window.RefreshList();
  settings::WriteRegValue(HKCU, settings::kUserKey, "LastURL", settings::NowDisplayText());
  log_.AppendTimed(" Filter definition file updated (OK)" + codeText);
}

void FilterListDownload::FetchDescription(const std::string& url) {
  parts_.http.SetUrl(url);
  const std::string path = places_.filterDir + "filtdesc.txt";
  DeleteFileA(path.c_str());
  const int code = parts_.http.Get();
  const std::string codeText = " Code " + std::to_string(code);
  if (!IsSuccess(code)) {
    log_.AppendTimed(" Filter description file updated (Failed)" + codeText);
    return;
  }
  if (!WriteWholeFile(path, parts_.http.Body())) {
    log_.AppendTimed(" Cannot save filter description file." + codeText);
    return;
  }
  CopyFileTimes(places_.WinCom(), path);
  log_.AppendTimed(" Filter description file updated (OK)" + codeText);
}

void FilterListDownload::CleanUp() {
  parts_.window.EnableListControls(true);
  if (!parts_.dialer.Service().empty()) parts_.dialer.HangUp();
  parts_.progress.CloseProgress();
  parts_.messages.Beep();
}

}  // namespace filters
