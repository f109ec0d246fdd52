#pragma once
// A look at a SQLite write-ahead log before SQLite opens it. SQLite replays the log up to its
// first frame that fails its checks and silently drops the rest, then overwrites it; that is
// right for the tail a crash leaves, but it would hide a damaged log. So the log is read here
// first, and a log whose shape no crash produces is reported, to be kept aside:
// - a header that is too short, of an unknown format, or fails its checksum;
// - a frame that fails its checksum or belongs to no log, with frames of this log after it;
// - a log that ends inside a frame, except where a kill can leave it: right after a frame's
//   24-byte header (SQLite writes a frame's header and its page with two writes), or at a
//   multiple of 4096 bytes inside a frame of this log (a write the kill cut short ends where the
//   system's page cache pages end).
// A log cut exactly at a frame boundary looks like a crash before a commit and is not reported.
// What no check can see, since a write-ahead log is made to lose its tail that way: a log whose
// last commit was cut at a frame boundary, or whose tail a flipped bit broke, replays up to the
// commit before it; that commit is rolled back silently, as a crash before it would have.
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Nothing when the log (its bytes) is empty or sound; otherwise the reason, in a few words.
std::optional<std::string> FindLogDamage(std::string_view log);

// Replays the committed frames of `log` into `image` (the main file's bytes), as SQLite does
// when it reads a store: up to the last commit whose frames all pass their checksums. Answers
// false, leaving `image` as it was, when the log's header is unusable or its page size is not
// the image's; an empty log changes nothing.
bool ApplyLog(std::string& image, std::string_view log);

}  // namespace eng
