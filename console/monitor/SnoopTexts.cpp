#include "console/monitor/SnoopTexts.h"

#include <cstdio>

namespace snoop {
namespace {

const char* const kDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// 0 is Sunday. Days counted from 1 March of year 0 keep the leap day at the end of a year.
int DayOfWeek(int year, int month, int day) {
  if (month < 3) --year;
  const int era = (year >= 0 ? year : year - 399) / 400;
  const int yearOfEra = year - era * 400;
  const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  const long long days = static_cast<long long>(era) * 146097 + dayOfEra - 719468;  // 0 = 1970-01-01
  return static_cast<int>(((days + 4) % 7 + 7) % 7);                                // that day was a Thursday
}

// "hh:mm am/pm": twelve-hour clock, midnight and noon both show 12.
std::string ClockText(const FileStamp& stamp) {
  const int hour12 = stamp.hour % 12 == 0 ? 12 : stamp.hour % 12;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d %s", hour12, stamp.minute, stamp.hour < 12 ? "am" : "pm");
  return text;
}

constexpr char kPleaseView[] =
    "You are encouraged to view these files to see if there is any objectionable material.";

}  // namespace

std::string DateText(const FileStamp& stamp) {
  const int month = stamp.month >= 1 && stamp.month <= 12 ? stamp.month : 1;
  char text[64];
  std::snprintf(text, sizeof text, "%s - %s %d, %04d ", kDayNames[DayOfWeek(stamp.year, month, stamp.day)],
                kMonthNames[month - 1], stamp.day, stamp.year);
  return text + ClockText(stamp);
}

std::string DateSortKey(const FileStamp& stamp) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d - ", stamp.year, stamp.month, stamp.day);
  return text + ClockText(stamp);
}

std::string SearchingText(const std::string& folder) { return "Searching: " + folder; }

std::string FoundText(std::size_t rows) { return "Found " + std::to_string(rows) + " suspect files."; }

std::string WordsFoundText(const std::vector<std::string>& words, const std::vector<std::size_t>& found) {
  std::string text;
  for (std::size_t w : found) text += words.at(w) + " ";
  return text;
}

std::vector<std::string> ResultsLines(std::size_t rows) {
  std::vector<std::string> lines;
  const std::string returned = "Your scan returned " + std::to_string(rows) + " suspect files.";
  if (rows == 0) {
    lines = {"Your scan returned no suspect files.", " ",
             "Actually this is not normal. Someone may be routinely deleting your temporary Internet "
             "files.",
             " "};
  } else if (rows <= 10) {
    lines = {returned,
             " ",
             "This is an average number of files to find on a scan. Anyone that uses the Internet with any "
             "frequency will usually encounter sites that contain some of the words this program scans for.",
             " ",
             kPleaseView,
             " "};
  } else if (rows <= 99) {
    // 99 files get the same advice as 98: the "high number" band starts at 100.
    lines = {returned,
             " ",
             "This is not an average number of files to find on a scan. You can be relatively certain that "
             "someone is intentionally accessing objectionable material on this computer. You may want to "
             "consider installing a filtering program.",
             " ",
             kPleaseView,
             " "};
  } else {
    lines = {
        returned, " ",
        "This is a high number of files to find on a scan. You can be absolutely certain that someone is "
        "intentionally accessing objectionable material on this computer. You may want to consider "
        "installing a filtering program.",
        " "};
  }
  lines.push_back(
      "It is important to remember that this program scans for a relatively small list of 50 words or less. "
      "It is intended to merely be an advisory guide to give you some idea as to what may have been recently "
      "accessed. Our Hearthguard product scans for thousands of words, phrases and web sites and stops them "
      "from being viewed. Additionally, the results of this scan can easily be manipulated by a "
      "knowledgeable "
      "user. It would not be wise to rely solely on this program to protect your family from objectionable "
      "material.");
  lines.push_back(" ");
  lines.push_back(
      "If you have any concerns at all about what your family has access to, you should consider installing "
      "a "
      "filtering product such as Hearthguard.");
  return lines;
}

}  // namespace snoop
