#include "console/WininitFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct MergeCase {
  const char* name;
  std::string existing;
  std::vector<std::string> lines;
  std::string expected;
};

const std::vector<std::string> kOurs = {"NUL=C:\\WINDOWS\\HG97.EXE",
                                        "C:\\SYS\\WSOCK32.DLL=C:\\SYS\\WSOCKC97.DLL"};
const std::string kOursText = "NUL=C:\\WINDOWS\\HG97.EXE\r\nC:\\SYS\\WSOCK32.DLL=C:\\SYS\\WSOCKC97.DLL\r\n";

class AddRenameLinesTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(AddRenameLinesTest, KeepsEverythingElseAndAddsOursInOrder) {
  const MergeCase& c = GetParam();
  EXPECT_EQ(wininit::AddRenameLines(c.existing, c.lines), c.expected);
  // Adding the same lines again changes nothing.
  EXPECT_EQ(wininit::AddRenameLines(c.expected, c.lines), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddRenameLinesTest,
    ::testing::Values(
        MergeCase{"NoFile", "", kOurs, "[rename]\r\n" + kOursText},
        MergeCase{"OtherSectionsOnly_LastLineUnterminated", "[boot]\nshell=x", kOurs,
                  "[boot]\r\nshell=x\r\n[rename]\r\n" + kOursText},
        MergeCase{
            "AfterOtherProgramsRenames_BeforeTheBlankAndNextSection",
            "[rename]\r\nNUL=C:\\A.TMP\r\nC:\\B.DLL=C:\\B.NEW\r\n\r\n[boot]\r\nk=v\r\n", kOurs,
            "[rename]\r\nNUL=C:\\A.TMP\r\nC:\\B.DLL=C:\\B.NEW\r\n" + kOursText + "\r\n[boot]\r\nk=v\r\n"},
        MergeCase{"HeaderInOtherCaseAndBlanks", "; comment\r\n  [RENAME]  \r\nNUL=C:\\A.TMP\r\n", kOurs,
                  "; comment\r\n  [RENAME]  \r\nNUL=C:\\A.TMP\r\n" + kOursText},
        MergeCase{"OnlyTheFirstRenameSectionTakesOurs", "[rename]\r\nNUL=C:\\A\r\n[rename]\r\nNUL=C:\\B\r\n",
                  kOurs, "[rename]\r\nNUL=C:\\A\r\n" + kOursText + "[rename]\r\nNUL=C:\\B\r\n"},
        MergeCase{"LineAlreadyQueuedInOtherCaseIsNotRepeated", "[rename]\r\nnul=c:\\windows\\hg97.exe\r\n",
                  kOurs,
                  "[rename]\r\nnul=c:\\windows\\hg97.exe\r\nC:\\SYS\\WSOCK32.DLL=C:\\SYS\\WSOCKC97.DLL\r\n"},
        MergeCase{"SameLineTwiceInOneCall",
                  "",
                  {"NUL=C:\\X", "NUL=C:\\X", "NUL=C:\\Y"},
                  "[rename]\r\nNUL=C:\\X\r\nNUL=C:\\Y\r\n"},
        MergeCase{"SameLineInAnotherSectionIsNoReason",
                  "[other]\r\nNUL=C:\\X\r\n",
                  {"NUL=C:\\X"},
                  "[other]\r\nNUL=C:\\X\r\n[rename]\r\nNUL=C:\\X\r\n"}),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.name); });

}  // namespace
