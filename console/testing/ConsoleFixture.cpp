#include "console/testing/ConsoleFixture.h"

#include <shlwapi.h>

#include <atomic>
#include <fstream>

#include "console/SystemProbes.h"
#include "console/testing/KeyAccess.h"
#include "console/ui/MessageBoxes.h"

namespace console::testing {
namespace {

void OverridePredef(HKEY key, HKEY with) { ASSERT_EQ(RegOverridePredefKey(key, with), ERROR_SUCCESS); }

std::string ExeDir() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string p = path;
  return p.substr(0, p.find_last_of('\\'));
}

std::atomic<int> counter{0};

}  // namespace

void ConsoleFixture::SetUp() {
  const std::string id = std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++counter);
  scratch_ = "Software\\HgPanelTests\\" + id;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, (scratch_ + "\\HKLM").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &hklm_, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, (scratch_ + "\\HKCU").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &hkcu_, nullptr),
            ERROR_SUCCESS);
  OverridePredef(HKEY_LOCAL_MACHINE, hklm_);
  OverridePredef(HKEY_CURRENT_USER, hkcu_);

  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  sysDir_ = std::string(temp) + "hgpanel_sys_" + id;
  CreateDirectoryA(sysDir_.c_str(), nullptr);
  probes::OverrideSystemDir(sysDir_);
  SetVersion(Version::NT4);

  boxes.clear();
  modalForms.clear();
  onModal = nullptr;
  ui::SetMessageBoxPath([this](const std::string& text, const std::string& caption, UINT flags) {
    boxes.push_back({text, caption, flags});
    return boxAnswer;
  });
  fileAnswers.clear();
  fileDialogs.clear();
  printerAnswer = nullptr;
  ui::SetFileDialogPath([this](const ui::FileDialogOptions& options) -> std::optional<std::string> {
    fileDialogs.push_back(options);
    if (fileAnswers.empty()) return std::nullopt;
    const std::optional<std::string> answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
  });
  ui::SetPrintDialogPath([this](HWND) { return printerAnswer ? printerAnswer() : HDC{nullptr}; });
  ui::Form::ModalHook() = [this](ui::Form& form) {
    modalForms.push_back(form.ClassName());
    if (onModal) onModal(form);
    if (form.ModalResult() == 0) form.SetModalResult(IDOK);
  };
}

void ConsoleFixture::TearDown() {
  Pump();
  ui::Form::ModalHook() = nullptr;
  ui::SetMessageBoxPath(nullptr);
  ui::SetFileDialogPath(nullptr);
  ui::SetPrintDialogPath(nullptr);
  probes::OverrideSystemDir(std::nullopt);
  probes::OverrideVersion(std::nullopt);
  OverridePredef(HKEY_LOCAL_MACHINE, nullptr);
  OverridePredef(HKEY_CURRENT_USER, nullptr);
  RegCloseKey(hklm_);
  RegCloseKey(hkcu_);
  SHDeleteKeyA(HKEY_CURRENT_USER, scratch_.c_str());
  std::string from = sysDir_ + std::string(2, '\0');
  SHFILEOPSTRUCTA op{};
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  op.fFlags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
  SHFileOperationA(&op);
}

void ConsoleFixture::AddSystemFile(const std::string& name, const std::string& content) {
  std::ofstream(sysDir_ + "\\" + name, std::ios::binary) << content;
}

void ConsoleFixture::RemoveSystemFile(const std::string& name) {
  DeleteFileA((sysDir_ + "\\" + name).c_str());
}

void ConsoleFixture::SetWinsock2(bool present) {
  if (present)
    AddSystemFile("ws2_32.dll");
  else
    RemoveSystemFile("ws2_32.dll");
}

void ConsoleFixture::AddWsock32(const std::string& stub, bool engineMark) {
  const std::string target = sysDir_ + "\\WSOCK32.DLL";
  ASSERT_TRUE(CopyFileA((ExeDir() + "\\" + stub).c_str(), target.c_str(), FALSE)) << stub;
  if (engineMark)
    std::ofstream(target, std::ios::binary | std::ios::app) << "QMVFILTERAB"
                                                            << "12345";
}

void ConsoleFixture::RegisterProvider() {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Winsock2\\tcprov", 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(key);
  AddSystemFile("lspcs.dll");
}

void ConsoleFixture::SetVersion(Version v) {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
  info.dwMajorVersion = 4;
  info.dwMinorVersion = v == Version::Win98 ? 10 : 0;
  info.dwPlatformId = v == Version::NT4 ? VER_PLATFORM_WIN32_NT : VER_PLATFORM_WIN32_WINDOWS;
  lstrcpyA(info.szCSDVersion, v == Version::NT4 ? "Service Pack 6a" : v == Version::Win98 ? " A " : "");
  probes::OverrideVersion(info);
}

void ConsoleFixture::SetDword(HKEY root, const std::string& key, const std::string& name, DWORD value) {
  HKEY k = nullptr;
  ASSERT_EQ(RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(k, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(k);
}

void ConsoleFixture::SetText(HKEY root, const std::string& key, const std::string& name,
                             const std::string& value) {
  HKEY k = nullptr;
  ASSERT_EQ(RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(k, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>(value.size() + 1));
  RegCloseKey(k);
}

long long ConsoleFixture::Dword(HKEY root, const std::string& key, const std::string& name) {
  DWORD value = 0, size = sizeof value, type = 0;
  HKEY k = nullptr;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return -1;
  const LONG rc = RegQueryValueExA(k, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(k);
  return rc == ERROR_SUCCESS && type == REG_DWORD ? static_cast<long long>(value) : -1;
}

std::string ConsoleFixture::Text(HKEY root, const std::string& key, const std::string& name) {
  char value[1024] = {};
  DWORD size = sizeof value - 1, type = 0;
  HKEY k = nullptr;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return {};
  RegQueryValueExA(k, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(k);
  return type == REG_SZ ? std::string(value) : std::string();
}

bool ConsoleFixture::Exists(HKEY root, const std::string& key, const std::string& name) {
  HKEY k = nullptr;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
  const LONG rc = RegQueryValueExA(k, name.c_str(), nullptr, nullptr, nullptr, nullptr);
  RegCloseKey(k);
  return rc == ERROR_SUCCESS;
}

void ConsoleFixture::DenyWrites(HKEY root, const std::string& key) {
  SetEveryoneAccess(root, key, KEY_READ | READ_CONTROL | WRITE_DAC);
}

void ConsoleFixture::AllowWrites(HKEY root, const std::string& key) {
  SetEveryoneAccess(root, key, KEY_ALL_ACCESS);
}

void ConsoleFixture::WithRealRegistry(const std::function<void()>& work) {
  OverridePredef(HKEY_LOCAL_MACHINE, nullptr);
  OverridePredef(HKEY_CURRENT_USER, nullptr);
  work();
  OverridePredef(HKEY_LOCAL_MACHINE, hklm_);
  OverridePredef(HKEY_CURRENT_USER, hkcu_);
}

void ConsoleFixture::Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

}  // namespace console::testing
