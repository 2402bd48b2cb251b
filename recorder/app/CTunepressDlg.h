// The main dialog: the play list with its totals, the recorder line, and the commands that add,
// remove, reorder, export and record the files.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "recorder/app/CPlayListCtrl.h"
#include "recorder/audio/TrackExport.h"
#include "recorder/ui/Control.h"
#include "recorder/ui/Dialog.h"

namespace audio {
class TrackList;
}
namespace device {
class ScsiDevice;
}
namespace writer {
class CdRecorder;
}

namespace app {

class CTunepressDlg : public dlg::Dialog {
 public:
  // Together the rows may last at most 82 minutes.
  static constexpr int kMaxTotalSeconds = 4920;
  static constexpr UINT kShowSplash = WM_APP + 1;

  // `recorder` and its drive are null when no recorder was found; the program directory holds
  // the help file.
  CTunepressDlg(audio::TrackList& trackList, writer::CdRecorder* recorder, const device::ScsiDevice* drive, std::string programDirectory);
  ~CTunepressDlg() override;

  BOOL OnInitDialog() override;
  bool OnCommand(int id, int code, HWND control) override;
  bool OnNotify(const NMHDR& header, LRESULT& result) override;
  bool OnSysCommand(WPARAM command, LPARAM point) override;
  void OnContextMenu(HWND window, POINT screenPoint) override;

  void InsertFiles();
  // Adds the files before the focused row, or at the end, in this order; files that cannot be
  // measured or that would take the total past 82 minutes are passed over.
  void AddFiles(const std::vector<std::string>& paths);
  void DeleteSelected();
  void MoveUp();
  void MoveDown();
  // Opens the preview of the focused row.
  void PlayFocused();
  void ExportFocused(audio::ExportFormat format);
  void Record();
  void OpenHelp();
  std::string HelpFile() const;

  // Where the pop-up menu opens for a request at `screenPoint` ((-1, -1) from the keyboard);
  // none when that point is on no row of the list.
  std::optional<POINT> PopupMenuPlace(POINT screenPoint) const;

  // Shows the splash window when the dialog is made (off unless the command line allows it).
  void EnableSplash(bool enable) { splash_ = enable; }

  int TotalTime() const { return totalTime_; }
  CPlayListCtrl& PlayList() { return playList_; }

 protected:
  bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 private:
  void InitColumns();
  void UpdateTotals();
  // Copies the texts of the columns after the first, and the item data, from one row to another.
  void CopyRowDetails(int from, int to);
  void RowInserted();
  void RowDeleted();
  void PaintIcon();

  audio::TrackList& trackList_;
  writer::CdRecorder* recorder_;
  const device::ScsiDevice* drive_;
  std::string programDirectory_;
  CPlayListCtrl playList_;
  dlg::Control totals_;
  dlg::Control recorderLine_;
  dlg::Control deleteButton_;
  dlg::Control recordButton_;
  int totalTime_ = 0;
  bool splash_ = false;
  HICON icon_;
  HICON smallIcon_;
};

}  // namespace app
