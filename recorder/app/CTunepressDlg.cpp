#include "recorder/app/CTunepressDlg.h"

#include <commctrl.h>

#include <utility>

#include "recorder/app/AppText.h"
#include "recorder/app/CAboutDlg.h"
#include "recorder/app/CPlayDlg.h"
#include "recorder/app/CRecordDlg.h"
#include "recorder/app/CSplashWnd.h"
#include "recorder/app/CTipDlg.h"
#include "recorder/app/resource.h"
#include "recorder/audio/Mp3Source.h"
#include "recorder/audio/TrackList.h"
#include "recorder/device/ScsiDevice.h"
#include "recorder/device/ShowTrace.h"
#include "recorder/device/TraceBox.h"
#include "recorder/ui/FileDialog.h"
#include "recorder/ui/PopupMenu.h"
#include "recorder/ui/WaitCursor.h"
#include "recorder/writer/CdRecorder.h"

namespace app {

namespace {

constexpr int kNameColumnWidth = 250;
constexpr int kTimeColumnWidth = 80;
constexpr int kNameLimit = 255;

// The file name without folder and extension.
std::string RowName(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/:");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

std::string TimeText(int seconds) { return FormatText("%02d:%02d", seconds / 60, seconds % 60); }

// The length of a file the program accepts; none for a file it refuses.
std::optional<int> MeasureFile(const std::string& path) {
  audio::Mp3Source source;
  if (!source.Open(path.c_str())) return std::nullopt;
  const int seconds = source.GetLength();
  source.Close();
  return seconds;
}

dlg::FileDialogRequest ExportRequest(audio::ExportFormat format, const std::string& rowName) {
  if (format == audio::ExportFormat::Wav) {
    return {dlg::FileDialogRequest::Kind::SaveFile, "WAV", FormatText("%s.WAV", rowName.c_str()),
            "Wave audio files  {*.wav}|*.wav|All files {*.*}|*.*||"};
  }
  return {dlg::FileDialogRequest::Kind::SaveFile, "bin", "Track01.bin",
          "Raw CD audio track data {*.bin}|*.bin|All files {*.*}|*.*||"};
}

}  // namespace

CTunepressDlg::CTunepressDlg(audio::TrackList& trackList, writer::CdRecorder* recorder, const device::ScsiDevice* drive,
                             std::string programDirectory)
    : dlg::Dialog(IDD_TUNEPRESS_DIALOG),
      trackList_(trackList),
      recorder_(recorder),
      drive_(drive),
      programDirectory_(std::move(programDirectory)),
      icon_(static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME), IMAGE_ICON,
                                          GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0))),
      smallIcon_(static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME),
                                               IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), 0))) {}

CTunepressDlg::~CTunepressDlg() {
  if (icon_) DestroyIcon(icon_);
  if (smallIcon_) DestroyIcon(smallIcon_);
}

BOOL CTunepressDlg::OnInitDialog() {
  char about[256] = "";
  LoadStringA(GetModuleHandleA(nullptr), IDS_ABOUTBOX, about, sizeof about);
  if (HMENU system = GetSystemMenu(Handle(), FALSE); system && about[0]) {
    AppendMenuA(system, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(system, MF_STRING, IDM_ABOUTBOX, about);
  }
  SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  SendMessageA(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
  // Messages of the recorder and the exports belong to this window.
  device::SetTraceOwner(Handle());

  SetDlgItemTextA(Handle(), IDC_INSERT, GetAppText(103));
  SetDlgItemTextA(Handle(), IDC_DELETE, GetAppText(104));
  SetDlgItemTextA(Handle(), IDC_RECORD, GetAppText(106));
  SetDlgItemTextA(Handle(), IDOK, GetAppText(105));
  SetWindowTextA(Handle(), "Tunepress 1.04");

  totals_.Attach(Item(IDC_TOTALS));
  recorderLine_.Attach(Item(IDC_RECORDER_LINE));
  deleteButton_.Attach(Item(IDC_DELETE));
  recordButton_.Attach(Item(IDC_RECORD));
  playList_.Subclass(Item(IDC_PLAYLIST));

  recorderLine_.SetText(recorder_ ? FormatAppText(101, drive_->GetVendor(), drive_->GetProduct(), drive_->GetRevision())
                                  : GetAppText(102));
  InitColumns();
  UpdateTotals();
  // Once the dialog is on screen, or the splash would open behind it.
  if (splash_) PostMessageA(Handle(), kShowSplash, 0, 0);
  return TRUE;
}

void CTunepressDlg::InitColumns() {
  playList_.InsertColumn(0, GetAppText(111), kNameColumnWidth, LVCFMT_LEFT);
  playList_.InsertColumn(1, GetAppText(112), kTimeColumnWidth, LVCFMT_CENTER);
  RECT list;
  GetWindowRect(playList_.Handle(), &list);
  playList_.InsertColumn(2, GetAppText(113), list.right - list.left - (kNameColumnWidth + kTimeColumnWidth),
                         LVCFMT_LEFT);
}

void CTunepressDlg::UpdateTotals() {
  totals_.SetText(FormatAppText(114, playList_.ItemCount(), totalTime_ / 60, totalTime_ % 60));
}

bool CTunepressDlg::OnCommand(int id, int code, HWND control) {
  switch (id) {
    case IDC_INSERT:
      InsertFiles();
      return true;
    case IDC_DELETE:
      DeleteSelected();
      return true;
    case ID_MOVE_UP:
      MoveUp();
      return true;
    case ID_MOVE_DOWN:
      MoveDown();
      return true;
    case ID_PLAY:
      PlayFocused();
      return true;
    case ID_EXPORT_WAV:
      ExportFocused(audio::ExportFormat::Wav);
      return true;
    case ID_EXPORT_RAW:
      ExportFocused(audio::ExportFormat::Raw);
      return true;
    case IDC_RECORD:
      Record();
      return true;
    case IDC_HELP_BUTTON:
      OpenHelp();
      return true;
    case ID_TIP_OF_THE_DAY: {
      CTipDlg tip(programDirectory_);
      tip.DoModal(Handle());
      return true;
    }
  }
  return dlg::Dialog::OnCommand(id, code, control);
}

bool CTunepressDlg::OnNotify(const NMHDR& header, LRESULT& result) {
  if (header.idFrom != IDC_PLAYLIST) return false;
  switch (header.code) {
    case LVN_INSERTITEM:
      RowInserted();
      return true;
    case LVN_DELETEITEM:
      RowDeleted();
      return true;
    case NM_DBLCLK:
      PlayFocused();
      return true;
    case LVN_KEYDOWN: {
      const WORD key = reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey;
      if (key == VK_INSERT) InsertFiles();
      if (key == VK_DELETE) DeleteSelected();
      return true;
    }
  }
  result = 0;
  return false;
}

void CTunepressDlg::RowInserted() {
  deleteButton_.Enable(true);
  if (recorder_) recordButton_.Enable(true);
}

// Sent before the row goes, so a count of one means the list is about to be empty.
void CTunepressDlg::RowDeleted() {
  if (playList_.ItemCount() != 1) return;
  deleteButton_.Enable(false);
  recordButton_.Enable(false);
}

bool CTunepressDlg::OnSysCommand(WPARAM command, LPARAM) {
  if ((command & 0xFFF0) != IDM_ABOUTBOX) return false;
  CAboutDlg about;
  about.DoModal(Handle());
  return true;
}

void CTunepressDlg::InsertFiles() {
  const std::vector<std::string> paths =
      dlg::AskOpenFiles(Handle(), {dlg::FileDialogRequest::Kind::OpenFiles, "mp3", "", "MP3 Files {*.mp3}|*.mp3||"});
  if (paths.empty()) return;
  AddFiles(paths);
}

void CTunepressDlg::AddFiles(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    const std::optional<int> seconds = MeasureFile(path);
    if (!seconds || *seconds + totalTime_ > kMaxTotalSeconds) continue;
    totalTime_ += *seconds;
    // The focused row moves down with every insertion, so one choice lands before it in order.
    const int focused = playList_.FocusedItem();
    const int row = playList_.InsertItem(focused >= 0 ? focused : playList_.ItemCount(), RowName(path));
    playList_.SetItemText(row, 1, TimeText(*seconds));
    playList_.SetItemText(row, 2, path);
    playList_.SetItemData(row, *seconds);
  }
  UpdateTotals();
}

void CTunepressDlg::DeleteSelected() {
  for (int row = playList_.FirstSelected(); row >= 0; row = playList_.FirstSelected()) {
    totalTime_ -= static_cast<int>(playList_.ItemData(row));
    playList_.DeleteItem(row);
  }
  if (const int focused = playList_.FocusedItem(); focused >= 0) playList_.SelectAndFocus(focused);
  UpdateTotals();
}

void CTunepressDlg::CopyRowDetails(int from, int to) {
  for (int column = 1; column < playList_.ColumnCount(); ++column) {
    playList_.SetItemText(to, column, playList_.ItemText(from, column));
  }
  playList_.SetItemData(to, playList_.ItemData(from));
}

void CTunepressDlg::MoveUp() {
  const int f = playList_.FocusedItem();
  if (f <= 0) return;
  const int row = playList_.InsertItem(f - 1, playList_.ItemText(f, 0, kNameLimit));
  CopyRowDetails(f + 1, row);
  playList_.DeleteItem(f + 1);
  playList_.SelectAndFocus(row);
  InvalidateRect(playList_.Header(), nullptr, TRUE);
}

void CTunepressDlg::MoveDown() {
  const int f = playList_.FocusedItem();
  if (f < 0 || f == playList_.ItemCount() - 1) return;
  const int row = playList_.InsertItem(f + 2, playList_.ItemText(f, 0, kNameLimit));
  CopyRowDetails(f, row);
  playList_.SelectAndFocus(row);
  playList_.DeleteItem(f);
  InvalidateRect(playList_.Header(), nullptr, TRUE);
}

void CTunepressDlg::PlayFocused() {
  const int row = playList_.FocusedItem();
  if (row < 0) return;
  CPlayDlg play(playList_.ItemText(row, 2), playList_.ItemText(row, 0, kNameLimit));
  play.DoModal(Handle());
}

void CTunepressDlg::ExportFocused(audio::ExportFormat format) {
  const int row = playList_.FocusedItem();
  if (row < 0) return;
  const std::string name = playList_.ItemText(row, 0, kNameLimit);
  const std::string source = playList_.ItemText(row, 2);
  const std::string output = dlg::AskSaveFile(Handle(), ExportRequest(format, name));
  if (output.empty()) return;
  audio::ExportResult result;
  {
    dlg::WaitCursor wait;
    result = audio::ExportTrack(source.c_str(), output.c_str(), format);
  }
  if (result == audio::ExportResult::CreateFailed) device::ShowTrace("file create error!");
  if (result == audio::ExportResult::WriteFailed) device::ShowTrace("file write error!");
}

void CTunepressDlg::Record() {
  trackList_.Clear();
  // The track list holds at most 99 tracks and less than 82 minutes: rows beyond that are
  // named before anything is written, so that nobody finds a shorter disc than expected.
  std::string leftOut;
  for (int row = 0; row < playList_.ItemCount(); ++row) {
    if (trackList_.AddTrack(playList_.ItemText(row, 2).c_str())) continue;
    leftOut += '\n';
    leftOut += playList_.ItemText(row, 0);
  }
  if (!leftOut.empty()) device::ShowTrace(("These files will be left out of the recording:" + leftOut).c_str());
  if (trackList_.count == 0) return;
  CRecordDlg record(recorder_, trackList_);
  record.DoModal(Handle());
}

std::string CTunepressDlg::HelpFile() const { return programDirectory_ + "/tunepress.hlp"; }

void CTunepressDlg::OpenHelp() { WinHelpA(Handle(), HelpFile().c_str(), HELP_CONTENTS, 0); }

std::optional<POINT> CTunepressDlg::PopupMenuPlace(POINT screenPoint) const {
  POINT inList = screenPoint;
  ScreenToClient(playList_.Handle(), &inList);
  inList.x = 2;
  if (playList_.HitTest(inList) < 0) return std::nullopt;
  if (screenPoint.x != -1 || screenPoint.y != -1) return screenPoint;
  POINT origin{0, 0};
  ClientToScreen(Handle(), &origin);
  return POINT{origin.x + 5, origin.y + 5};
}

void CTunepressDlg::OnContextMenu(HWND, POINT screenPoint) {
  const std::optional<POINT> place = PopupMenuPlace(screenPoint);
  if (!place) return;
  dlg::PopupMenu menu(IDR_PLAYLIST_MENU);
  menu.Track(*place, GetAncestor(Handle(), GA_ROOT));
}

bool CTunepressDlg::HandleMessage(UINT msg, WPARAM, LPARAM, LRESULT& result) {
  if (msg == kShowSplash) {
    CSplashWnd::Show(Handle());
    return true;
  }
  if (msg == WM_QUERYDRAGICON) {
    result = reinterpret_cast<LRESULT>(icon_);
    return true;
  }
  if (msg == WM_PAINT && IsIconic(Handle())) {
    PaintIcon();
    return true;
  }
  return false;
}

void CTunepressDlg::PaintIcon() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(Handle(), &paint);
  SendMessageA(Handle(), WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  RECT client;
  GetClientRect(Handle(), &client);
  const int x = (client.right - GetSystemMetrics(SM_CXICON) + 1) / 2;
  const int y = (client.bottom - GetSystemMetrics(SM_CYICON) + 1) / 2;
  DrawIcon(dc, x, y, icon_);
  EndPaint(Handle(), &paint);
}

}  // namespace app
