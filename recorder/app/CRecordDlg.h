// The record dialog: the writing speed, Test and Record, Stop and Exit, and the progress of the
// session that it runs by stepping the recorder from its idle time.
#pragma once

#include "recorder/ui/Control.h"
#include "recorder/ui/Dialog.h"
#include "recorder/writer/CdRecorder.h"

namespace audio {
class TrackList;
}

namespace app {

class CRecordDlg : public dlg::Dialog {
 public:
  static constexpr UINT_PTR kStatusTimer = 7777;
  static constexpr UINT kStatusPeriodMs = 2000;
  // States of the session as the dialog sees them; the recorder steps those from 2 to 19.
  static constexpr int kIdle = 0;
  static constexpr int kStartRequested = 1;
  static constexpr int kFirstRecorderState = writer::CdRecorder::kPrepare;
  static constexpr int kLastRecorderState = writer::CdRecorder::kFillRing;
  static constexpr int kCleanup = writer::CdRecorder::kDone;

  CRecordDlg(writer::CdRecorder* recorder, const audio::TrackList& trackList);

  BOOL OnInitDialog() override;
  bool OnCommand(int id, int code, HWND control) override;
  void OnTimer(UINT_PTR id) override;
  // The session runs continuously while one is under way.
  bool OnIdle(long count) override;
  void OnOK() override;
  void OnCancel() override;

  void Start(int testWrite);
  void Stop();
  // One turn of the session: the drive's set-up, one step of the recorder, or the release.
  void DriveCycle();
  void RefreshStatus();
  // The write speed multiple of the chosen button; 0 is the drive's fastest.
  int SpeedMultiple() const;

  // Lent to the recorder's Step by reference.
  int state = kIdle;
  int stopFlag = 0;
  int currentTrack = 0;
  int phase = 0;
  int progress = 0;
  int speedChoice = -1;

 protected:
  bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 private:
  void StartDrive();
  void ShowLeadIn();
  void ReleaseDrive();
  void ShowStopped();
  int CheckedSpeed() const;
  // Exit during a session: the dialog ends once the session is closed and the disc is out.
  void EndWhenIdle(int result);

  writer::CdRecorder* recorder_;
  const audio::TrackList& trackList_;
  dlg::Control test_;
  dlg::Control record_;
  dlg::Control stop_;
  dlg::Control status_;
  dlg::ProgressBar progressBar_;
  bool closing_ = false;
  int closeResult_ = IDOK;
};

}  // namespace app
