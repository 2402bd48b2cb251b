// Disc positions as minute:second:frame with the derived absolute frame count (75 frames a second).
#pragma once

namespace device {

struct MsfTime {
  int minute = 0;
  int second = 0;
  int frame = 0;
  int frames = 0;

  static MsfTime FromMsf(int minute, int second, int frame) {
    return MsfTime{minute, second, frame, minute * 4500 + second * 75 + frame};
  }
  static MsfTime FromFrames(int frames) {
    return MsfTime{frames / 4500, frames / 75 % 60, frames % 75, frames};
  }
};

}  // namespace device
