// limiter.cpp - the mix limiter: a per-frame gain that meets the ceiling, with
// bounded attack and release slopes.
//
// Two passes over a block. Forward: the gain risen from the previous frame by at
// most the release step, or lower where the frame needs it (ceiling / its louder
// channel). Backward: lowered where a later frame needs less, by at most the attack
// step a frame, so the fall starts before the loud frame, and applied. Each pass
// keeps the other's slope bound, and every frame ends at or below the gain it needs.
#include "audio/limiter.h"

#include <algorithm>
#include <cmath>

#include "audio/audio.h"

namespace kite {
namespace {

// Largest change of the gain from one frame to the next, as a factor.
float stepFactor(float dbPerSecond) {
    return static_cast<float>(std::pow(10.0, dbPerSecond / 20.0 / kAudioRate));
}

const float kAttackStep = stepFactor(Limiter::kAttackDbPerSecond);
const float kReleaseStep = stepFactor(Limiter::kReleaseDbPerSecond);

float peakOf(const float* stereo, size_t frames) {
    float peak = 0;
    for (size_t i = 0; i < frames * kAudioChannels; ++i) peak = std::max(peak, std::fabs(stereo[i]));
    return peak;
}

}  // namespace

Limiter::Limiter() { gains_.reserve(4096); }

void Limiter::process(float* stereo, size_t frames) {
    if (frames == 0) return;
    if (gain_ == 1.0f && peakOf(stereo, frames) <= kCeiling) return;
    gains_.resize(frames);
    float* gains = gains_.data();
    // Forward: what each frame needs, risen from the frame before by at most the
    // release step, starting from where the last block ended.
    float g = gain_;
    for (size_t i = 0; i < frames; ++i) {
        const float* frame = stereo + i * kAudioChannels;
        const float loud = std::max(std::fabs(frame[0]), std::fabs(frame[1]));
        g = std::min(g * kReleaseStep, 1.0f);
        if (loud * g > kCeiling) g = kCeiling / loud;
        gains[i] = g;
    }
    gain_ = g;
    // Backward: at most one attack step down a frame ahead of the frames that need
    // it, applied on the way.
    float next = g;
    for (size_t i = frames; i-- > 0;) {
        next = std::min(gains[i], next * kAttackStep);
        stereo[i * kAudioChannels] *= next;
        stereo[i * kAudioChannels + 1] *= next;
    }
}

}  // namespace kite
