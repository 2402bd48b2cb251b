#pragma once
// In-process test bed for the console: registry roots redirected to scratch keys of this test
// process, a system folder of the test's own, a chosen Windows version, message boxes and modal
// forms answered by the test.
#include <windows.h>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/ui/CommonDialogs.h"
#include "console/ui/Form.h"

namespace console::testing {

struct BoxSeen {
  std::string text;
  std::string caption;
  UINT flags;
};

enum class Version { Win95, Win98, NT4 };

class ConsoleFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Files in the test's system folder.
  std::string SysDir() const { return sysDir_; }
  void AddSystemFile(const std::string& name, const std::string& content = "x");
  void RemoveSystemFile(const std::string& name);
  void SetWinsock2(bool present);
  // Copies a built stub with this FileVersion in as WSOCK32.DLL, with or without the older
  // engine's mark at its end.
  void AddWsock32(const std::string& stub, bool engineMark);
  void RegisterProvider();  // "tcprov" under HKLM Software\Winsock2 and lspcs.dll
  void SetVersion(Version v);

  void SetDword(HKEY root, const std::string& key, const std::string& name, DWORD value);
  void SetText(HKEY root, const std::string& key, const std::string& name, const std::string& value);
  // The stored DWORD, or -1 when missing.
  long long Dword(HKEY root, const std::string& key, const std::string& name);
  std::string Text(HKEY root, const std::string& key, const std::string& name);
  bool Exists(HKEY root, const std::string& key, const std::string& name);

  // Lets everyone only read the key (created when missing), so that writes under it are refused;
  // AllowWrites puts full access back.
  void DenyWrites(HKEY root, const std::string& key);
  void AllowWrites(HKEY root, const std::string& key);

  // Runs `work` with the real registry roots in place (printers, for one, are found there).
  void WithRealRegistry(const std::function<void()>& work);

  // Pumps this thread's pending messages (a posted WM_QUIT is dropped).
  static void Pump();

  std::vector<BoxSeen> boxes;
  int boxAnswer = IDOK;
  // Runs when a form starts modally; the form then ends with IDOK unless it set a result.
  std::function<void(ui::Form&)> onModal;
  std::vector<std::string> modalForms;
  // File dialogs: each asks for the next answer (none left: cancelled) and is recorded.
  std::deque<std::optional<std::string>> fileAnswers;
  std::vector<ui::FileDialogOptions> fileDialogs;
  // The print dialog's answer: a printer's device context, or null (cancelled, the default).
  std::function<HDC()> printerAnswer;

 private:
  std::string scratch_;
  std::string sysDir_;
  HKEY hklm_ = nullptr, hkcu_ = nullptr;
};

}  // namespace console::testing
