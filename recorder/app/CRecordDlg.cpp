#include "recorder/app/CRecordDlg.h"

#include "recorder/app/AppText.h"
#include "recorder/app/resource.h"
#include "recorder/audio/TrackList.h"
#include "recorder/device/ShowTrace.h"

namespace app {

namespace {

// The speed buttons in the order of the speed choice, and the multiple each hands to the drive.
constexpr int kSpeedButtons[] = {IDC_SPEED_1X, IDC_SPEED_2X, IDC_SPEED_4X, IDC_SPEED_6X, IDC_SPEED_8X, IDC_SPEED_MAX};
constexpr int kSpeedMultiples[] = {1, 2, 4, 6, 8, 0};

}  // namespace

CRecordDlg::CRecordDlg(writer::CdRecorder* recorder, const audio::TrackList& trackList)
    : dlg::Dialog(IDD_RECORD), recorder_(recorder), trackList_(trackList) {}

BOOL CRecordDlg::OnInitDialog() {
  test_.Attach(Item(IDC_TEST));
  record_.Attach(Item(IDC_START_RECORD));
  stop_.Attach(Item(IDC_STOP));
  status_.Attach(Item(IDC_STATUS));
  progressBar_.Attach(Item(IDC_PROGRESS));

  test_.SetText(GetAppText(302));
  record_.SetText(GetAppText(106));
  stop_.SetText(GetAppText(201));
  SetDlgItemTextA(Handle(), IDOK, GetAppText(105));
  SetWindowTextA(Handle(), GetAppText(300));
  SetDlgItemTextA(Handle(), IDC_TOTALS,
                  FormatAppText(301, trackList_.count, trackList_.totalSeconds / 60, trackList_.totalSeconds % 60).c_str());
  progressBar_.SetRange(1, 1000);
  progressBar_.SetPos(progress);
  SetTimer(Handle(), kStatusTimer, kStatusPeriodMs, nullptr);
  CheckRadioButton(Handle(), IDC_SPEED_1X, IDC_SPEED_MAX, IDC_SPEED_1X);
  speedChoice = 0;
  return TRUE;
}

bool CRecordDlg::OnCommand(int id, int code, HWND control) {
  switch (id) {
    case IDC_TEST:
      Start(1);
      return true;
    case IDC_START_RECORD:
      Start(0);
      return true;
    case IDC_STOP:
      Stop();
      return true;
  }
  return dlg::Dialog::OnCommand(id, code, control);
}

int CRecordDlg::CheckedSpeed() const {
  for (int choice = 0; choice < static_cast<int>(std::size(kSpeedButtons)); ++choice) {
    if (IsDlgButtonChecked(Handle(), kSpeedButtons[choice]) == BST_CHECKED) return choice;
  }
  return 0;
}

int CRecordDlg::SpeedMultiple() const {
  return speedChoice >= 0 && speedChoice < static_cast<int>(std::size(kSpeedMultiples)) ? kSpeedMultiples[speedChoice]
                                                                                        : kSpeedMultiples[0];
}

void CRecordDlg::Start(int testWrite) {
  recorder_->SetTestWrite(testWrite);
  stopFlag = 0;
  speedChoice = CheckedSpeed();
  test_.Enable(false);
  record_.Enable(false);
  stop_.Enable(true);
  state = kStartRequested;
}

void CRecordDlg::ShowStopped() {
  test_.Enable(true);
  record_.Enable(true);
  stop_.Enable(false);
}

void CRecordDlg::Stop() {
  ShowStopped();
  stopFlag = 1;
}

void CRecordDlg::DriveCycle() {
  if (state == kStartRequested) StartDrive();
  if (state == writer::CdRecorder::kLeadIn && !stopFlag) ShowLeadIn();
  if (state >= kFirstRecorderState && state <= kLastRecorderState) {
    recorder_->Step(state, progress, phase, stopFlag, currentTrack);
  }
  if (state == kCleanup) ReleaseDrive();
  if (state == kIdle && closing_) EndDialog(closeResult_);
}

// The lead-in is written in one step that holds the thread for its whole length, so no timer
// tick could show it: its line goes on screen before that step starts.
void CRecordDlg::ShowLeadIn() {
  phase = writer::CdRecorder::kWritingLeadIn;
  RefreshStatus();
  UpdateWindow(Handle());
}

void CRecordDlg::StartDrive() {
  phase = 1;
  recorder_->TestUnitReady();
  if (recorder_->LoadUnload(1)) {
    // The recorder has told why; Test and Record stay off until Stop.
    state = kIdle;
    return;
  }
  recorder_->TestUnitReady();
  recorder_->TestUnitReady();
  recorder_->Rezero();
  recorder_->SetSpeed(2, SpeedMultiple());
  if (recorder_->ReadDiscInfo()) {
    state = kCleanup;
    device::ShowTrace("Cannot retrieve disk information\n, or the disc is not blank.");
    return;
  }
  state = kFirstRecorderState;
}

void CRecordDlg::ReleaseDrive() {
  recorder_->PreventRemoval(0);
  recorder_->Rezero();
  recorder_->LoadUnload(0);
  state = kIdle;
  progress = 0;
  phase = 0;
  Stop();
}

bool CRecordDlg::OnIdle(long) {
  DriveCycle();
  return state != kIdle;
}

void CRecordDlg::EndWhenIdle(int result) {
  if (state == kStartRequested) state = kIdle;
  if (state == kIdle) {
    EndDialog(result);
    return;
  }
  // The session is closed, removal allowed and the disc ejected before the dialog goes, so that
  // no request is in flight when ASPI is let go.
  Stop();
  closing_ = true;
  closeResult_ = result;
  test_.Enable(false);
  record_.Enable(false);
  EnableWindow(Item(IDOK), FALSE);
}

void CRecordDlg::OnOK() { EndWhenIdle(IDOK); }

void CRecordDlg::OnCancel() { EndWhenIdle(IDCANCEL); }

void CRecordDlg::OnTimer(UINT_PTR id) {
  if (id == kStatusTimer) RefreshStatus();
}

void CRecordDlg::RefreshStatus() {
  switch (phase) {
    case 0:
      status_.SetText("");
      break;
    case 1:
      status_.SetText(GetAppText(304));
      break;
    case 2:
      if (currentTrack < trackList_.count) status_.SetText(FormatAppText(305, currentTrack + 1, progress / 10));
      break;
    case 3:
      status_.SetText(GetAppText(306));
      break;
    case 4:
      status_.SetText(GetAppText(307));
      break;
  }
  progressBar_.SetPos(progress);
}

bool CRecordDlg::HandleMessage(UINT msg, WPARAM, LPARAM, LRESULT&) {
  // Writing goes on while the window is dragged or the mouse moves over it, when the loop's
  // idle time does not come.
  if (msg == WM_MOVING || msg == WM_MOUSEMOVE) DriveCycle();
  return false;
}

}  // namespace app
