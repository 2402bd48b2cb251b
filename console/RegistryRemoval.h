#pragma once
// Removal of registry keys and values. Something already gone is not an error; a removal the
// system refuses is a settings::RegistryError, like a refused write.
#include <windows.h>

#include <string>

namespace settings {

// Deletes `key` under `root` with all its subkeys (NT's RegDeleteKey removes only empty keys).
void DeleteKeyTree(HKEY root, const std::string& key);
void DeleteRegValue(HKEY root, const std::string& key, const std::string& name);

}  // namespace settings
