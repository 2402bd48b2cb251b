#include "console/ShellOpen.h"

namespace console {

INT_PTR ShellOpen(HWND owner, const std::string& file, const std::string& parameters) {
  using ShellExecuteFn = HINSTANCE(WINAPI*)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);
  static HMODULE shell = LoadLibraryA("shell32.dll");
  if (!shell) return SE_ERR_DLLNOTFOUND;
  static const auto execute =
      reinterpret_cast<ShellExecuteFn>(reinterpret_cast<void*>(GetProcAddress(shell, "ShellExecuteA")));
  if (!execute) return SE_ERR_DLLNOTFOUND;
  const HINSTANCE result = execute(owner, "Open", file.c_str(),
                                   parameters.empty() ? nullptr : parameters.c_str(), nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result);
}

}  // namespace console
