#pragma once
// The Wine prefix prepared as an installed Hearthguard: the console's keys and values in the real
// registry, the installed files in the real Windows folder and in a system folder of the test's
// own (which also decides whether Winsock 2 is there), with the engine loader stand-in among
// them. Everything it adds is taken away afterwards, and WININIT.INI and the move-at-reboot list
// are put back as they were, so tests that use it must not run at the same time as each other.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/RemovalPlan.h"

namespace console::testing {

class UninstallPrefix : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Installs for this kind of system; `winsockSaved` adds the older engine's WSOCKC97.DLL.
  void Install(uninstall::SystemKind kind, bool winsockSaved);

  uninstall::Places places;
  std::string shortcut;             // the installed start-menu shortcut
  std::string violationsFile;       // named by the engine set in force
  std::string otherViolationsFile;  // named by the other engine set; must stay

  static bool FileExists(const std::string& path);
  static bool FolderExists(const std::string& path);
  static std::string ReadFile(const std::string& path);
  void WriteFile(const std::string& path, const std::string& content);  // removed afterwards

  // The loader's first recorded parameters, waited for with a bound; empty when it never came.
  std::string LoaderParameters() const;
  bool LoaderStarted() const;
  void RemoveLoader();

  std::string WininitPath() const { return places.windowsDir + "\\WININIT.INI"; }
  // The move-at-reboot list, as the system keeps it: pairs of source and target.
  std::vector<std::string> PendingRenames() const;

  // Every key and value of the console, the engine sets and the run entries, one line each, so
  // that two states can be compared whole.
  std::string RegistryDump() const;
  bool KeyExists(HKEY root, const std::string& key) const;
  bool ValueExists(HKEY root, const std::string& key, const std::string& name) const;
  std::string Text(HKEY root, const std::string& key, const std::string& name) const;
  long long Dword(HKEY root, const std::string& key, const std::string& name) const;  // -1 when missing

 private:
  void InstallRegistry(uninstall::SystemKind kind);
  void InstallFiles(uninstall::SystemKind kind, bool winsockSaved);
  void MakeFolders(const std::string& path);
  void RemoveRegistry();

  std::string scratch_;
  std::vector<std::string> createdFiles_;
  std::vector<std::string> createdFolders_;
  bool hadWininit_ = false;
  std::string savedWininit_;
  std::string savedPendingRenames_;  // raw REG_MULTI_SZ, empty when there was none
  bool hadPendingRenames_ = false;
};

}  // namespace console::testing
