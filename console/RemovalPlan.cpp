#include "console/RemovalPlan.h"

#include <initializer_list>

namespace uninstall {
namespace {

const char* const kWinsock2FilterFiles[] = {"wfileu.drv", "gdwfil.dll", "srchin.dll", "srchout.dll",
                                            "adwfil.dll", "lgwfil.dll", "iawfil.dll", "ltwfil.dll"};
// The older engine has no search or good-site filter files.
const char* const kOlderFilterFiles[] = {"wfileu.drv", "adwfil.dll", "lgwfil.dll", "iawfil.dll",
                                         "ltwfil.dll"};

// Deletions of the named files in `dir`, in order.
template <typename Names>
void AddDeletions(std::vector<PendingRemoval>& r, const std::string& dir, const Names& names) {
  for (const char* name : names) r.push_back({dir + name, ""});
}

using Names = std::initializer_list<const char*>;

std::vector<PendingRemoval> Winsock2Removals(const Places& p) {
  std::vector<PendingRemoval> r;
  AddDeletions(r, p.windowsDir, Names{"\\hgpanel.exe"});
  AddDeletions(r, p.systemDir, Names{"\\mslspc.exe", "\\lspcs.dll"});
  AddDeletions(r, p.windowsDir, Names{"\\initsys.exe", "\\AKeeper.exe", "\\AKeeper.log"});
  AddDeletions(r, p.filterDir, kWinsock2FilterFiles);
  AddDeletions(r, p.windowsDir, Names{"\\Hlpc97.hlp", "\\hgnews.hlp"});
  return r;
}

std::vector<PendingRemoval> Windows95Removals(const Places& p, bool winsockSaved) {
  std::vector<PendingRemoval> r;
  AddDeletions(r, p.windowsDir, Names{"\\hg97.exe", "\\initsys.exe", "\\AKeeper.exe", "\\AKeeper.log"});
  AddDeletions(r, p.filterDir, kOlderFilterFiles);
  AddDeletions(r, p.windowsDir, Names{"\\Hlpc97.hlp", "\\hgnews.hlp"});
  if (winsockSaved) {
    r.push_back({p.systemDir + "\\stcp.dll", ""});
    r.push_back({p.systemDir + "\\WSOCK32.DLL", p.systemDir + "\\WSOCKC97.DLL"});
  }
  return r;
}

// On NT the older engine keeps its filter files in the system folder.
std::vector<PendingRemoval> WindowsNTRemovals(const Places& p, bool winsockSaved) {
  std::vector<PendingRemoval> r;
  if (winsockSaved) {
    r.push_back({p.systemDir + "\\WSOCK32.DLL", p.systemDir + "\\WSOCKC97.DLL"});
    r.push_back({p.systemDir + "\\stcp.dll", ""});
  }
  AddDeletions(r, p.systemDir + "\\", kOlderFilterFiles);
  AddDeletions(r, p.windowsDir, Names{"\\hg97.exe", "\\initsys.exe"});
  return r;
}

}  // namespace

SystemKind KindOf(bool hasWinsock2, const std::string& windowsVersionText) {
  if (hasWinsock2) return SystemKind::Winsock2;
  return windowsVersionText.rfind("95", 0) == 0 ? SystemKind::Windows95 : SystemKind::WindowsNT;
}

std::vector<PendingRemoval> PendingRemovals(SystemKind kind, const Places& places, bool winsockSaved) {
  switch (kind) {
    case SystemKind::Winsock2:
      return Winsock2Removals(places);
    case SystemKind::Windows95:
      return Windows95Removals(places, winsockSaved);
    case SystemKind::WindowsNT:
      return WindowsNTRemovals(places, winsockSaved);
  }
  return {};
}

std::string WininitLine(const PendingRemoval& removal) {
  return removal.source.empty() ? "NUL=" + removal.target : removal.target + "=" + removal.source;
}

std::string ShortcutFolder(SystemKind kind, const Places& places) {
  switch (kind) {
    case SystemKind::Winsock2:
      return places.windowsDir + "\\Start Menu\\Programs\\Hearthguard 99";
    case SystemKind::Windows95:
      return places.windowsDir + "\\Start Menu\\Programs\\Hearthguard 97";
    case SystemKind::WindowsNT:
      // Without the all-users folder the path would point at the root of the current drive.
      return places.commonPrograms.empty() ? "" : places.commonPrograms + "\\Hearthguard 99";
  }
  return {};
}

std::string ShortcutFile(SystemKind kind, const Places& places) {
  const std::string folder = ShortcutFolder(kind, places);
  if (folder.empty()) return {};
  return folder + (kind == SystemKind::Windows95 ? "\\Hearthguard 97.lnk" : "\\Hearthguard 99.lnk");
}

}  // namespace uninstall
