#include "recorder/audio/WaveOut.h"

namespace audio {

bool WaveOut::Open(HANDLE bufferDone) {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 2;
  format.nSamplesPerSec = 44100;
  format.wBitsPerSample = 16;
  format.nBlockAlign = 4;
  format.nAvgBytesPerSec = 176400;
  const MMRESULT result = waveOutOpen(&device_, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(bufferDone),
                                      0, CALLBACK_EVENT | WAVE_ALLOWSYNC);
  if (result == MMSYSERR_NOERROR) return true;
  device_ = nullptr;
  return false;
}

bool WaveOut::Write(WAVEHDR& header) {
  if (waveOutPrepareHeader(device_, &header, sizeof header) != MMSYSERR_NOERROR) return false;
  if (waveOutWrite(device_, &header, sizeof header) == MMSYSERR_NOERROR) return true;
  waveOutUnprepareHeader(device_, &header, sizeof header);
  return false;
}

void WaveOut::Unprepare(WAVEHDR& header) { waveOutUnprepareHeader(device_, &header, sizeof header); }

void WaveOut::Reset() {
  if (device_) waveOutReset(device_);
}

void WaveOut::Close() {
  if (!device_) return;
  waveOutReset(device_);
  waveOutClose(device_);
  device_ = nullptr;
}

}  // namespace audio
