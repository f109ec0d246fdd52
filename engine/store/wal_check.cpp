#include "engine/store/wal_check.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace eng {

namespace {

constexpr std::uint32_t kMagicLittle = 0x377f0682;  // checksums over little-endian words
constexpr std::uint32_t kMagicBig = 0x377f0683;     // checksums over big-endian words
constexpr std::uint32_t kVersion = 3007000;
constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kFrameHeaderSize = 24;

std::uint32_t Big32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}
std::uint32_t Little32(const std::uint8_t* p) {
  return std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | std::uint32_t(p[0]);
}

// SQLite's log checksum: two running sums over pairs of 32-bit words.
struct Checksum {
  std::uint32_t s1 = 0, s2 = 0;
  bool bigEndian = false;
  void Add(const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
      const std::uint32_t x0 = bigEndian ? Big32(data + i) : Little32(data + i);
      const std::uint32_t x1 = bigEndian ? Big32(data + i + 4) : Little32(data + i + 4);
      s1 += x0 + s2;
      s2 += x1 + s1;
    }
  }
};

}  // namespace

std::optional<std::string> FindLogDamage(std::string_view bytes) {
  const auto* log = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::size_t size = bytes.size();
  if (size == 0) return std::nullopt;
  if (size < kHeaderSize) return "the log is shorter than its header";

  const std::uint8_t* h = log;
  const std::uint32_t magic = Big32(h);
  if (magic != kMagicLittle && magic != kMagicBig) return "the log header is not a log header";
  if (Big32(h + 4) != kVersion) return "the log has an unknown format version";
  const std::uint32_t pageSize = Big32(h + 8);
  if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return "the log has an impossible page size";
  Checksum sum;
  sum.bigEndian = magic == kMagicBig;
  sum.Add(h, 24);
  if (sum.s1 != Big32(h + 24) || sum.s2 != Big32(h + 28)) return "the log header fails its checksum";
  const std::uint32_t salt1 = Big32(h + 16), salt2 = Big32(h + 20);

  const std::size_t frameSize = kFrameHeaderSize + pageSize;
  auto ofThisLog = [&](std::size_t at) { return Big32(&log[at + 8]) == salt1 && Big32(&log[at + 12]) == salt2; };
  std::size_t at = kHeaderSize;
  for (; at + frameSize <= size; at += frameSize) {
    const std::uint8_t* f = &log[at];
    bool sound = ofThisLog(at);
    if (sound) {
      Checksum next = sum;
      next.Add(f, 8);
      next.Add(f + kFrameHeaderSize, pageSize);
      sound = next.s1 == Big32(f + 16) && next.s2 == Big32(f + 20);
      if (sound) sum = next;
    }
    if (sound) continue;
    // A frame of an older log (left behind when SQLite restarted the log from its start) or
    // one a crash cut short ends this log; any frame of this log after it means damage.
    for (std::size_t later = at + frameSize; later + kFrameHeaderSize <= size; later += frameSize)
      if (ofThisLog(later)) return "a frame in the middle of the log is damaged";
    return std::nullopt;
  }
  const std::size_t tail = size - at;
  if (tail == 0) return std::nullopt;
  if (tail == kFrameHeaderSize && ofThisLog(at)) return std::nullopt;  // a kill between a frame's two writes
  // A write cut short by a kill stops at the end of a page of the page cache (4 KiB or a
  // multiple of it); the frame's header, where it got that far, is this log's.
  constexpr std::size_t kCachePage = 4096;
  if (size % kCachePage == 0 && (tail < 16 || ofThisLog(at))) return std::nullopt;
  return "the log ends inside a frame";
}

bool ApplyLog(std::string& image, std::string_view bytes) {
  const auto* log = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::size_t size = bytes.size();
  if (size == 0) return true;
  if (size < kHeaderSize) return false;
  const std::uint32_t magic = Big32(log);
  if ((magic != kMagicLittle && magic != kMagicBig) || Big32(log + 4) != kVersion) return false;
  const std::uint32_t pageSize = Big32(log + 8);
  if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return false;
  // The main file's page size (bytes 16-17, 1 meaning 65536) must be the log's.
  if (image.size() >= 18) {
    const auto* head = reinterpret_cast<const std::uint8_t*>(image.data());
    const std::uint32_t filePage = std::uint32_t(head[16]) << 8 | head[17];
    if ((filePage == 1 ? 65536u : filePage) != pageSize) return false;
  }
  Checksum sum;
  sum.bigEndian = magic == kMagicBig;
  sum.Add(log, 24);
  if (sum.s1 != Big32(log + 24) || sum.s2 != Big32(log + 28)) return true;  // SQLite ignores such a log
  const std::uint32_t salt1 = Big32(log + 16), salt2 = Big32(log + 20);

  // Frames are kept until a commit frame (a non-zero database size) makes them count.
  std::string result = image;
  struct Frame {
    std::uint32_t page;
    std::size_t at;
  };
  std::vector<Frame> uncommitted;
  const std::size_t frameSize = kFrameHeaderSize + pageSize;
  for (std::size_t at = kHeaderSize; at + frameSize <= size; at += frameSize) {
    const std::uint8_t* f = log + at;
    if (Big32(f + 8) != salt1 || Big32(f + 12) != salt2) break;
    Checksum next = sum;
    next.Add(f, 8);
    next.Add(f + kFrameHeaderSize, pageSize);
    if (next.s1 != Big32(f + 16) || next.s2 != Big32(f + 20)) break;
    sum = next;
    const std::uint32_t page = Big32(f);
    if (page == 0) break;
    uncommitted.push_back({page, at + kFrameHeaderSize});
    const std::uint32_t pagesAfterCommit = Big32(f + 4);
    if (pagesAfterCommit == 0) continue;
    for (const Frame& frame : uncommitted) {
      const std::size_t offset = std::size_t(frame.page - 1) * pageSize;
      if (result.size() < offset + pageSize) result.resize(offset + pageSize, '\0');
      std::memcpy(result.data() + offset, log + frame.at, pageSize);
    }
    uncommitted.clear();
    result.resize(std::size_t(pagesAfterCommit) * pageSize, '\0');
  }
  image = std::move(result);
  return true;
}

}  // namespace eng
