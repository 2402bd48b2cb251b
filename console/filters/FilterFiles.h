#pragma once
// Files of the filter data on disk: whole-file reads and writes, the replacement of a file by a
// complete new one, the time stamps of win.com and temporary names. Win32 edge.
#include <optional>
#include <string>

namespace filters {

std::optional<std::string> ReadWholeFile(const std::string& path);
bool WriteWholeFile(const std::string& path, const std::string& bytes);

// Writes `bytes` under a temporary name beside `destination`, then moves it over the
// destination in one step, so that the old file stays whole until the new one is complete.
bool ReplaceFileWith(const std::string& destination, const std::string& bytes);

// Gives `path` the creation, last-access and last-write times of `source`; failures are ignored.
void CopyFileTimes(const std::string& source, const std::string& path);
// The times of WindowsDir\win.com, which every file the downloads write carries.
void MatchWinComTimes(const std::string& path);

// Eight upper-case hexadecimal digits mixed from the clock, followed by `extension`.
std::string MakeTempName(const std::string& extension);

// The folder part of a path ("." when it has none).
std::string FolderOf(const std::string& path);

}  // namespace filters
