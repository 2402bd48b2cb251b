#pragma once
// In-process test bed for the filter downloads, on top of the console's fixture (registry roots
// mapped to scratch keys, a system folder of the test's own, NT 4, Winsock 2 present): folders
// for the filter data and Windows (with a win.com of a known time), the loopback servers that
// servers.sh started, and the dial-up stand-in's phone book.
#include <string>
#include <vector>

#include "console/filters/FilterPlaces.h"
#include "console/filters/testing/TestServers.h"
#include "console/testing/ConsoleFixture.h"

namespace filters::testing {

class FilterSandbox : public console::testing::ConsoleFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  FilterPlaces places;
  std::string root;  // the test's own folder, ending in "\"

  // Files.
  static void WriteFile(const std::string& path, const std::string& bytes);
  static std::string ReadFile(const std::string& path);
  static bool FileExists(const std::string& path);
  static bool SameTimes(const std::string& a, const std::string& b);
  void WriteDefinition(const std::vector<std::string>& plainLines);
  std::vector<std::string> LogLines() const;

  // Servers (TestServers.h); a port that is not known fails the test.
  static int ServerPort(const std::string& name);
  // "/<test name>/": a folder of this test, to keep its files on the shared servers apart.
  static std::string TestFolder();

  // Dial-up stand-in.
  void ConfigureRas(const std::vector<std::string>& entries, const std::string& outcome = "connected");
  std::vector<std::string> RasTrace() const;
  static std::string RasLibrary();
};

}  // namespace filters::testing
