// mixer.h - the audio thread's side of the service: voices and the mix.
//
// A Mixer holds the music voice and the effect voices and mixes them into float
// stereo frames, or skips frames without mixing (the null output keeps time that
// way). The sum goes through a Limiter, so stacked voices never reach full scale.
// It is driven by one thread at a time and never locks; commands reach it through
// MixCommand values that the service hands over in batches. A voice whose sound
// ends is reported in `ended`. Depends on: audio/sound.h, audio/limiter.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/limiter.h"
#include "audio/sound.h"

namespace kite {

struct MixCommand {
    enum class Kind { PlayEffect, StopEffect, StopAllEffects, PlayMusic, StopMusic };
    Kind kind = Kind::StopAllEffects;
    uint32_t id = 0;  // effect id, or the music's serial
    bool loop = false;
    SoundRef sound;
};

struct EndedVoice {
    uint32_t id = 0;
    bool music = false;
};

struct Voice {
    uint32_t id = 0;
    bool loop = false;
    SoundRef sound;
    size_t pos = 0;  // next frame to play
};

class Mixer {
public:
    Mixer();

    void apply(MixCommand&& command);
    // Adds the voices into `out` (2 * frames floats, overwritten) at the two volumes,
    // then limits the sum.
    void mix(float* out, size_t frames, float musicVolume, float effectsVolume);
    // Moves every voice on by `frames` without producing sound.
    void skip(size_t frames);

    // Voices that ended since the last call; the caller takes and clears them.
    std::vector<EndedVoice>& ended() { return ended_; }
    size_t effectCount() const { return effects_.size(); }
    const Limiter& limiter() const { return limiter_; }

private:
    // Mixes into `out`, or only moves on when `out` is null.
    void run(float* out, size_t frames, float musicVolume, float effectsVolume);

    Voice music_;  // no sound: no music
    std::vector<Voice> effects_;
    std::vector<EndedVoice> ended_;
    Limiter limiter_;
};

}  // namespace kite
