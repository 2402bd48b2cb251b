// Writes one MP3 file as the CD audio the disc writer would write for it as a track: a WAV
// file, or the bare PCM as a raw CD-audio track.
#pragma once

namespace audio {

enum class ExportFormat { Wav, Raw };
enum class ExportResult { Written, CreateFailed, WriteFailed };

// A source the track list refuses (gone since it was listed, too long) gives an empty track: a
// header-only WAV file or an empty raw file. CreateFailed leaves nothing written; WriteFailed
// (a full disk) leaves the output incomplete.
ExportResult ExportTrack(const char* sourcePath, const char* outputPath, ExportFormat format);

}  // namespace audio
