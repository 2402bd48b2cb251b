#include "console/filters/FilterListPage.h"

#include <optional>

#include "console/SystemProbes.h"
#include "console/filters/FilterDefinition.h"
#include "console/filters/FilterFiles.h"

namespace filters {
namespace {

std::optional<std::string> LoadDefinition(const std::string& filterDir, const ShowErrorFn& showError) {
  const std::string path = filterDir + "wfileu.drv";
  if (!probes::FileIsPresent(path)) {
    showError("Cannot find filter definition file.");
    return std::nullopt;
  }
  auto content = ReadWholeFile(path);
  if (!content) showError("Cannot open filter definition file.");
  return content;
}

}  // namespace

void FillURLS(CheckList& list, const std::string& filterDir, const ShowErrorFn& showError) {
  list.Clear();
  const auto content = LoadDefinition(filterDir, showError);
  if (!content) return;
  for (const FilterRow& row : FilterRows(*content)) list.Add(row.text, row.ticked);
}

void URLListClickCheck(std::size_t row, bool checked, const std::string& filterDir, const ShowErrorFn& showError) {
  const auto content = LoadDefinition(filterDir, showError);
  if (!content) return;
  if (!ReplaceFileWith(filterDir + "wfileu.drv", RewriteFlag(*content, row, checked)))
    showError("Cannot save filter definition file.");
}

}  // namespace filters
