// mixer.cpp - voices played into float stereo frames.
//
// Each voice is a position in an immutable shared sound. A looping voice wraps to its
// first frame straight after its last one, so a seamless sound loops without a click;
// a voice with an empty sound ends at once, looping or not. Volumes of 0 add nothing.
// The limiter takes the place of clipping the sum to full scale.
#include "audio/mixer.h"

#include <algorithm>

namespace kite {
namespace {

constexpr float kSampleScale = 1.0f / 32768.0f;

// Moves `v` on by `frames`, calling add(out offset, first frame, count) for each run
// of its sound that plays. Returns whether the voice still plays afterwards.
template <typename Add>
bool advanceVoice(Voice& v, size_t frames, Add&& add) {
    const size_t length = v.sound ? v.sound->frames() : 0;
    size_t done = 0;
    for (;;) {
        if (v.pos >= length) {
            if (!v.loop || length == 0) return false;
            v.pos = 0;
        }
        if (done == frames) return true;
        const size_t n = std::min(frames - done, length - v.pos);
        add(done, v.pos, n);
        v.pos += n;
        done += n;
    }
}

void addScaled(float* out, const Voice& v, size_t at, size_t first, size_t count, float volume) {
    const int16_t* src = v.sound->samples.data() + first * kAudioChannels;
    float* dst = out + at * kAudioChannels;
    const float gain = volume * kSampleScale;
    for (size_t i = 0; i < count * kAudioChannels; ++i) dst[i] += static_cast<float>(src[i]) * gain;
}

}  // namespace

Mixer::Mixer() {
    effects_.reserve(64);
    ended_.reserve(256);
}

void Mixer::apply(MixCommand&& c) {
    using K = MixCommand::Kind;
    switch (c.kind) {
        case K::PlayEffect:
            effects_.push_back(Voice{c.id, c.loop, std::move(c.sound), 0});
            break;
        case K::StopEffect:
            std::erase_if(effects_, [id = c.id](const Voice& v) { return v.id == id; });
            break;
        case K::StopAllEffects:
            effects_.clear();
            break;
        case K::PlayMusic:
            music_ = Voice{c.id, c.loop, std::move(c.sound), 0};
            break;
        case K::StopMusic:
            music_ = Voice{};
            break;
    }
}

void Mixer::mix(float* out, size_t frames, float musicVolume, float effectsVolume) {
    std::fill(out, out + frames * kAudioChannels, 0.0f);
    run(out, frames, musicVolume, effectsVolume);
    limiter_.process(out, frames);
}

void Mixer::skip(size_t frames) { run(nullptr, frames, 0.0f, 0.0f); }

void Mixer::run(float* out, size_t frames, float musicVolume, float effectsVolume) {
    auto step = [&](Voice& v, float volume) {
        const bool audible = out && volume > 0.0f;
        return advanceVoice(v, frames, [&](size_t at, size_t first, size_t count) {
            if (audible) addScaled(out, v, at, first, count, volume);
        });
    };
    if (music_.sound && !step(music_, musicVolume)) {
        ended_.push_back({music_.id, true});
        music_ = Voice{};
    }
    std::erase_if(effects_, [&](Voice& v) {
        if (step(v, effectsVolume)) return false;
        ended_.push_back({v.id, false});
        return true;
    });
}

}  // namespace kite
