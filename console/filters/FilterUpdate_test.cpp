#include "console/filters/FilterUpdate.h"


#include <gmock/gmock.h>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

#include "console/SettingsStore.h"
#include "console/filters/HttpClient.h"
#include "console/filters/ProgressEvents.h"
#include "console/filters/RasDialer.h"
#include "console/filters/testing/FaultServer.h"
#include "console/filters/testing/FilterSandbox.h"
#include "console/filters/testing/UpdateFakes.h"

namespace filters {
namespace {

using settings::kNet98Key;
using settings::kNetKey;
using settings::kUserKey;
using testing::AccessLog;
using testing::ProxyLog;
using testing::Serve;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
const HKEY HKLM = HKEY_LOCAL_MACHINE;
const HKEY HKCU = HKEY_CURRENT_USER;

const char kFailedMessage[] =
    "One or more of your filter files could not be updated. This is probably due to excessive Internet traffic. "
    "You should try again at a later time.";

// Bytes that a text-mode copy anywhere on the way would change.
std::string Binary(const std::string& tag) { return tag + std::string("\0\r\n\x1a\xff\n\r", 7) + tag; }

class FilterUpdateTest : public testing::FilterSandbox {
 protected:
  void SetUp() override {
    FilterSandbox::SetUp();
    prefix = TestFolder();
    a = ServerPort("a");
    b = ServerPort("b");
    SetText(HKCU, kUserKey, "HostURL", "http://127.0.0.1" + prefix + "upd/");
    for (const char* name : {"gdwfil.dll", "srchin.dll", "srchout.dll", "hgnews.hlp"})
      Serve(prefix + "upd/" + name, Binary(name));
  }

  void Run(bool maintenanceMode = false) {
    ProgressEvents events(progress, FilterLog(places.windowsDir));
    http.SetEvents(&events);
    dialer.SetEvents(&events);
    FilterUpdate update({http, dialer, progress, messages, window}, places);
    update.SetPreparingPause(0);
    update.SetMaintenanceMode(maintenanceMode);
    update.Run();
    http.SetEvents(nullptr);
    dialer.SetEvents(nullptr);
  }

  // Entries without their time: the timed ones keep the text after the time.
  std::vector<std::string> LogTexts() const {
    std::vector<std::string> texts;
    for (const std::string& line : LogLines()) {
      if (line.rfind("    ", 0) == 0) {
        texts.push_back(line);
        continue;
      }
      for (const char* text : {" filter update", " HTTP Error:", " Could not", " Proxy server"}) {
        const std::size_t at = line.find(text);
        if (at != std::string::npos && at > 0) {
          texts.push_back(line.substr(at));
          break;
        }
      }
    }
    return texts;
  }

  // Without a filter line no port is set: the fixed files then need one in their address.
  void FixedFilesFromPortA() {
    SetText(HKCU, kUserKey, "HostURL", "http://127.0.0.1:" + std::to_string(a) + prefix + "upd/");
  }

  void ExpectFixedFilesStored() {
    for (const char* name : {"gdwfil.dll", "srchin.dll", "srchout.dll"}) {
      EXPECT_EQ(ReadFile(places.systemDir + "\\" + name), Binary(name)) << name;
      EXPECT_TRUE(SameTimes(places.systemDir + "\\" + name, places.WinCom())) << name;
    }
    EXPECT_EQ(ReadFile(places.windowsDir + "\\hgnews.hlp"), Binary("hgnews.hlp"));
  }

  // Presses Cancel 200 ms from now; only the message pump of the waiting code can deliver it.
  void CancelLater(std::function<void()> cancel) {
    pendingCancel = [this, cancel] {
      progress.cancel = true;
      cancel();
    };
    SetTimer(nullptr, 0, 200, &FireCancel);
  }
  static void CALLBACK FireCancel(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (pendingCancel) pendingCancel();
    pendingCancel = nullptr;
  }
  static inline std::function<void()> pendingCancel;

  std::string prefix;
  int a = 0, b = 0;
  http::HttpClient http;
  dialup::RasDialer dialer{RasLibrary()};
  testing::FakeProgress progress;
  testing::FakeMessages messages;
  testing::FakeWindow window;
};

TEST_F(FilterUpdateTest, FetchesTheFilesInUseFromTheirPortsAndRecordsTheUpdate) {
  SetDword(HKLM, kNet98Key, "E00", 1);
  Serve(prefix + "one.flt", Binary("one"));
  Serve(prefix + "five.flt", Binary("five"));
  const std::string p = prefix;
  WriteDefinition({"1|Vendor A|List One|one.flt|" + std::to_string(a) + "|http://127.0.0.1" + p + "one.flt",
                   "2|Vendor B|List Two|two.flt|" + std::to_string(a) + "|http://127.0.0.1" + p + "two.flt",
                   "0|Vendor C|List Three|three.flt|" + std::to_string(a) + "|http://127.0.0.1" + p + "three.flt",
                   "1|Vendor E|List Five|five.flt|" + std::to_string(b) + "|HTTP://127.0.0.1" + p + "five.flt"});
  Run();

  EXPECT_EQ(ReadFile(places.filterDir + "one.flt"), Binary("one"));
  EXPECT_EQ(ReadFile(places.filterDir + "five.flt"), Binary("five"));
  EXPECT_TRUE(SameTimes(places.filterDir + "one.flt", places.WinCom()));
  EXPECT_FALSE(FileExists(places.filterDir + "two.flt"));
  EXPECT_FALSE(FileExists(places.filterDir + "three.flt"));
  ExpectFixedFilesStored();
  // Field 5 chose the port of each line; the fixed files follow the last line's port.
  const std::string a_ = std::to_string(a) + " GET " + p, b_ = std::to_string(b) + " GET " + p;
  EXPECT_THAT(AccessLog(a, p), ElementsAre(a_ + "one.flt HTTP/1.0"));
  EXPECT_THAT(AccessLog(b, p), ElementsAre(b_ + "five.flt HTTP/1.0", b_ + "upd/gdwfil.dll HTTP/1.0",
                                           b_ + "upd/srchin.dll HTTP/1.0", b_ + "upd/srchout.dll HTTP/1.0",
                                           b_ + "upd/hgnews.hlp HTTP/1.0"));
  EXPECT_THAT(LogTexts(), ElementsAre(" filter update initiated (user)", "    List One (OK) Code 200",
                                      "    List Five (OK) Code 200", "    Good file update (OK) Code 200",
                                      "    In file update (OK) Code 200", "    Out file update (OK) Code 200",
                                      "    News file update (OK) Code 200", " filter update finished (user)"));
  EXPECT_EQ(LogLines().size(), 8u);
  EXPECT_NE(LogLines().front().substr(0, 1), " ");  // the time comes first

  EXPECT_TRUE(settings::ParseStoredDateTime(Text(HKLM, kNetKey, "Last")).has_value());
  EXPECT_EQ(Dword(HKLM, kNet98Key, "E00"), 1);
  EXPECT_THAT(messages.questions, ElementsAre("Are you sure you want update your filter files now?"));
  EXPECT_THAT(messages.errors, IsEmpty());
  ASSERT_EQ(messages.once.size(), 1u);
  EXPECT_EQ(messages.once[0].first, "UpdateMsg");
  EXPECT_EQ(messages.once[0].second,
            "Your filters have been updated. The new filters will be applied the next time you re-start your "
            "computer.");
  EXPECT_EQ(messages.beeps, 1);
  EXPECT_FALSE(window.lastUpdate.empty());
  EXPECT_EQ(window.disabled, 1);
  EXPECT_EQ(window.enabled, 1);
  EXPECT_THAT(window.opened, ElementsAre(places.windowsDir + "\\hgnews.hlp"));
  EXPECT_EQ(progress.caption, "Download Progress");
  EXPECT_TRUE(progress.shown && progress.closed);
  for (const char* status : {"Preparing to update...", "Connecting...", "Connecting to: Vendor A", "File: List One",
                             "Opening connection...", "Requesting files...", "Closing connection...",
                             "Connecting to: Vendor E", "File: List Five"})
    EXPECT_TRUE(progress.Saw(status)) << status;
  EXPECT_TRUE(std::any_of(progress.statuses.begin(), progress.statuses.end(),
                          [](const std::string& s) { return s.rfind("Bytes transfered: ", 0) == 0; }));
}

TEST_F(FilterUpdateTest, AnHttpPortSettingServesEveryLine) {
  const int c = ServerPort("c");
  SetDword(HKLM, kNet98Key, "HTTPPort", static_cast<DWORD>(c));
  Serve(prefix + "one.flt", "one");
  WriteDefinition({"1|V|One|one.flt|" + std::to_string(a) + "|http://127.0.0.1" + prefix + "one.flt"});
  Run();
  EXPECT_EQ(ReadFile(places.filterDir + "one.flt"), "one");
  EXPECT_THAT(AccessLog(a, prefix), IsEmpty());
  EXPECT_EQ(AccessLog(c, prefix).size(), 5u);
  EXPECT_THAT(AccessLog(c, prefix).front(), EndsWith(prefix + "one.flt HTTP/1.0"));
}

TEST_F(FilterUpdateTest, FailuresKeepTheOldFilesAndLastStaysUnwritten) {
  testing::FaultServer faults;
  http.SetTimeouts({5000, 1000});
  Serve(prefix + "good.flt", "good");
  const std::string port = std::to_string(a);
  const std::string refused = "http://127.0.0.1:" + std::to_string(testing::FaultServer::RefusedPort()) + "/x";
  const std::vector<std::pair<std::string, std::string>> lines = {
      {"e404.flt", faults.Url("/404")},          {"e500.flt", faults.Url("/500")},
      {"cut.flt", faults.Url("/truncated")},     {"junk.flt", faults.Url("/garbage")},
      {"refused.flt", refused},                  {"stall.flt", faults.Url("/stall")},
      {"..\\up.flt", faults.Url("/ok")},         {"", faults.Url("/ok")},
      {"sub/x.flt", faults.Url("/ok")},          {"ftp.flt", "ftp://127.0.0.1/x"},
      {"good.flt", "http://127.0.0.1" + prefix + "good.flt"}};
  std::vector<std::string> plain;
  for (const auto& [name, url] : lines) {
    plain.push_back("1|Src|T " + name + "|" + name + "|" + port + "|" + url);
    if (IsSafeLocalName(name)) {
      WriteFile(places.filterDir + name, "old " + name);
    }
  }
  WriteDefinition(plain);
  Run();

  for (const auto& [name, url] : lines) {
    if (IsSafeLocalName(name) && name != "good.flt") {
      EXPECT_EQ(ReadFile(places.filterDir + name), "old " + name) << name;
    }
  }
  EXPECT_EQ(ReadFile(places.filterDir + "good.flt"), "good");
  EXPECT_FALSE(FileExists(places.filterDir + "..\\up.flt"));
  EXPECT_THAT(LogTexts(),
              ElementsAre(" filter update initiated (user)", "    T e404.flt (Failed) Code 404",
                          "    T e500.flt (Failed) Code 500", HasSubstr(" HTTP Error: The connection closed"),
                          "    T cut.flt (Failed) Code 500", " HTTP Error: Malformed status line",
                          "    T junk.flt (Failed) Code 500", " HTTP Error: Connection refused",
                          "    T refused.flt (Failed) Code 500", " HTTP Error: Transfer timed out",
                          "    T stall.flt (Failed) Code 500", "    T ..\\up.flt (Failed) Code 500",
                          "    T  (Failed) Code 500", "    T sub/x.flt (Failed) Code 500",
                          "    T ftp.flt (Failed) Code 500", "    T good.flt (OK) Code 200",
                          "    Good file update (OK) Code 200", "    In file update (OK) Code 200",
                          "    Out file update (OK) Code 200", "    News file update (OK) Code 200",
                          " filter update finished (user)"));
  EXPECT_FALSE(Exists(HKLM, kNetKey, "Last"));
  EXPECT_THAT(messages.errors, ElementsAre(kFailedMessage));
  EXPECT_THAT(messages.once, IsEmpty());
  EXPECT_EQ(window.message, "Error updating filter files");
  EXPECT_TRUE(window.lastUpdate.empty());
  EXPECT_EQ(window.enabled, 1);
  EXPECT_TRUE(progress.closed);
}

TEST_F(FilterUpdateTest, AProxyReceivesTheWholeAddress) {
  SetText(HKLM, kNet98Key, "Proxy", "127.0.0.1:" + std::to_string(ServerPort("proxy")));
  SetText(HKCU, kUserKey, "HostURL", "http://127.0.0.1:" + std::to_string(a) + prefix + "upd/");
  Serve(prefix + "one.flt", Binary("proxied"));
  const std::string url = "http://127.0.0.1:" + std::to_string(a) + prefix + "one.flt";
  WriteDefinition({"1|V|One|one.flt|" + std::to_string(b) + "|" + url});
  Run();
  EXPECT_EQ(ReadFile(places.filterDir + "one.flt"), Binary("proxied"));
  ExpectFixedFilesStored();
  EXPECT_THAT(ProxyLog(), HasSubstr("GET " + url + " HTTP/1.0"));
  EXPECT_THAT(AccessLog(b, prefix), IsEmpty());
  EXPECT_EQ(AccessLog(a, prefix).size(), 5u);
  EXPECT_THAT(messages.errors, IsEmpty());
}

TEST_F(FilterUpdateTest, RefusedSettingsAndFilesStopBeforeAnythingIsShown) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::string message, log;
  };
  const std::string lockedPath = places.filterDir + "wfileu.drv";
  HANDLE locked = INVALID_HANDLE_VALUE;
  const Case cases[] = {
      {"proxy without port", [&] { SetText(HKLM, kNet98Key, "Proxy", "proxyhost"); WriteDefinition({}); },
       "Proxy server specified incorrectly.", " Proxy server specified incorrectly."},
      {"no definition file", [&] { DeleteFileA(lockedPath.c_str()); },
       "Cannot find filter definition file.\n\rClick on the \"Settings\" button to update your filter list.",
       " Could not find filter definition file."},
      {"unreadable definition file",
       [&] {
         WriteDefinition({"1|a|b|c|80|http://h/"});
         locked = CreateFileA(lockedPath.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
       },
       "Cannot open filter definition file.", " Could not load filter definition file."},
  };
  for (const Case& c : cases) {
    SetText(HKLM, kNet98Key, "Proxy", "");
    DeleteFileA((places.windowsDir + "\\filtlog.txt").c_str());
    messages = testing::FakeMessages{};
    c.arrange();
    Run();
    if (locked != INVALID_HANDLE_VALUE) CloseHandle(locked);
    locked = INVALID_HANDLE_VALUE;
    EXPECT_THAT(messages.errors, ElementsAre(c.message)) << c.name;
    ASSERT_EQ(LogLines().size(), 1u) << c.name;
    EXPECT_THAT(LogLines()[0], EndsWith(c.log)) << c.name;
    EXPECT_FALSE(progress.shown) << c.name;
    EXPECT_EQ(window.disabled, 0) << c.name;
  }
}

TEST_F(FilterUpdateTest, MaintenanceModeAndNoDoNothing) {
  WriteDefinition({});
  Run(true);
  EXPECT_THAT(messages.questions, IsEmpty());
  messages.answer = false;
  Run();
  EXPECT_EQ(messages.questions.size(), 1u);
  EXPECT_THAT(LogLines(), IsEmpty());
  EXPECT_FALSE(progress.shown);
}

struct NoWinsock : http::HttpClient {
  bool LoadWinsock() override { return false; }
};

TEST_F(FilterUpdateTest, WinsockThatCannotLoadEndsTheUpdateWithTheFilterStateRestored) {
  SetDword(HKLM, kNet98Key, "E00", 1);
  WriteDefinition({});
  NoWinsock broken;
  FilterUpdate update({broken, dialer, progress, messages, window}, places);
  update.Run();
  EXPECT_THAT(messages.errors, ElementsAre("Could not load Winsock. You must be using Windows 95 Dial-up Networking."));
  ASSERT_EQ(LogLines().size(), 1u);
  EXPECT_THAT(LogLines()[0], EndsWith(" Could not load Winsock."));
  EXPECT_EQ(Dword(HKLM, kNet98Key, "E00"), 1);
  EXPECT_EQ(Dword(HKLM, kNetKey, "OptStat"), 0);  // NT pauses through the older engine's value
}

TEST_F(FilterUpdateTest, CancelEndsAStalledTransferAndFetchesNothingMore) {
  testing::FaultServer faults;
  http.SetTimeouts({30000, 30000});
  WriteDefinition({"1|V|Stalled|stall.flt|80|" + faults.Url("/stall"),
                   "1|V|Next|next.flt|80|" + faults.Url("/ok")});
  // The Cancel button is pressed while the client waits; only its message pump can deliver it.
  progress.onStatus = [this](const std::string& status) {
    if (status == "Requesting files...") CancelLater([this] { http.Abort(); });
  };
  Run();
  EXPECT_THAT(LogTexts(), ElementsAre(" filter update initiated (user)", " HTTP Error: Transfer aborted",
                                      "    Stalled (Failed) Code 0", "    Next (Failed) Code 0",
                                      "    Good file update (Failed) Code 0", "    In file update (Failed) Code 0",
                                      "    Out file update (Failed) Code 0", "    News file update (Failed) Code 0",
                                      " filter update finished (user)"));
  EXPECT_THAT(AccessLog(a, prefix), IsEmpty());
  EXPECT_FALSE(FileExists(places.filterDir + "stall.flt"));
  EXPECT_THAT(messages.errors, ElementsAre(kFailedMessage));
  EXPECT_TRUE(progress.closed);
}

TEST_F(FilterUpdateTest, AnEmptyDefinitionFileFetchesOnlyTheFixedFilesAndNews) {
  FixedFilesFromPortA();
  WriteDefinition({});
  Run();
  ExpectFixedFilesStored();
  EXPECT_EQ(LogLines().size(), 6u);
  EXPECT_THAT(messages.errors, IsEmpty());
}

TEST_F(FilterUpdateTest, DialUpChoiceDialsThePreferredEntryAndHangsUpOnlyWhatItDialled) {
  const struct {
    const char* name;
    std::vector<std::string> entries;
    int opt10;
    std::string pdc;
    std::vector<std::string> trace;
    std::string status;
  } cases[] = {
      {"empty phone book", {}, 0, "", {}, "Connecting..."},
      {"first entry", {"Home", "Office"}, 0, "", {"dial Home", "hangup Home"}, "Connecting to: Home..."},
      {"preferred entry", {"Home", "Office"}, 0, "Office", {"dial Office", "hangup Office"},
       "Connecting to: Office..."},
      {"direct connection", {"Home", "Office"}, 1, "Office", {}, "Connecting..."},
  };
  FixedFilesFromPortA();
  for (const auto& c : cases) {
    ConfigureRas(c.entries);
    DeleteFileA((root + "ras-trace.txt").c_str());
    SetDword(HKLM, kNetKey, "Opt10", static_cast<DWORD>(c.opt10));
    settings::WriteSecret("PDC", c.pdc);
    progress = testing::FakeProgress{};
    WriteDefinition({});
    Run();
    EXPECT_EQ(RasTrace(), c.trace) << c.name;
    EXPECT_TRUE(progress.Saw(c.status)) << c.name;
    if (!c.trace.empty()) {
      EXPECT_TRUE(progress.Saw("Connected.")) << c.name;
    }
    ExpectFixedFilesStored();
  }
}

TEST_F(FilterUpdateTest, AFailedDialEndsTheUpdateWithTheWindowUsable) {
  for (const auto& [outcome, error] : {std::pair<std::string, std::string>{"failed", "678"}, {"cancelled", "631"}}) {
    ConfigureRas({"Home"}, outcome);
    DeleteFileA((root + "ras-trace.txt").c_str());
    DeleteFileA((places.windowsDir + "\\filtlog.txt").c_str());
    messages = testing::FakeMessages{};
    window = testing::FakeWindow{};
    WriteDefinition({});
    Run();
    const std::string text = "Could not connect to Home. Dialling failed with error " + error + ".";
    EXPECT_THAT(messages.errors, ElementsAre(text)) << outcome;
    ASSERT_EQ(LogLines().size(), 1u) << outcome;
    EXPECT_THAT(LogLines()[0], EndsWith(" Could not connect to Home: Dialling failed with error " + error + "."));
    EXPECT_EQ(window.enabled, 1) << outcome;
    EXPECT_TRUE(progress.closed) << outcome;
    EXPECT_FALSE(FileExists(places.systemDir + "\\gdwfil.dll")) << outcome;
    EXPECT_THAT(RasTrace(), ElementsAre("dial Home", "hangup Home")) << outcome;
    EXPECT_FALSE(Exists(HKLM, kNetKey, "Last"));
  }
}

TEST_F(FilterUpdateTest, CancelStopsASlowDial) {
  ConfigureRas({"Home"}, "slow");
  WriteDefinition({});
  progress.onStatus = [this](const std::string& status) {
    if (status == "Connecting to: Home...") CancelLater([this] { dialer.Cancel(); });
  };
  Run();
  EXPECT_THAT(RasTrace(), ElementsAre("dial Home", "hangup Home"));
  EXPECT_THAT(messages.errors, IsEmpty());  // the user asked for it
  EXPECT_EQ(window.enabled, 1);
  EXPECT_TRUE(progress.closed);
  EXPECT_FALSE(FileExists(places.systemDir + "\\gdwfil.dll"));
}

}  // namespace
}  // namespace filters
