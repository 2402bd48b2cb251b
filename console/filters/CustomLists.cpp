#include "console/filters/CustomLists.h"

#include <stdexcept>

#include "console/SettingsStore.h"
#include "console/SystemProbes.h"
#include "console/filters/FilterFiles.h"
#include "console/filters/LineFile.h"

namespace filters {
namespace {

const HKEY HKLM = HKEY_LOCAL_MACHINE;

std::vector<std::string> LoadList(const std::string& path) {
  if (path.empty() || !probes::FileIsPresent(path)) return {};
  const auto content = ReadWholeFile(path);
  return content ? DecipherNonEmptyLines(SplitLines(*content)) : std::vector<std::string>{};
}

void SaveList(const std::vector<std::string>& lines, const std::string& path, const std::string& key,
              const std::string& value, const FilterPlaces& places) {
  if (lines.empty()) {
    settings::WriteRegValue(HKLM, key, value, "");
    return;
  }
  if (!ReplaceFileWith(path, JoinLines(EncipherLines(lines)))) throw std::runtime_error("Cannot save " + path);
  CopyFileTimes(places.WinCom(), path);
  settings::WriteRegValue(HKLM, key, value, path);
}

}  // namespace

CustomLists LoadCustomLists() {
  CustomLists lists;
  lists.block = LoadList(settings::ReadRegValue(HKLM, settings::EngineKey(), "PHR01", ""));
  lists.allow = LoadList(settings::ReadRegValue(HKLM, settings::kNet98Key, "GURL02", ""));
  return lists;
}

void SaveCustomLists(const CustomLists& lists, const FilterPlaces& places) {
  SaveList(lists.block, places.filterDir + "usrfil.dll", settings::EngineKey(), "PHR01", places);
  if (!probes::HasWinsock2()) return;
  SaveList(lists.allow, places.filterDir + "usrgfil.dll", settings::kNet98Key, "GURL02", places);
  settings::WriteRegValue(HKLM, settings::kNet98Key, "RL", 1);
}

}  // namespace filters
