/*
 * Converts between 16-bit PCM WAVE files and clips of float samples. ReadWav loads the whole file,
 * walks its chunks to find the format and the data, checks them once the walk is done, and only
 * then builds the clip; bad input throws DataError. WriteWav builds header and samples in one
 * string and hands it to WriteFileAtomically, throwing Error on failure. The small helpers
 * assemble little-endian values byte by byte, so the host's byte order does not matter.
 */
#include "engine/audio/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/base/atomic_file.h"
#include "engine/base/errors.h"

namespace eng {

namespace {

constexpr std::uintmax_t kMaxFileSize = 64u << 20;  // a game clip is well under this

// The top byte is widened to unsigned first; as an int, a value of 128 or more would be shifted
// into the sign bit.
std::uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t U16(const unsigned char* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

void Put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
}
void Put16(std::string& out, std::uint16_t v) {
  out.push_back(char(v & 0xff));
  out.push_back(char(v >> 8));
}

}  // namespace

AudioClipPtr ReadWav(const std::filesystem::path& file, std::string name) {
  const std::string where = file.string() + ": ";
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) throw DataError(where + "file not found");
  // Checked before the read, so an oversized file is never loaded into memory.
  if (size > kMaxFileSize) throw DataError(where + "larger than a sound clip may be");
  std::ifstream in(file, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) throw DataError(where + "cannot be read");
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    throw DataError(where + "not a WAVE file");

  // Zero and null mean "not seen yet" and are tested after the loop, so the chunks may come in
  // either order; a repeated chunk replaces the earlier one.
  int channels = 0, rate = 0, bits = 0;
  const unsigned char* data = nullptr;
  std::size_t dataSize = 0;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const unsigned char* chunk = bytes.data() + at;
    const std::size_t length = U32(chunk + 4);
    // The loop condition guarantees at + 8 <= size, so this subtraction cannot wrap, whatever
    // length the file claims.
    if (length > bytes.size() - at - 8) throw DataError(where + "truncated chunk");
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (length < 16) throw DataError(where + "format chunk too short");
      // Plain PCM, or the extensible header (as OpenAL Soft writes) whose sub-format is PCM.
      const bool extensible = U16(chunk + 8) == 0xfffe && length >= 40;
      if (U16(chunk + 8) != 1 && !(extensible && U16(chunk + 32) == 1)) throw DataError(where + "not PCM");
      channels = U16(chunk + 10);
      rate = int(U32(chunk + 12));
      bits = U16(chunk + 22);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = chunk + 8;
      dataSize = length;
    }
    // Chunks of other kinds are stepped over here too. A length of 5 advances 8 + 5 + 1 = 14
    // bytes.
    at += 8 + length + (length & 1);  // chunks are padded to an even size
  }
  if (channels == 0) throw DataError(where + "no format chunk");
  if (!data) throw DataError(where + "no data chunk");
  if (bits != 16) throw DataError(where + "only 16-bit samples are read, not " + std::to_string(bits) + "-bit");
  if (channels != 1 && channels != 2) throw DataError(where + "only mono or stereo, not " + std::to_string(channels) + " channels");
  if (rate < 1000 || rate > 192000) throw DataError(where + "sample rate " + std::to_string(rate) + " out of range");

  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = rate;
  clip->channels = channels;
  // Whole frames only: 10 bytes of stereo give 2 frames, or 4 samples, and the last 2 bytes are
  // ignored.
  const std::size_t frames = dataSize / (2u * unsigned(channels));
  clip->samples.resize(frames * unsigned(channels));
  for (std::size_t i = 0; i < clip->samples.size(); ++i)
    clip->samples[i] = float(std::int16_t(U16(data + 2 * i))) / 32768.0f;
  return clip;
}

void WriteWav(const std::filesystem::path& file, const AudioClip& clip) {
  const int channels = std::max(clip.channels, 1);
  const auto dataSize = std::uint32_t(clip.samples.size() * 2);
  std::string out;
  out.reserve(44 + dataSize);
  out += "RIFF";
  // Counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8 for the data
  // header, then the samples.
  Put32(out, 36 + dataSize);
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, std::uint16_t(channels));
  Put32(out, std::uint32_t(clip.sampleRate));
  Put32(out, std::uint32_t(clip.sampleRate * channels * 2));
  Put16(out, std::uint16_t(channels * 2));
  Put16(out, 16);
  out += "data";
  Put32(out, dataSize);
  for (float s : clip.samples) {
    // Scaling by 32767 keeps 1.0 within 16 bits, where 32768 would not fit; 0.5 becomes 16384
    // after rounding. NaN and infinities are written as silence.
    const float v = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    Put16(out, std::uint16_t(std::int16_t(std::lround(v * 32767.0f))));
  }
  const std::string error = WriteFileAtomically(file, out);
  if (!error.empty()) throw Error("cannot write " + file.string() + ": " + error);
}

}  // namespace eng
