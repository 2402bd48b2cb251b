// The preview: one file of the play list played through the wave output by a thread of its own,
// with the elapsed time, until the file ends or the user stops it.
#pragma once

#include <windows.h>

#include <mmsystem.h>

#include <atomic>
#include <ctime>
#include <string>

#include "recorder/audio/Mp3Source.h"
#include "recorder/audio/WaveOut.h"
#include "recorder/ui/Dialog.h"

namespace app {

class CPlayDlg : public dlg::Dialog {
 public:
  static constexpr UINT_PTR kTimer = 9999;
  static constexpr UINT kTimerPeriodMs = 1000;
  static constexpr int kBuffers = 6;
  // A quarter second of CD audio.
  static constexpr int kBufferBytes = 44100;
  // Whole seconds that the queued buffers may still play after the file's length has passed.
  static constexpr int kQueueSeconds = 2;

  // `path` is the file to play, `name` the file name without its extension.
  CPlayDlg(std::string path, std::string name);
  // Never lets the thread outlive the source and headers it uses.
  ~CPlayDlg() override;

  BOOL OnInitDialog() override;
  void OnTimer(UINT_PTR id) override;
  void OnOK() override;
  void OnCancel() override;

  // 1 while a playback thread runs in the process.
  static int Playing();
  // Whether this dialog's thread has closed the device and the source.
  bool PlaybackFinished() const { return finished_; }
  // Buffers this dialog's thread has queued, and the size of the last one.
  int BuffersWritten() const { return buffersWritten_; }
  int LastBufferBytes() const { return lastBufferBytes_; }

 private:
  static DWORD WINAPI PlaybackThread(void* dialog);
  void Play();
  bool FillNextBuffer(bool& sourceEnded);
  bool IsFree(WAVEHDR& header);
  bool WaitForBuffer();
  void PlayOutQueue();
  void ReleaseDevice();
  void StopPlayback();
  void ShowTime(long elapsed);

  std::string path_;
  std::string name_;
  audio::Mp3Source source_;
  WAVEHDR headers_[kBuffers]{};
  audio::WaveOut device_;
  HANDLE bufferDone_;
  HANDLE thread_ = nullptr;
  std::time_t startTime_ = 0;
  int length_ = 0;
  std::atomic<bool> finished_{false};
  std::atomic<int> buffersWritten_{0};
  std::atomic<int> lastBufferBytes_{0};
};

}  // namespace app
