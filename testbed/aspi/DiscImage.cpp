#include "testbed/aspi/DiscImage.h"

#include "testbed/aspi/CdAddress.h"

namespace testbed {

std::string CueText(const DiscLayout& layout, const std::string& binName, int sectors) {
  std::string cue = "FILE \"" + binName + "\" BINARY\n";
  char line[64];
  for (const TrackLayout& t : layout.tracks) {
    if (t.index1Lba >= sectors) break;
    std::snprintf(line, sizeof line, "  TRACK %02d AUDIO\n", t.number);
    cue += line;
    if (t.index0Lba < 0 && t.index1Lba > t.index0Lba)
      cue += "    PREGAP " + MsfText(std::min(t.index1Lba, 0) - t.index0Lba) + "\n";
    if (t.index0Lba >= 0 && t.index0Lba < t.index1Lba) cue += "    INDEX 00 " + MsfText(t.index0Lba) + "\n";
    cue += "    INDEX 01 " + MsfText(t.index1Lba) + "\n";
  }
  return cue;
}

std::string DiscImage::Begin(const std::string& dir, const std::string& base, bool withSub) {
  Abandon();
  dir_ = dir;
  base_ = base;
  sectors_ = 0;
  failed_ = false;
  bin_ = std::fopen(Path(".bin.part").c_str(), "wb");
  if (withSub && bin_) sub_ = std::fopen(Path(".sub.part").c_str(), "wb");
  if (!bin_ || (withSub && !sub_)) {
    Abandon();
    return "cannot create " + Path(".bin.part");
  }
  return {};
}

void DiscImage::Append(const uint8_t* sector, const SubchannelFrame* sub) {
  if (!bin_) return;
  failed_ |= std::fwrite(sector, kAudioSectorBytes, 1, bin_) != 1;
  if (sub_ && sub) {
    auto bytes = ChannelWise(*sub);
    failed_ |= std::fwrite(bytes.data(), bytes.size(), 1, sub_) != 1;
  }
  ++sectors_;
}

std::string DiscImage::Finish(const DiscLayout& layout) {
  if (!bin_) return "no image was started";
  bool withSub = sub_ != nullptr;
  failed_ |= std::fclose(bin_) != 0;
  bin_ = nullptr;
  if (sub_) failed_ |= std::fclose(sub_) != 0;
  sub_ = nullptr;
  if (failed_) return "writing " + Path(".bin.part") + " failed";
  const char* parts[][2] = {{".bin.part", ".bin"}, {".sub.part", ".sub"}};
  for (int i = 0; i < (withSub ? 2 : 1); ++i) {
    std::remove(Path(parts[i][1]).c_str());
    if (std::rename(Path(parts[i][0]).c_str(), Path(parts[i][1]).c_str()) != 0)
      return "cannot rename " + Path(parts[i][0]);
  }
  std::FILE* cue = std::fopen(Path(".cue").c_str(), "wb");
  if (!cue) return "cannot create " + Path(".cue");
  std::string text = CueText(layout, base_ + ".bin", sectors_);
  bool ok = std::fwrite(text.data(), 1, text.size(), cue) == text.size();
  ok &= std::fclose(cue) == 0;
  return ok ? "" : "writing " + Path(".cue") + " failed";
}

void DiscImage::Abandon() {
  if (bin_) {
    std::fclose(bin_);
    std::remove(Path(".bin.part").c_str());
  }
  if (sub_) {
    std::fclose(sub_);
    std::remove(Path(".sub.part").c_str());
  }
  bin_ = sub_ = nullptr;
}

}  // namespace testbed
