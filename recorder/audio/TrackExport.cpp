#include "recorder/audio/TrackExport.h"

#include <cstdio>
#include <memory>

#include "recorder/audio/TrackList.h"
#include "recorder/audio/WavHeader.h"

namespace audio {

namespace {

constexpr int kPieceBytes = 4096;

bool WriteAll(std::FILE* output, const void* bytes, int count) {
  return std::fwrite(bytes, 1, count, output) == static_cast<std::size_t>(count);
}

bool WriteTrack(TrackList& tracks, std::FILE* output, ExportFormat format) {
  if (format == ExportFormat::Wav) {
    const auto header = MakeWavHeader(static_cast<std::uint32_t>(tracks.totalBytes));
    if (!WriteAll(output, header.data(), kWavHeaderBytes)) return false;
  }
  // The track ends with the first piece that comes short; one of 0 bytes when its length is a
  // multiple of the piece.
  char piece[kPieceBytes];
  int got = 0;
  do {
    got = tracks.Read(piece, kPieceBytes);
    if (!WriteAll(output, piece, got)) return false;
  } while (got == kPieceBytes);
  return true;
}

}  // namespace

ExportResult ExportTrack(const char* sourcePath, const char* outputPath, ExportFormat format) {
  std::FILE* output = std::fopen(outputPath, "wb");
  if (!output) return ExportResult::CreateFailed;
  // A track list with its decoder is too big for a thread's stack.
  auto tracks = std::make_unique<TrackList>();
  tracks->AddTrack(sourcePath);
  tracks->cursor = 0;
  tracks->OpenTrack(0);
  const bool written = WriteTrack(*tracks, output, format);
  // A full disk may show only when the last buffered bytes go out.
  const bool closed = std::fclose(output) == 0;
  return written && closed ? ExportResult::Written : ExportResult::WriteFailed;
}

}  // namespace audio
