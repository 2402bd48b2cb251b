#pragma once
// Adds lines to the "[rename]" section of a WININIT.INI text, which Windows 95 and 98 carry out
// once at their next start. Other programs may have queued renames of their own there, and
// other sections may be present, so everything already in the file is kept.
#include <string>
#include <vector>

namespace wininit {

// Returns `existing` with `lines` appended, in their order, to its first "[rename]" section
// (a new section at the end when there is none). A line the section already holds (letter case
// aside, as Windows compares paths) is not added twice. Lines end with CR LF.
std::string AddRenameLines(const std::string& existing, const std::vector<std::string>& lines);

}  // namespace wininit
