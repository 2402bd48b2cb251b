#include "console/RegistryRemoval.h"

#include <vector>

#include "console/SettingsStore.h"

namespace settings {
namespace {

bool Gone(LONG rc) { return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND; }

std::vector<std::string> SubkeyNames(HKEY key) {
  std::vector<std::string> names;
  char name[256];
  for (DWORD i = 0;; ++i) {
    DWORD length = sizeof name;
    if (RegEnumKeyExA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(name, length);
  }
  return names;
}

}  // namespace

void DeleteKeyTree(HKEY root, const std::string& key) {
  HKEY raw = nullptr;
  const LONG rc = RegOpenKeyExA(root, key.c_str(), 0, KEY_READ | KEY_WRITE, &raw);
  if (rc == ERROR_FILE_NOT_FOUND) return;
  if (rc != ERROR_SUCCESS) throw RegistryError("Failed to delete key '" + key + "'");
  {
    const RegKey open(raw);
    // The names are taken first: deleting while enumerating would skip keys.
    for (const std::string& sub : SubkeyNames(open.get())) DeleteKeyTree(open.get(), sub);
  }
  if (!Gone(RegDeleteKeyA(root, key.c_str()))) throw RegistryError("Failed to delete key '" + key + "'");
}

void DeleteRegValue(HKEY root, const std::string& key, const std::string& name) {
  HKEY raw = nullptr;
  const LONG rc = RegOpenKeyExA(root, key.c_str(), 0, KEY_SET_VALUE, &raw);
  if (rc == ERROR_FILE_NOT_FOUND) return;
  if (rc != ERROR_SUCCESS) throw RegistryError("Failed to delete value '" + name + "'");
  const RegKey open(raw);
  if (!Gone(RegDeleteValueA(open.get(), name.c_str())))
    throw RegistryError("Failed to delete value '" + name + "'");
}

}  // namespace settings
