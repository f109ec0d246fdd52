#pragma once
// The default audio device: nothing is heard, every clip played is written down in order, and
// voices run on the engine's unscaled clock (sound does not slow with the time scale), so tests
// and the automation runner can read what played and what is still playing.
//
// Timing follows the engine's rule: a voice started during frame F counts time from frame F+1's
// step, at |pitch| seconds per second. A clip that does not loop ends in the step where its
// Duration() is reached (a slack of 1e-5 s absorbs float sums); one with no length ends at its
// first step. A looping clip plays until stopped.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/time/clock.h"

namespace eng {

class RecordingAudioDevice : public AudioDevice {
 public:
  struct Played {
    std::string clip;         // the clip's name
    VoiceSettings settings;   // as it was started
  };

  explicit RecordingAudioDevice(const Clock& clock) : clock_(clock) {}

  void Play(VoiceId voice, const AudioClipPtr& clip, const VoiceSettings& settings) override;
  void Stop(VoiceId voice) override { voices_.erase(voice); }
  void Change(VoiceId voice, const VoiceSettings& settings) override;
  bool IsPlaying(VoiceId voice) const override { return voices_.count(voice) > 0; }
  void Step() override;

  const std::vector<Played>& played() const { return played_; }
  std::vector<std::string> names() const;  // the clip names played so far, in order
  int playingCount() const { return static_cast<int>(voices_.size()); }
  void ClearLog() { played_.clear(); }

 private:
  struct Voice {
    float length;        // seconds; 0: ends at its first step unless looping
    VoiceSettings settings;
    double position;     // seconds into the clip
    long long startFrame;
  };
  const Clock& clock_;
  std::unordered_map<VoiceId, Voice> voices_;
  std::vector<Played> played_;
};

}  // namespace eng
