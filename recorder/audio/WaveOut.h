// The system's wave-output device (the wave mapper) as one owned handle, playing CD-format PCM
// from buffers that the caller keeps. Each finished buffer sets the caller's event.
#pragma once

#include <windows.h>

#include <mmsystem.h>

namespace audio {

class WaveOut {
 public:
  WaveOut() = default;
  ~WaveOut() { Close(); }
  WaveOut(const WaveOut&) = delete;
  WaveOut& operator=(const WaveOut&) = delete;

  // Opens the wave mapper for 44 100 Hz 16-bit stereo; false when there is no such device.
  bool Open(HANDLE bufferDone);
  bool IsOpen() const { return device_ != nullptr; }
  // Prepares the header and queues its buffer.
  bool Write(WAVEHDR& header);
  // Gives a buffer the device has finished with back to its owner: "done" stays its only flag.
  void Unprepare(WAVEHDR& header);
  // Drops what is still queued; the buffers come back done and still prepared.
  void Reset();
  // Closes the device; every buffer must be unprepared first.
  void Close();

 private:
  HWAVEOUT device_ = nullptr;
};

}  // namespace audio
