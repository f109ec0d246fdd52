#pragma once
// The game's sounds, synthesised: a few oscillators, noise and envelopes per clip, so every
// sound is ours and can be remade. shavings-sounds writes them to data/sounds/<name>.wav, which
// the sound table names; the game reads the files, not this code.
//
// All clips are mono at kSoundRate. The looping ones ("scrape", "music") end where they begin,
// so they loop without a click.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

inline constexpr int kSoundRate = 22050;  // plenty for these sounds, and half the bytes to ship

// The names of the clips, in the order the tool writes them.
std::vector<std::string> SoundArtNames();
// The clip of that name; an unknown name is an eng::Error naming it.
eng::AudioClip SynthesiseSound(const std::string& name);
