#pragma once
// The custom block and allow lists as the engine reads them: enciphered line files whose paths
// are published in "PHR01" and "GURL02". Loading skips empty lines; saving keeps them.
#include <string>
#include <vector>

#include "console/filters/FilterPlaces.h"

namespace filters {

struct CustomLists {
  std::vector<std::string> block;  // "Bad Sites, Words and Phrases"
  std::vector<std::string> allow;  // "Always Allowable Sites"
};

// The lists named in the registry; a path that names no file gives an empty list.
CustomLists LoadCustomLists();

// Writes both files (the allow list only with Winsock 2), publishes their paths and sets "RL".
// An empty list publishes an empty path and leaves its old file alone. Throws std::runtime_error
// when a file cannot be written; the registry then still names the old file.
void SaveCustomLists(const CustomLists& lists, const FilterPlaces& places);

}  // namespace filters
