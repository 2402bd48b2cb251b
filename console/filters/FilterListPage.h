#pragma once
// The filter list page of the options dialog: the check list filled from the filter definition
// file, and a tick stored back into it. The dialog calls these with its check list.
#include <cstddef>
#include <functional>
#include <string>

namespace filters {

class CheckList {
 public:
  virtual ~CheckList() = default;
  virtual void Clear() = 0;
  virtual void Add(const std::string& text, bool checked) = 0;
};

using ShowErrorFn = std::function<void(const std::string&)>;

// Row n of the list stands for line n of `filterDir` + "wfileu.drv".
void FillURLS(CheckList& list, const std::string& filterDir, const ShowErrorFn& showError);
// Stores the tick of `row` as the flag of its line; the whole file is enciphered anew.
void URLListClickCheck(std::size_t row, bool checked, const std::string& filterDir, const ShowErrorFn& showError);

}  // namespace filters
