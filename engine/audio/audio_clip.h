#pragma once
// A sound asset: a name the platform's device resolves, optionally with its samples in memory.
// Shared and read-only once made.
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct AudioClip {
  std::string name;
  float length = 0;            // seconds; 0 means "work it out from the samples" (none: no length)
  std::vector<float> samples;  // interleaved, -1..1; empty when the clip is only a name
  int sampleRate = 44100;      // samples per second per channel
  int channels = 1;

  // `length` when set, else the samples' play time, else 0.
  float Duration() const;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace eng
