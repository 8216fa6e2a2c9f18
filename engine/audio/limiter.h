// limiter.h - keeps the mixed sum below full scale with a smooth gain.
//
// Many voices started together can add up beyond full scale. process() scales each
// block of stereo frames by one gain per frame (both channels alike) chosen so that
// no sample exceeds kCeiling. The gain falls ahead of a loud frame (the attack,
// looking ahead within the block, at most kAttackDbPerSecond) and rises again
// after it (the release, at most kReleaseDbPerSecond), so the waveform keeps its
// shape instead of being clipped flat. The gain carries over from block to block;
// only a loud frame at the very start of a block, which could not be seen
// coming, meets a quicker fall. A block that stays within the ceiling while the
// gain is at rest (1) is left exactly as it is.
//
// Blocks of up to 4096 frames are limited without allocating (a device period is
// 1024). Depends on: audio/audio.h (rate, channels). One thread at a time, no locks.
#pragma once

#include <cstddef>
#include <vector>

namespace kite {

class Limiter {
public:
    static constexpr float kCeiling = 0.95f;  // about -0.45 dB of full scale
    static constexpr float kAttackDbPerSecond = 10000;  // 20 dB in 2 ms
    static constexpr float kReleaseDbPerSecond = 80;    // 20 dB in 250 ms

    Limiter();
    // Limits `frames` interleaved stereo frames in place.
    void process(float* stereo, size_t frames);
    // The gain of the last frame processed; 1 at rest.
    float gain() const { return gain_; }

private:
    float gain_ = 1;
    std::vector<float> gains_;  // per frame of the block being processed
};

}  // namespace kite
