#pragma once
// Clips on disk as RIFF WAVE files: 16-bit PCM (plain or extensible header), one or two
// channels, any sample rate. That is
// what the sound tool writes and what every platform's device takes without a decoder.
#include <filesystem>
#include <string>

#include "engine/audio/audio_clip.h"

namespace eng {

// Reads a WAVE file into a clip named `name` (its length is the samples' play time). A missing,
// truncated or unsupported file (not PCM, not 16-bit, not 1 or 2 channels) is an eng::DataError
// "<file>: <what>".
AudioClipPtr ReadWav(const std::filesystem::path& file, std::string name);

// Writes the clip's samples as 16-bit PCM, clipping them to -1..1. Fails with eng::Error when the
// file cannot be written.
void WriteWav(const std::filesystem::path& file, const AudioClip& clip);

}  // namespace eng
