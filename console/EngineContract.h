#pragma once
// What the console checks of the outside filtering engine, and how it asks it to reload.
#include <string>

namespace engine {

// The layered provider is registered ("tcprov" under HKLM Software\Winsock2) and its file is there.
bool LspInstalled();
// The older engine's WSOCK32.DLL carries its mark; always true on Windows NT.
bool OldEngineInstalled();
std::string LoaderPath();
std::string ProviderPath();
// The loader's parameters: reload (1) or shut down (0) the engine, with its log file.
std::string LoaderParameters(bool reload);
// Starts the loader through the shell without waiting; errors of the start are ignored.
void StartLoader(bool reload);

}  // namespace engine
