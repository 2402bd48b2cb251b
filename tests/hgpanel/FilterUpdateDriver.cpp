#include "tests/hgpanel/FilterUpdateDriver.h"

#include <fstream>

#include "console/filters/LineFile.h"

namespace e2e {
namespace {

const std::string kNet98 = "System\\CurrentControlSet\\control\\SecurityProviders\\Net98";
const std::string kNet = "System\\CurrentControlSet\\control\\SecurityProviders\\Net";
const std::string kUserKey = "Software\\Fernleaf\\Hearthguard 97";

void SetValue(HKEY root, const std::string& key, const char* name, DWORD type, const void* data, DWORD size) {
  HKEY k = nullptr;
  if (RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr) != ERROR_SUCCESS)
    return;
  RegSetValueExA(k, name, 0, type, static_cast<const BYTE*>(data), size);
  RegCloseKey(k);
}

void SetText(HKEY root, const std::string& key, const char* name, const std::string& value) {
  SetValue(root, key, name, REG_SZ, value.c_str(), static_cast<DWORD>(value.size() + 1));
}

// The message of the show-once dialog: its one label with text (the icon is a static too).
std::string LabelText(Control window) {
  for (int i = 0;; ++i) {
    const Control label = FindByClass(window, "Static", i);
    if (!label) return {};
    if (!Text(label).empty()) return Text(label);
  }
}

}  // namespace

void PrepareFilterUpdate(const std::string& filterDir, const std::string& hostUrl,
                         const std::vector<std::string>& plainLines) {
  SetText(HKEY_LOCAL_MACHINE, kNet98, "PHRXXPATH", filterDir);
  SetText(HKEY_CURRENT_USER, kUserKey, "HostURL", hostUrl);
  const DWORD on = 1;
  SetValue(HKEY_LOCAL_MACHINE, kNet, "UpdateMsg", REG_DWORD, &on, sizeof on);
  std::ofstream(filterDir + "wfileu.drv", std::ios::binary)
      << filters::JoinLines(filters::EncipherLines(plainLines));
}

Control StartFilterUpdate(const RunningProgram& program, Control main, const std::string& screenshot) {
  Click(FindByText(main, "&Update", "Button"));
  const MessageBoxSeen question = WaitForMessageBox("Hearthguard Message", std::chrono::seconds(30));
  if (question.text != "Are you sure you want update your filter files now?") return Control{};
  AnswerMessageBox(question, IDYES);
  Control progress = program.WaitForWindow("Download Progress", std::chrono::seconds(30));
  if (progress && !screenshot.empty()) Screenshot(progress, screenshot);
  return progress;
}

std::string FinishFilterUpdate(const RunningProgram& program) {
  std::string text;
  WaitUntil(
      [&] {
        for (HWND hwnd : program.TopWindows()) {
          const Control window{hwnd};
          if (ClassName(window) == "TStatDialog") {
            text = LabelText(window);
            Click(FindByText(window, "OK", "Button"));
            return true;
          }
        }
        const MessageBoxSeen error = WaitForMessageBox("Hearthguard Error", std::chrono::milliseconds(0));
        if (!error.box) return false;
        text = error.text;
        AnswerMessageBox(error, IDOK);
        return true;
      },
      std::chrono::seconds(60));
  return text;
}

std::string FilterLogPath() {
  char dir[MAX_PATH] = {};
  GetWindowsDirectoryA(dir, MAX_PATH);
  return std::string(dir) + "\\filtlog.txt";
}

}  // namespace e2e
