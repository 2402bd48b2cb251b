#pragma once
// In-process test bed for the filter downloads: registry roots mapped to scratch keys, folders
// of the test's own for the filter data, the system and Windows (with a win.com of a known
// time), the loopback servers started by servers.sh, and the dial-up stand-in's phone book.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/filters/FilterPlaces.h"
#include "console/filters/testing/TestServers.h"

namespace filters::testing {

class FilterSandbox : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  FilterPlaces places;
  std::string root;  // ends in "\"

  // Registry.
  void SetDword(HKEY root, const std::string& key, const std::string& name, DWORD value);
  void SetText(HKEY root, const std::string& key, const std::string& name, const std::string& value);
  long long Dword(HKEY root, const std::string& key, const std::string& name);  // -1 when missing
  std::string Text(HKEY root, const std::string& key, const std::string& name);
  bool Exists(HKEY root, const std::string& key, const std::string& name);
  void SetWinsock2(bool present);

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

 private:
  HKEY hklm_ = nullptr, hkcu_ = nullptr;
  std::string scratch_;
};

}  // namespace filters::testing
