#pragma once
// The console's settings in the registry: typed reads and writes, the enciphered values, the
// window places and the two engine sets. Errors from the registry are RegistryError exceptions
// that end the handler in progress; the form layer shows them.
#include <windows.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace settings {

class RegistryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline const std::string kNet98Key = "System\\CurrentControlSet\\control\\SecurityProviders\\Net98";
inline const std::string kNetKey = "System\\CurrentControlSet\\control\\SecurityProviders\\Net";
inline const std::string kSecretKey =
    "System\\CurrentControlSet\\control\\SecurityProviders\\NetSet\\MSwcf\\";
inline const std::string kUserKey = "Software\\Fernleaf\\Hearthguard 97";
inline const std::string kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// Owns an open registry key.
class RegKey {
 public:
  RegKey() = default;
  explicit RegKey(HKEY key) : key_(key) {}
  ~RegKey();
  RegKey(RegKey&& other) noexcept : key_(other.key_) { other.key_ = nullptr; }
  RegKey& operator=(RegKey&&) = delete;
  RegKey(const RegKey&) = delete;
  HKEY get() const { return key_; }
  explicit operator bool() const { return key_ != nullptr; }

 private:
  HKEY key_ = nullptr;
};

// Reads: a missing key or value gives `def`; a value of another registry type is an error.
int ReadRegValue(HKEY root, const std::string& key, const std::string& name, int def);
bool ReadRegValue(HKEY root, const std::string& key, const std::string& name, bool def);
std::string ReadRegValue(HKEY root, const std::string& key, const std::string& name, const std::string& def);
std::string ReadRegValue(HKEY root, const std::string& key, const std::string& name, const char* def);

// Writes create the key when it is missing; a refused write is an error.
void WriteRegValue(HKEY root, const std::string& key, const std::string& name, int value);
void WriteRegValue(HKEY root, const std::string& key, const std::string& name, bool value);
void WriteRegValue(HKEY root, const std::string& key, const std::string& name, const std::string& value);
void WriteRegValue(HKEY root, const std::string& key, const std::string& name, const char* value);

// Enciphered values under MSwcf\<name>, each enciphered from CipherKey on its own.
std::string ReadSecret(const std::string& name);
void WriteSecret(const std::string& name, const std::string& text);

void SaveWindowPlace(int top, int left, int width, int height, const std::string& name);
std::string WindowPlaceKey(const std::string& name);

// The engine set in force, decided at each call: the Net98 key with Winsock 2, else the Net key.
std::string EngineKey();

// Date-times as day-number texts with the user's decimal separator, shown in the user's formats.
std::string NowAsStoredDateTime();
std::optional<double> ParseStoredDateTime(const std::string& text);
std::string DateTimeDisplayText(double dayNumber);
std::string NowDisplayText();

}  // namespace settings
