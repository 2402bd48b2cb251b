#pragma once
// Texts the snooper shows: a file's date in the list and its sort key, the status line, the
// words found for the properties dialog and the graded advice after a scan of web pages.
#include <cstddef>
#include <string>
#include <vector>

namespace snoop {

// A file's last-write time in local time.
struct FileStamp {
  int year = 1980, month = 1, day = 1;
  int hour = 0, minute = 0;
};

// "ddd - mmm d, yyyy hh:mm am/pm", for example "Fri - Jan 2, 2026 01:15 pm".
std::string DateText(const FileStamp& stamp);
// "yyyy/mm/dd - hh:mm am/pm", the Date column's sort key.
std::string DateSortKey(const FileStamp& stamp);

std::string SearchingText(const std::string& folder);
std::string FoundText(std::size_t rows);
// The words at these indexes of the list, each followed by one blank.
std::string WordsFoundText(const std::vector<std::string>& words, const std::vector<std::size_t>& found);

// The lines of the results dialog for a scan of web pages that listed this many files.
std::vector<std::string> ResultsLines(std::size_t rows);

}  // namespace snoop
