#include "console/monitor/PageTitle.h"

#include <gtest/gtest.h>

namespace snoop {
namespace {

TEST(PageTitle, ListAndPropertiesTitles) {
  const struct {
    const char* text;
    const char* list;
    const char* properties;
  } cases[] = {
      {"<html><title>Drugs</title></html>", "Drugs", "Drugs"},
      {"<HTML><TITLE>  Loud Page \r\n</TITLE>", "Loud Page", "Loud Page"},
      {"<html><body>no title tag</body></html>", "No title", "No title"},
      {"<title></title>", "No title", "No title"},
      {"<title> \t \r\n </title>", "No title", ""},
      {"<title>never closed", "No title", "No title"},
      {"</title>closed before <title>opened", "No title", "No title"},
      {"a stray </title> without an opening tag", "No title", "No title"},
      {"<title>first</title><title>second</title>", "first", "first"},
      {"<title>a</title", "No title", "No title"},
      {"<tItLe>Mixed</TiTlE>", "Mixed", "Mixed"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PageTitle(c.text, TitleUse::List), c.list) << c.text;
    EXPECT_EQ(PageTitle(c.text, TitleUse::Properties), c.properties) << c.text;
  }
}

}  // namespace
}  // namespace snoop
