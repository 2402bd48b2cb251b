#include "recorder/app/AppText.h"

#include <cstdarg>
#include <cstdio>

namespace app {

namespace {

struct Entry {
  int number;
  const char* text;
};

// Entry 1 is the vendor's web page, kept plain: nothing is gained by hiding an address that
// the about box shows.
const Entry kEntries[] = {
    {1, "http://www.tunepress.example/"},
    {2, "Tunepress 1.04\nMP3 to audio CD recorder\n\nCopyright (c) Tunepress Software. All rights reserved.\n\n"
        "For news, updates and help, follow the link below.\nSupport: support@tunepress.example"},
    {101, "CD Recorder: %s %s %s"},
    {102, "No CDR driver found."},
    {103, "&Insert"},
    {104, "&Delete"},
    {105, "&Exit"},
    {106, "&Record"},
    {111, "MP3 Name"},
    {112, "Time"},
    {113, "Full Path"},
    {114, "%d songs, total time: %02d:%02d"},
    {200, "Playing: %s.MP3"},
    {201, "&Stop"},
    {202, "Time: %02d:%02d"},
    {300, "Record"},
    {301, "Total tracks: %d  Total time: %02d:%02d"},
    {302, "&Test"},
    {303, "Select writing speed"},
    {304, "Initializing..."},
    {305, "Writing track %d, total %02d%% done."},
    {306, "Finalizing disk..."},
    {307, "Writing lead-in area..."},
};

}  // namespace

const char* GetAppText(int number) {
  for (const Entry& entry : kEntries) {
    if (entry.number == number) return entry.text;
  }
  return "";
}

std::string FormatText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list measure;
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  std::string text(length > 0 ? length : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), length + 1, format, args);
  va_end(args);
  return text;
}

}  // namespace app
