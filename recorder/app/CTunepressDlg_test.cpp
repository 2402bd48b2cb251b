// The main dialog in-process (headless): the play list, its totals and buttons, the pop-up
// menu's placement, exports and the hand-over to recording.
#include "recorder/app/CTunepressDlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "recorder/app/CRecordDlg.h"
#include "recorder/app/resource.h"
#include "recorder/audio/testing/AudioTestFiles.h"
#include "recorder/device/testing/FakeScsiDevice.h"
#include "recorder/device/testing/TraceCapture.h"
#include "recorder/ui/FileDialog.h"
#include "recorder/writer/MmcRecorder.h"

namespace app {
namespace {

using audio::test::ScratchDir;
using device::test::FakeScsiDevice;
using device::test::SentCommand;
using device::test::TraceCapture;

struct Row {
  std::string name, time, path;
  LPARAM seconds;
  bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& row) {
  return out << row.name << " " << row.time << " " << row.path << " " << row.seconds;
}

// Answers the file dialogs with fixed choices and remembers what they were asked.
class FileDialogAnswers {
 public:
  FileDialogAnswers() {
    dlg::SetFileDialogHandler([this](const dlg::FileDialogRequest& request) {
      requests.push_back(request);
      return next;
    });
  }
  ~FileDialogAnswers() { dlg::SetFileDialogHandler(nullptr); }
  std::vector<std::string> next;
  std::vector<dlg::FileDialogRequest> requests;
};

class MainDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dialog.Create(nullptr));
    // The list finds rows under a point only while it is on screen.
    ShowWindow(dialog.Handle(), SW_SHOWNOACTIVATE);
  }

  // A file the program measures at `seconds` (128 kbit/s, no tag).
  std::string Mp3(const std::string& name, int seconds) {
    return dir.MakeSized(name + ".mp3", static_cast<std::uint64_t>(seconds) * 16000, false);
  }
  std::vector<Row> Rows() {
    std::vector<Row> rows;
    CPlayListCtrl& list = dialog.PlayList();
    for (int i = 0; i < list.ItemCount(); ++i) {
      rows.push_back({list.ItemText(i, 0), list.ItemText(i, 1), list.ItemText(i, 2), list.ItemData(i)});
    }
    return rows;
  }
  Row RowOf(const std::string& name, int seconds) {
    char time[16];
    wsprintfA(time, "%02d:%02d", seconds / 60, seconds % 60);
    return {name, time, dir.Path(name + ".mp3"), seconds};
  }
  std::string Totals() { return dlg_text(IDC_TOTALS); }
  std::string dlg_text(int id) {
    char text[256] = "";
    GetDlgItemTextA(dialog.Handle(), id, text, sizeof text);
    return text;
  }
  bool Enabled(int id) { return IsWindowEnabled(dialog.Item(id)); }
  void AddFour() { dialog.AddFiles({Mp3("a", 61), Mp3("b", 62), Mp3("c", 63), Mp3("d", 64)}); }

  ScratchDir dir;
  audio::TrackList trackList;
  CTunepressDlg dialog{trackList, nullptr, nullptr, "C:\\tunepress"};
};

TEST_F(MainDialogTest, StartsEmptyWithoutRecorder) {
  char caption[64];
  GetWindowTextA(dialog.Handle(), caption, sizeof caption);
  EXPECT_STREQ(caption, "Tunepress 1.04");
  EXPECT_EQ(Totals(), "0 songs, total time: 00:00");
  EXPECT_EQ(dlg_text(IDC_RECORDER_LINE), "No CDR driver found.");
  EXPECT_EQ(dlg_text(IDC_INSERT), "&Insert");
  EXPECT_EQ(dlg_text(IDOK), "&Exit");
  EXPECT_FALSE(Enabled(IDC_DELETE));
  EXPECT_FALSE(Enabled(IDC_RECORD));
  EXPECT_EQ(dialog.PlayList().ColumnCount(), 3);
  EXPECT_EQ(dialog.PlayList().ItemText(0, 0), "");
  // Without a recorder rows never enable Record.
  AddFour();
  EXPECT_TRUE(Enabled(IDC_DELETE));
  EXPECT_FALSE(Enabled(IDC_RECORD));
}

TEST_F(MainDialogTest, AddsAtTheEndThenBeforeTheFocusedRowInTheChosenOrder) {
  AddFour();
  ASSERT_EQ(Rows(), (std::vector<Row>{RowOf("a", 61), RowOf("b", 62), RowOf("c", 63), RowOf("d", 64)}));
  dialog.PlayList().SelectAndFocus(2);
  dialog.AddFiles({Mp3("x", 3599), Mp3("y", 5)});
  EXPECT_EQ(Rows(), (std::vector<Row>{RowOf("a", 61), RowOf("b", 62), RowOf("x", 3599), RowOf("y", 5), RowOf("c", 63),
                                      RowOf("d", 64)}));
  EXPECT_EQ(dialog.TotalTime(), 61 + 62 + 63 + 64 + 3599 + 5);
  EXPECT_EQ(Totals(), "6 songs, total time: 64:14");
}

TEST_F(MainDialogTest, InsertTakesTheChoiceOfTheOpenDialog) {
  FileDialogAnswers answers;
  answers.next = {Mp3("one", 10), dir.Path("missing.mp3"), dir.Write("text.mp3", {'n', 'o'}), Mp3("two", 20)};
  dialog.InsertFiles();
  ASSERT_EQ(answers.requests.size(), 1u);
  EXPECT_EQ(answers.requests[0].kind, dlg::FileDialogRequest::Kind::OpenFiles);
  EXPECT_EQ(answers.requests[0].defaultExtension, "mp3");
  EXPECT_EQ(answers.requests[0].initialName, "");
  EXPECT_EQ(answers.requests[0].filter, "MP3 Files {*.mp3}|*.mp3||");
  // Files the program refuses are passed over without a word; the later ones still come.
  EXPECT_EQ(Rows(), (std::vector<Row>{RowOf("one", 10), RowOf("two", 20)}));
  answers.next = {};
  dialog.InsertFiles();
  EXPECT_EQ(Rows().size(), 2u);
}

struct LimitCase {
  int total;
  int added;
  std::vector<std::string> rows;
  const char* totals;
};

class MainDialogLimits : public MainDialogTest, public testing::WithParamInterface<LimitCase> {};

TEST_P(MainDialogLimits, TheTotalStaysWithinEightyTwoMinutes) {
  const LimitCase& c = GetParam();
  // A file that does not fit is passed over; a later one that fits is still taken.
  dialog.AddFiles({Mp3("base", c.total), Mp3("added", c.added), Mp3("one", 1)});
  std::vector<std::string> names;
  for (const Row& row : Rows()) names.push_back(row.name);
  EXPECT_EQ(names, c.rows);
  EXPECT_EQ(Totals(), c.totals);
}

INSTANTIATE_TEST_SUITE_P(Limits, MainDialogLimits,
                         testing::Values(LimitCase{4821, 100, {"base", "one"}, "2 songs, total time: 80:22"},
                                         LimitCase{4820, 100, {"base", "added"}, "2 songs, total time: 82:00"}));

TEST_F(MainDialogTest, DeletesEverySelectedRowAndItsTime) {
  AddFour();
  CPlayListCtrl& list = dialog.PlayList();
  list.SetSelected(0, true);
  list.SetSelected(2, true);
  list.SelectAndFocus(3);
  dialog.DeleteSelected();
  EXPECT_EQ(Rows(), (std::vector<Row>{RowOf("b", 62)}));
  EXPECT_EQ(Totals(), "1 songs, total time: 01:02");
  EXPECT_TRUE(Enabled(IDC_DELETE));
  // The Delete key in the list does the same; the last row leaves both buttons off.
  list.SelectAndFocus(0);
  SendMessageA(list.Handle(), WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(Totals(), "0 songs, total time: 00:00");
  EXPECT_FALSE(Enabled(IDC_DELETE));
  EXPECT_FALSE(Enabled(IDC_RECORD));
}

TEST_F(MainDialogTest, DeleteReselectsTheFocusedRow) {
  AddFour();
  CPlayListCtrl& list = dialog.PlayList();
  list.SelectAndFocus(1);
  list.SetSelected(1, false);
  list.SetSelected(3, true);
  dialog.DeleteSelected();
  EXPECT_EQ(list.FocusedItem(), 1);
  EXPECT_TRUE(list.IsSelected(1));
}

struct MoveCase {
  const char* name;
  int focused;
  bool up;
  std::vector<const char*> order;
  int endsAt;
};

class MainDialogMoves : public MainDialogTest, public testing::WithParamInterface<MoveCase> {};

TEST_P(MainDialogMoves, KeepsTheRowWholeAndSelected) {
  const MoveCase& c = GetParam();
  AddFour();
  CPlayListCtrl& list = dialog.PlayList();
  list.SelectAndFocus(c.focused);
  SendMessageA(dialog.Handle(), WM_COMMAND, c.up ? ID_MOVE_UP : ID_MOVE_DOWN, 0);
  const std::map<std::string, int> seconds{{"a", 61}, {"b", 62}, {"c", 63}, {"d", 64}};
  std::vector<Row> expected;
  for (const char* name : c.order) expected.push_back(RowOf(name, seconds.at(name)));
  EXPECT_EQ(Rows(), expected);
  EXPECT_EQ(list.FocusedItem(), c.endsAt);
  EXPECT_TRUE(list.IsSelected(c.endsAt));
  EXPECT_EQ(dialog.TotalTime(), 250);
}

INSTANTIATE_TEST_SUITE_P(Moves, MainDialogMoves,
                         testing::Values(MoveCase{"UpFromTheMiddle", 2, true, {"a", "c", "b", "d"}, 1},
                                         MoveCase{"DownFromTheMiddle", 1, false, {"a", "c", "b", "d"}, 2},
                                         MoveCase{"UpOnTheFirstRow", 0, true, {"a", "b", "c", "d"}, 0},
                                         MoveCase{"DownOnTheLastRow", 3, false, {"a", "b", "c", "d"}, 3},
                                         MoveCase{"DownToTheEnd", 2, false, {"a", "b", "d", "c"}, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainDialogTest, MovesNothingWithoutAFocusedRow) {
  AddFour();
  dialog.MoveUp();
  dialog.MoveDown();
  EXPECT_EQ(Rows(), (std::vector<Row>{RowOf("a", 61), RowOf("b", 62), RowOf("c", 63), RowOf("d", 64)}));
}

TEST_F(MainDialogTest, AClickAnywhereOnARowSelectsIt) {
  AddFour();
  CPlayListCtrl& list = dialog.PlayList();
  RECT row;
  ListView_GetItemRect(list.Handle(), 2, &row, LVIR_BOUNDS);
  // Far right, in the path column, with either button. The release is queued first: the list
  // follows the mouse until it comes.
  const LPARAM point = MAKELPARAM(600, (row.top + row.bottom) / 2);
  for (UINT press : {WM_LBUTTONDOWN, WM_RBUTTONDOWN}) {
    list.SelectAndFocus(0);
    list.SetSelected(0, false);
    PostMessageA(list.Handle(), press + 1, 0, point);
    SendMessageA(list.Handle(), press, press == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON, point);
    EXPECT_EQ(list.FocusedItem(), 2) << press;
    EXPECT_TRUE(list.IsSelected(2)) << press;
  }
}

// A point on row `row` of the list, in screen coordinates, at `x` in the list.
POINT ScreenPointOnRow(CPlayListCtrl& list, int row, int x) {
  RECT bounds;
  ListView_GetItemRect(list.Handle(), row, &bounds, LVIR_BOUNDS);
  POINT point{x, (bounds.top + bounds.bottom) / 2};
  ClientToScreen(list.Handle(), &point);
  return point;
}

TEST_F(MainDialogTest, PopupMenuOpensOnlyOverARow) {
  AddFour();
  CPlayListCtrl& list = dialog.PlayList();
  const POINT onRow = ScreenPointOnRow(list, 1, 300);
  const std::optional<POINT> place = dialog.PopupMenuPlace(onRow);
  ASSERT_TRUE(place);
  EXPECT_EQ(place->x, onRow.x);
  EXPECT_EQ(place->y, onRow.y);
  const POINT belowRows = ScreenPointOnRow(list, 3, 300);
  EXPECT_FALSE(dialog.PopupMenuPlace(POINT{belowRows.x, belowRows.y + 40}));
  // From the keyboard the point is (-1, -1), which normally lies outside the list.
  EXPECT_FALSE(dialog.PopupMenuPlace(POINT{-1, -1}));
}

TEST_F(MainDialogTest, PopupMenuFromTheKeyboardOpensAtTheClientOriginWhenMinusOneIsOnARow) {
  AddFour();
  // Move the dialog so that the screen point (-1, -1) falls on row 1.
  const POINT onRow = ScreenPointOnRow(dialog.PlayList(), 1, 20);
  RECT window;
  GetWindowRect(dialog.Handle(), &window);
  SetWindowPos(dialog.Handle(), nullptr, window.left - onRow.x - 1, window.top - onRow.y - 1, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER);
  POINT origin{0, 0};
  ClientToScreen(dialog.Handle(), &origin);
  const std::optional<POINT> place = dialog.PopupMenuPlace(POINT{-1, -1});
  ASSERT_TRUE(place);
  EXPECT_EQ(place->x, origin.x + 5);
  EXPECT_EQ(place->y, origin.y + 5);
}

TEST_F(MainDialogTest, ThePopupMenuHoldsTheCommandsInOrder) {
  HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_PLAYLIST_MENU));
  HMENU popup = GetSubMenu(menu, 0);
  const std::vector<UINT> ids{ID_PLAY, ID_EXPORT_WAV, ID_EXPORT_RAW, 0, ID_MOVE_UP, ID_MOVE_DOWN,
                              0, IDC_INSERT, IDC_DELETE, 0, ID_TIP_OF_THE_DAY};
  ASSERT_EQ(GetMenuItemCount(popup), static_cast<int>(ids.size()));
  for (int i = 0; i < static_cast<int>(ids.size()); ++i) EXPECT_EQ(GetMenuItemID(popup, i), ids[i]) << i;
  DestroyMenu(menu);
}

TEST_F(MainDialogTest, TheSystemMenuOffersTheAboutBox) {
  HMENU system = GetSystemMenu(dialog.Handle(), FALSE);
  const int last = GetMenuItemCount(system) - 1;
  char text[64] = "";
  GetMenuStringA(system, last, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "&About Tunepress 1.0 ...");
  EXPECT_EQ(GetMenuItemID(system, last), static_cast<UINT>(IDM_ABOUTBOX));
}

TEST_F(MainDialogTest, HelpFileIsInTheProgramDirectory) {
  EXPECT_EQ(dialog.HelpFile(), "C:\\tunepress/tunepress.hlp");
}

class MainDialogExports : public MainDialogTest {
 protected:
  void SetUp() override {
    MainDialogTest::SetUp();
    dialog.AddFiles({Mp3("Song", 100)});
    dialog.PlayList().SelectAndFocus(0);
  }
  TraceCapture trace;
  FileDialogAnswers answers;
};

TEST_F(MainDialogExports, WavExportAsksForTheRowsNameAndWritesTheTrack) {
  answers.next = {dir.Path("Song.WAV")};
  SendMessageA(dialog.Handle(), WM_COMMAND, ID_EXPORT_WAV, 0);
  ASSERT_EQ(answers.requests.size(), 1u);
  const dlg::FileDialogRequest& asked = answers.requests[0];
  EXPECT_EQ(asked.kind, dlg::FileDialogRequest::Kind::SaveFile);
  EXPECT_EQ(asked.defaultExtension, "WAV");
  EXPECT_EQ(asked.initialName, "Song.WAV");
  EXPECT_EQ(asked.filter, "Wave audio files  {*.wav}|*.wav|All files {*.*}|*.*||");
  EXPECT_EQ(std::filesystem::file_size(dir.Path("Song.WAV")), 17640044u);
  EXPECT_TRUE(trace.texts.empty());
}

TEST_F(MainDialogExports, RawExportOffersTrack01WhateverTheRow) {
  answers.next = {dir.Path("Track01.bin")};
  SendMessageA(dialog.Handle(), WM_COMMAND, ID_EXPORT_RAW, 0);
  ASSERT_EQ(answers.requests.size(), 1u);
  EXPECT_EQ(answers.requests[0].defaultExtension, "bin");
  EXPECT_EQ(answers.requests[0].initialName, "Track01.bin");
  EXPECT_EQ(answers.requests[0].filter, "Raw CD audio track data {*.bin}|*.bin|All files {*.*}|*.*||");
  EXPECT_EQ(std::filesystem::file_size(dir.Path("Track01.bin")), 17640000u);
}

TEST_F(MainDialogExports, AFileDeletedSinceItWasAddedGivesAnEmptyTrack) {
  std::filesystem::remove(dir.Path("Song.mp3"));
  answers.next = {dir.Path("gone.wav")};
  dialog.ExportFocused(audio::ExportFormat::Wav);
  answers.next = {dir.Path("gone.bin")};
  dialog.ExportFocused(audio::ExportFormat::Raw);
  EXPECT_EQ(std::filesystem::file_size(dir.Path("gone.wav")), 44u);
  EXPECT_EQ(std::filesystem::file_size(dir.Path("gone.bin")), 0u);
}

TEST_F(MainDialogExports, AnOutputThatCannotBeCreatedIsReported) {
  answers.next = {dir.Path("no-folder\\out.wav")};
  dialog.ExportFocused(audio::ExportFormat::Wav);
  EXPECT_EQ(trace.texts, (std::vector<std::string>{"file create error!"}));
}

TEST_F(MainDialogExports, CancelOrNoFocusedRowWritesNothing) {
  dialog.ExportFocused(audio::ExportFormat::Raw);
  EXPECT_EQ(answers.requests.size(), 1u);
  dialog.PlayList().SetSelected(0, false);
  ListView_SetItemState(dialog.PlayList().Handle(), 0, 0, LVIS_FOCUSED);
  dialog.ExportFocused(audio::ExportFormat::Raw);
  EXPECT_EQ(answers.requests.size(), 1u);
  EXPECT_TRUE(trace.texts.empty());
}

// With a recorder: Record fills the track list from the rows and opens the record dialog.
class MainDialogRecording : public testing::Test {
 protected:
  void SetUp() override {
    device.drives = {{"TESTBED", "CDR-EMU", "1.00"}};
    device.SelectDrive(0);
    ASSERT_TRUE(dialog.Create(nullptr));
  }
  void TearDown() override { dlg::Dialog::ModalHook() = nullptr; }
  // Runs Record and returns the totals line the record dialog showed (empty: it did not open).
  std::string RecordAndReadTotals() {
    std::string totals;
    dlg::Dialog::ModalHook() = [&](dlg::Dialog& record) {
      char text[128] = "";
      GetDlgItemTextA(record.Handle(), IDC_TOTALS, text, sizeof text);
      totals = text;
      record.EndDialog(IDOK);
    };
    SendMessageA(dialog.Handle(), WM_COMMAND, IDC_RECORD, 0);
    return totals;
  }

  ScratchDir dir;
  audio::TrackList trackList;
  FakeScsiDevice device;
  writer::MmcRecorder recorder{&device, &trackList};
  CTunepressDlg dialog{trackList, &recorder, &device, "C:\\tunepress"};
  TraceCapture trace;
};

TEST_F(MainDialogRecording, TheRecorderLineNamesTheDriveAndRowsEnableRecord) {
  char line[128];
  GetDlgItemTextA(dialog.Handle(), IDC_RECORDER_LINE, line, sizeof line);
  EXPECT_STREQ(line, "CD Recorder: TESTBED CDR-EMU 1.00");
  EXPECT_FALSE(IsWindowEnabled(dialog.Item(IDC_RECORD)));
  dialog.AddFiles({dir.MakeSized("a.mp3", 16000 * 30, false)});
  EXPECT_TRUE(IsWindowEnabled(dialog.Item(IDC_RECORD)));
}

TEST_F(MainDialogRecording, RecordHandsTheRowsToTheTrackListInOrder) {
  dialog.AddFiles({dir.MakeSized("a.mp3", 16000 * 30, false), dir.MakeSized("b.mp3", 16000 * 45, false)});
  EXPECT_EQ(RecordAndReadTotals(), "Total tracks: 2  Total time: 01:15");
  ASSERT_EQ(trackList.count, 2);
  EXPECT_EQ(std::string(trackList.trackPath[0]), dir.Path("a.mp3"));
  EXPECT_EQ(trackList.trackSeconds[1], 45);
  EXPECT_TRUE(trace.texts.empty());
  // The play list is not changed by recording; a second Record starts afresh.
  EXPECT_EQ(dialog.PlayList().ItemCount(), 2);
  EXPECT_EQ(RecordAndReadTotals(), "Total tracks: 2  Total time: 01:15");
}

// The play list admits 82:00, the disc 81:59: the file that does not fit is named before
// anything is written.
TEST_F(MainDialogRecording, FilesLeftOutOfTheRecordingAreNamedFirst) {
  dialog.AddFiles({dir.MakeSized("long.mp3", 16000 * 4820, false), dir.MakeSized("last.mp3", 16000 * 100, false)});
  ASSERT_EQ(dialog.TotalTime(), 4920);
  EXPECT_EQ(RecordAndReadTotals(), "Total tracks: 1  Total time: 80:20");
  EXPECT_EQ(trace.texts, (std::vector<std::string>{"These files will be left out of the recording:\nlast"}));
}

TEST_F(MainDialogRecording, NothingToRecordOpensNoRecordDialog) {
  dialog.AddFiles({dir.MakeSized("gone.mp3", 16000 * 30, false)});
  std::filesystem::remove(dir.Path("gone.mp3"));
  EXPECT_EQ(RecordAndReadTotals(), "");
  EXPECT_EQ(trace.texts, (std::vector<std::string>{"These files will be left out of the recording:\ngone"}));
}

}  // namespace
}  // namespace app
