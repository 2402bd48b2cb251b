#pragma once
// A page's title: the text between the first "<title>" and the first "</title>" (found with
// the snooper's text search), blanks around it removed.
#include <string>
#include <string_view>

namespace snoop {

// The list shows "No title" for an all-blank title too; the properties dialog shows it empty.
enum class TitleUse { List, Properties };

std::string PageTitle(std::string_view text, TitleUse use);

}  // namespace snoop
