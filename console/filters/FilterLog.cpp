#include "console/filters/FilterLog.h"

#include <fstream>

#include "console/SettingsStore.h"
#include "console/SystemProbes.h"

namespace filters {

FilterLog::FilterLog(const std::string& windowsDir) : path_(windowsDir + "\\filtlog.txt") {}

void FilterLog::Append(const std::string& entry) const {
  std::ofstream(path_, std::ios::binary | std::ios::app) << entry << "\r\n";
}

void FilterLog::AppendTimed(const std::string& text) const { Append(settings::NowDisplayText() + text); }

void AppendFilterLog(const std::string& entry) { FilterLog(probes::WindowsDir()).Append(entry); }

std::string FilterLogPath() { return FilterLog(probes::WindowsDir()).Path(); }

}  // namespace filters
