#include "console/filters/FilterListDownload.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "console/SettingsStore.h"
#include "console/filters/FilterDefinition.h"
#include "console/filters/FilterListPage.h"
#include "console/filters/HttpClient.h"
#include "console/filters/LineFile.h"
#include "console/filters/ProgressEvents.h"
#include "console/filters/RasDialer.h"
#include "console/filters/testing/FaultServer.h"
#include "console/filters/testing/FilterSandbox.h"
#include "console/filters/testing/UpdateFakes.h"

namespace filters {
namespace {

using settings::kNet98Key;
using settings::kUserKey;
using testing::AccessLog;
using testing::ProxyLog;
using testing::Serve;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::IsEmpty;
using ::testing::StartsWith;
const HKEY HKLM = HKEY_LOCAL_MACHINE;
const HKEY HKCU = HKEY_CURRENT_USER;

class FilterListDownloadTest : public testing::FilterSandbox {
 protected:
  void SetUp() override {
    FilterSandbox::SetUp();
    prefix = TestFolder();
    SetDword(HKLM, kNet98Key, "HTTPPort", static_cast<DWORD>(ServerPort("a")));
    SetText(HKCU, kUserKey, "HostURL", "http://127.0.0.1" + prefix);
    char current[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, current);
    oldCurrent = current;
    SetCurrentDirectoryA(root.c_str());
  }
  void TearDown() override {
    SetCurrentDirectoryA(oldCurrent.c_str());
    FilterSandbox::TearDown();
  }

  void Run() {
    ProgressEvents events(progress, FilterLog(places.windowsDir));
    http.SetEvents(&events);
    FilterListDownload download({http, dialer, progress, messages, window}, places);
    download.SetPreparingPause(0);
    download.Run();
  }

  std::string prefix, oldCurrent;
  http::HttpClient http;
  dialup::RasDialer dialer{RasLibrary()};
  testing::FakeProgress progress;
  testing::FakeMessages messages;
  testing::FakeListWindow window;
};

TEST_F(FilterListDownloadTest, StoresTheListAndDescriptionAndRefreshesThePage) {
  const std::string list = JoinLines(EncipherLines({"1|Vendor|Main|main.flt|80|http://h/main.flt"}));
  Serve(prefix + "wfileu.drv", list);
  Serve(prefix + "filtdesc.txt", "What each filter holds.\r\n");
  Run();
  EXPECT_EQ(ReadFile(places.filterDir + "wfileu.drv"), list);
  EXPECT_EQ(ReadFile(places.filterDir + "filtdesc.txt"), "What each filter holds.\r\n");
  EXPECT_TRUE(SameTimes(places.filterDir + "wfileu.drv", places.WinCom()));
  EXPECT_TRUE(SameTimes(places.filterDir + "filtdesc.txt", places.WinCom()));
  // The headers land in the current folder, not in the filter folder.
  EXPECT_THAT(ReadFile(root + "Headers.txt"), StartsWith("HTTP/1.1 200 OK\r\n"));
  EXPECT_FALSE(FileExists(places.filterDir + "Headers.txt"));
  EXPECT_EQ(window.refreshed, 1);
  EXPECT_THAT(window.described, ElementsAre(places.filterDir + "filtdesc.txt"));
  EXPECT_THAT(window.enabledStates, ElementsAre(false, true));
  EXPECT_FALSE(Text(HKCU, kUserKey, "LastURL").empty());
  const std::vector<std::string> log = LogLines();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_THAT(log[0], EndsWith(" Filter definition file updated (OK) Code 200"));
  EXPECT_THAT(log[1], EndsWith(" Filter description file updated (OK) Code 200"));
  EXPECT_THAT(messages.questions, ElementsAre("Are you sure you want update your filter file list now?"));
  EXPECT_EQ(messages.beeps, 1);
  EXPECT_TRUE(progress.closed);
}

TEST_F(FilterListDownloadTest, AnErrorPageKeepsTheOldList) {
  SetText(HKCU, kUserKey, "List", "missing.drv");
  SetText(HKCU, kUserKey, "Desc", "missing.txt");
  WriteFile(places.filterDir + "wfileu.drv", "old list");
  Run();
  EXPECT_EQ(ReadFile(places.filterDir + "wfileu.drv"), "old list");
  EXPECT_FALSE(FileExists(places.filterDir + "filtdesc.txt"));
  EXPECT_EQ(window.refreshed, 0);
  EXPECT_THAT(window.described, IsEmpty());
  const std::vector<std::string> log = LogLines();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_THAT(log[0], EndsWith(" Filter definition file updated (Failed) Code 404"));
  EXPECT_THAT(log[1], EndsWith(" Filter description file updated (Failed) Code 404"));
  EXPECT_THAT(messages.errors,
              ElementsAre("The filter definition file could not be downloaded. The server answered Code 404."));
  EXPECT_THAT(ReadFile(root + "Headers.txt"), StartsWith("HTTP/1.1 404 Not Found\r\n"));
}

TEST_F(FilterListDownloadTest, AFailedRequestEndsTheDownloadAndReachesTheErrorHandler) {
  SetText(HKCU, kUserKey, "HostURL", "http://127.0.0.1:" + std::to_string(testing::FaultServer::RefusedPort()) + "/");
  WriteFile(places.filterDir + "wfileu.drv", "old list");
  EXPECT_THROW(Run(), http::HttpError);
  EXPECT_EQ(ReadFile(places.filterDir + "wfileu.drv"), "old list");
  EXPECT_THAT(window.enabledStates, ElementsAre(false, true));
  EXPECT_TRUE(progress.closed);
  EXPECT_EQ(messages.beeps, 1);
  ASSERT_EQ(LogLines().size(), 1u);
  EXPECT_THAT(LogLines()[0], EndsWith(" HTTP Error: Connection refused"));
}

// The filter list page, as the options dialog calls it.
TEST_F(FilterListDownloadTest, FilterListPageShowsAndStoresTicks) {
  testing::FakeCheckList list;
  std::vector<std::string> errors;
  const auto showError = [&](const std::string& text) { errors.push_back(text); };
  FillURLS(list, places.filterDir, showError);
  EXPECT_THAT(errors, ElementsAre("Cannot find filter definition file."));
  EXPECT_THAT(list.rows, IsEmpty());
  URLListClickCheck(0, true, places.filterDir, showError);
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_FALSE(FileExists(places.filterDir + "wfileu.drv"));

  const std::vector<std::string> plain = {"1|A|One|a.flt|80|http://h/a", "0|B|Two|b.flt|80|http://h/b", "2|C|Three"};
  WriteFile(places.filterDir + "wfileu.drv", JoinLines(EncipherLines(plain)));
  FillURLS(list, places.filterDir, showError);
  using Row = std::pair<std::string, bool>;
  EXPECT_THAT(list.rows, ElementsAre(Row{"A - One", true}, Row{"B - Two", false}, Row{"C - Three", true}));
  URLListClickCheck(1, true, places.filterDir, showError);
  URLListClickCheck(0, false, places.filterDir, showError);
  FillURLS(list, places.filterDir, showError);
  EXPECT_THAT(list.rows, ElementsAre(Row{"A - One", false}, Row{"B - Two", true}, Row{"C - Three", true}));
  EXPECT_EQ(ReadFile(places.filterDir + "wfileu.drv"),
            JoinLines(EncipherLines({"0|A|One|a.flt|80|http://h/a", "1|B|Two|b.flt|80|http://h/b", "2|C|Three"})));
  EXPECT_EQ(errors.size(), 2u);
}

}  // namespace
}  // namespace filters
