#include "console/SettingsStore.h"

#include "console/DayNumber.h"
#include "console/SystemProbes.h"
#include "console/filters/TextCipher.h"

namespace settings {
namespace {

// Any root other than a predefined key falls back to HKCU.
HKEY CheckedRoot(HKEY root) {
  const auto value = reinterpret_cast<ULONG_PTR>(root);
  const auto first = reinterpret_cast<ULONG_PTR>(HKEY_CLASSES_ROOT);
  const auto last = reinterpret_cast<ULONG_PTR>(HKEY_DYN_DATA);
  return value >= first && value <= last ? root : HKEY_CURRENT_USER;
}

RegKey OpenForRead(HKEY root, const std::string& key) {
  HKEY h = nullptr;
  if (RegOpenKeyExA(CheckedRoot(root), key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return RegKey();
  return RegKey(h);
}

RegKey OpenForWrite(HKEY root, const std::string& key, const std::string& name) {
  HKEY h = nullptr;
  const LONG rc = RegCreateKeyExA(CheckedRoot(root), key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_READ | KEY_WRITE, nullptr, &h, nullptr);
  if (rc != ERROR_SUCCESS) throw RegistryError("Failed to set data for '" + name + "'");
  return RegKey(h);
}

// Fetches a value of the expected type; nullopt when the key or value is missing.
std::optional<std::string> QueryRaw(HKEY root, const std::string& key, const std::string& name,
                                    DWORD expected) {
  const RegKey k = OpenForRead(root, key);
  if (!k) return std::nullopt;
  DWORD type = 0, size = 0;
  if (RegQueryValueExA(k.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
    return std::nullopt;
  if (type != expected) throw RegistryError("Invalid data type for '" + name + "'");
  std::string data(size, '\0');
  if (size > 0 && RegQueryValueExA(k.get(), name.c_str(), nullptr, &type,
                                   reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS)
    throw RegistryError("Failed to get data for '" + name + "'");
  data.resize(size);
  return data;
}

// The user's short date and long time format.
std::string DisplayText(const SYSTEMTIME& st) {
  char date[128] = {}, time[128] = {};
  GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, date, sizeof date);
  GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &st, nullptr, time, sizeof time);
  return std::string(date) + " " + time;
}

void SetRaw(HKEY root, const std::string& key, const std::string& name, DWORD type, const void* data,
            DWORD size) {
  const RegKey k = OpenForWrite(root, key, name);
  if (RegSetValueExA(k.get(), name.c_str(), 0, type, static_cast<const BYTE*>(data), size) != ERROR_SUCCESS)
    throw RegistryError("Failed to set data for '" + name + "'");
}

}  // namespace

RegKey::~RegKey() {
  if (key_) RegCloseKey(key_);
}

int ReadRegValue(HKEY root, const std::string& key, const std::string& name, int def) {
  const auto raw = QueryRaw(root, key, name, REG_DWORD);
  if (!raw) return def;
  if (raw->size() != sizeof(DWORD)) throw RegistryError("Invalid data type for '" + name + "'");
  DWORD v = 0;
  memcpy(&v, raw->data(), sizeof v);
  return static_cast<int>(v);
}

bool ReadRegValue(HKEY root, const std::string& key, const std::string& name, bool def) {
  return ReadRegValue(root, key, name, def ? 1 : 0) != 0;
}

std::string ReadRegValue(HKEY root, const std::string& key, const std::string& name, const std::string& def) {
  const auto raw = QueryRaw(root, key, name, REG_SZ);
  if (!raw) return def;
  return raw->substr(0, raw->find('\0'));  // the stored terminator, when there is one
}

std::string ReadRegValue(HKEY root, const std::string& key, const std::string& name, const char* def) {
  return ReadRegValue(root, key, name, std::string(def));
}

void WriteRegValue(HKEY root, const std::string& key, const std::string& name, int value) {
  const DWORD v = static_cast<DWORD>(value);
  SetRaw(root, key, name, REG_DWORD, &v, sizeof v);
}

void WriteRegValue(HKEY root, const std::string& key, const std::string& name, bool value) {
  WriteRegValue(root, key, name, value ? 1 : 0);
}

void WriteRegValue(HKEY root, const std::string& key, const std::string& name, const std::string& value) {
  SetRaw(root, key, name, REG_SZ, value.c_str(), static_cast<DWORD>(value.size() + 1));
}

void WriteRegValue(HKEY root, const std::string& key, const std::string& name, const char* value) {
  WriteRegValue(root, key, name, std::string(value));
}

std::string ReadSecret(const std::string& name) {
  const std::string stored = ReadRegValue(HKEY_LOCAL_MACHINE, kSecretKey + name, "Value", "");
  if (stored.empty()) return {};
  cipher::SetDecryptSeed(cipher::CipherKey);
  return cipher::DecryptText(stored);
}

void WriteSecret(const std::string& name, const std::string& text) {
  cipher::SetEncryptSeed(cipher::CipherKey);
  const std::string stored = text.empty() ? std::string() : cipher::EncryptText(text);
  WriteRegValue(HKEY_LOCAL_MACHINE, kSecretKey + name, "Value", stored);
}

std::string WindowPlaceKey(const std::string& name) { return kSecretKey + name; }

void SaveWindowPlace(int top, int left, int width, int height, const std::string& name) {
  const std::string key = WindowPlaceKey(name);
  WriteRegValue(HKEY_LOCAL_MACHINE, key, "Top", top);
  WriteRegValue(HKEY_LOCAL_MACHINE, key, "Left", left);
  WriteRegValue(HKEY_LOCAL_MACHINE, key, "Width", width);
  WriteRegValue(HKEY_LOCAL_MACHINE, key, "Height", height);
}

std::string EngineKey() { return probes::HasWinsock2() ? kNet98Key : kNetKey; }

std::string NowAsStoredDateTime() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  const daynumber::CivilTime t{st.wYear,   st.wMonth,  st.wDay,         st.wHour,
                               st.wMinute, st.wSecond, st.wMilliseconds};
  return daynumber::Format(daynumber::FromCivil(t), probes::UserDecimalSeparator());
}

std::optional<double> ParseStoredDateTime(const std::string& text) {
  return daynumber::Parse(text, probes::UserDecimalSeparator());
}

std::string DateTimeDisplayText(double dayNumber) {
  const daynumber::CivilTime t = daynumber::ToCivil(dayNumber);
  if (t.year < 1601 || t.year > 9999) return {};  // outside what the system can show
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(t.year);
  st.wMonth = static_cast<WORD>(t.month);
  st.wDay = static_cast<WORD>(t.day);
  st.wHour = static_cast<WORD>(t.hour);
  st.wMinute = static_cast<WORD>(t.minute);
  st.wSecond = static_cast<WORD>(t.second);
  return DisplayText(st);
}

std::string NowDisplayText() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  return DisplayText(st);
}

}  // namespace settings
