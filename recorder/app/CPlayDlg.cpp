#include "recorder/app/CPlayDlg.h"

#include <cstdint>
#include <utility>

#include "recorder/app/AppText.h"
#include "recorder/app/resource.h"

namespace app {

namespace {

// One preview runs at a time, so all of them share one pool of buffers.
std::uint8_t pool[CPlayDlg::kBuffers * CPlayDlg::kBufferBytes];

std::atomic<int> playing{0};
// Only the playback thread moves it; it carries on from one preview to the next.
int ringIndex = 0;

struct PlaybackEvents {
  HANDLE stop = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HANDLE done = CreateEventA(nullptr, FALSE, FALSE, nullptr);
};

PlaybackEvents& Events() {
  static PlaybackEvents events;
  return events;
}

// Consumes a stop request, if there is one.
bool StopRequested() { return WaitForSingleObject(Events().stop, 0) == WAIT_OBJECT_0; }

}  // namespace

CPlayDlg::CPlayDlg(std::string path, std::string name)
    : dlg::Dialog(IDD_PLAY),
      path_(std::move(path)),
      name_(std::move(name)),
      bufferDone_(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {
  for (int i = 0; i < kBuffers; ++i) {
    headers_[i].lpData = reinterpret_cast<LPSTR>(pool + i * kBufferBytes);
    headers_[i].dwBufferLength = kBufferBytes;
    headers_[i].dwFlags = WHDR_DONE;
  }
}

CPlayDlg::~CPlayDlg() {
  StopPlayback();
  CloseHandle(bufferDone_);
}

int CPlayDlg::Playing() { return playing; }

BOOL CPlayDlg::OnInitDialog() {
  SetDlgItemTextA(Handle(), IDC_PLAY_NAME, FormatText("%s.MP3", name_.c_str()).c_str());
  // A file the program cannot read, or no wave device: the dialog stays, silent, until closed.
  if (!source_.Open(path_.c_str())) return TRUE;
  if (!device_.Open(bufferDone_)) return TRUE;
  length_ = source_.GetLength();
  startTime_ = std::time(nullptr);
  SetTimer(Handle(), kTimer, kTimerPeriodMs, nullptr);
  SetDlgItemTextA(Handle(), IDOK, GetAppText(201));
  SetWindowTextA(Handle(), FormatAppText(200, name_.c_str()).c_str());
  // Signals left from an earlier preview must not touch this one.
  ResetEvent(Events().stop);
  ResetEvent(Events().done);
  thread_ = CreateThread(nullptr, 0, PlaybackThread, this, 0, nullptr);
  return TRUE;
}

DWORD WINAPI CPlayDlg::PlaybackThread(void* dialog) {
  static_cast<CPlayDlg*>(dialog)->Play();
  return 0;
}

void CPlayDlg::Play() {
  playing = 1;
  bool sourceEnded = false;
  while (!sourceEnded && !StopRequested()) {
    if (!FillNextBuffer(sourceEnded)) break;
  }
  // The last second and a half of the file is still queued: let it be heard.
  if (sourceEnded) PlayOutQueue();
  ReleaseDevice();
  source_.Close();
  finished_ = true;
  playing = 0;
  SetEvent(Events().done);
}

// Decodes into the next buffer of the ring and queues it; false when playback must end at once.
bool CPlayDlg::FillNextBuffer(bool& sourceEnded) {
  const int i = (ringIndex + 1) % kBuffers;
  // The device hands buffers back in the order they were queued, so the next buffer of the ring
  // is also the next to come free: wait for it rather than spin.
  if (!IsFree(headers_[i])) return WaitForBuffer();
  ringIndex = i;
  WAVEHDR& header = headers_[i];
  const int n = source_.Read(header.lpData, kBufferBytes);
  sourceEnded = n < kBufferBytes;
  if (n == 0) return true;
  header.dwBufferLength = n;
  if (!device_.Write(header)) return false;
  lastBufferBytes_ = n;
  ++buffersWritten_;
  return true;
}

// A buffer the device has finished with is unprepared here, on the thread that fills it.
bool CPlayDlg::IsFree(WAVEHDR& header) {
  if (header.dwFlags == (WHDR_DONE | WHDR_PREPARED)) device_.Unprepare(header);
  return header.dwFlags == WHDR_DONE;
}

// Waits until the device finishes a buffer; false when a stop was asked for meanwhile.
bool CPlayDlg::WaitForBuffer() {
  const HANDLE handles[] = {Events().stop, bufferDone_};
  return WaitForMultipleObjects(2, handles, FALSE, INFINITE) != WAIT_OBJECT_0;
}

void CPlayDlg::PlayOutQueue() {
  for (WAVEHDR& header : headers_) {
    while (!IsFree(header)) {
      if (!WaitForBuffer()) return;
    }
  }
}

void CPlayDlg::ReleaseDevice() {
  device_.Reset();
  for (WAVEHDR& header : headers_) {
    if (header.dwFlags & WHDR_PREPARED) device_.Unprepare(header);
  }
  device_.Close();
}

void CPlayDlg::StopPlayback() {
  if (!thread_) return;
  if (!finished_) {
    SetEvent(Events().stop);
    WaitForSingleObject(Events().done, INFINITE);
  }
  // The thread signals before it returns; the dialog may go only once it has.
  WaitForSingleObject(thread_, INFINITE);
  CloseHandle(thread_);
  thread_ = nullptr;
  ResetEvent(Events().stop);
  ResetEvent(Events().done);
}

void CPlayDlg::OnTimer(UINT_PTR id) {
  if (id != kTimer || !thread_) return;
  const long elapsed = static_cast<long>(std::time(nullptr) - startTime_);
  // The measured length is cut to whole seconds and the queue plays out after decoding ends, so
  // the clock alone closes the dialog only when the device has stalled.
  if (finished_ || elapsed > length_ + kQueueSeconds) {
    OnOK();
    return;
  }
  ShowTime(elapsed);
}

void CPlayDlg::ShowTime(long elapsed) {
  SetDlgItemTextA(Handle(), IDC_PLAY_TIME, FormatAppText(202, elapsed / 60, elapsed % 60).c_str());
}

void CPlayDlg::OnOK() {
  KillTimer(Handle(), kTimer);
  StopPlayback();
  EndDialog(IDOK);
}

void CPlayDlg::OnCancel() {
  KillTimer(Handle(), kTimer);
  StopPlayback();
  EndDialog(IDCANCEL);
}

}  // namespace app
