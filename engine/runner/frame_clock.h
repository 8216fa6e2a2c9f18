// frame_clock.h - the run's virtual time: whole frames of 1/60 s since launch.
//
// The session advances it once a frame; the trace writer and the recorder read it.
// Counting frames (not adding up float seconds) keeps long runs exact. Header only.
#pragma once

#include <atomic>
#include <cstdint>

namespace kite::runner {

inline constexpr int kFramesPerSecond = 60;
inline constexpr double kFrameSeconds = 1.0 / kFramesPerSecond;

struct FrameClock {
    std::atomic<int64_t> frames{0};

    int64_t count() const { return frames.load(std::memory_order_relaxed); }
    double seconds() const { return static_cast<double>(count()) / kFramesPerSecond; }
    void tick() { frames.fetch_add(1, std::memory_order_relaxed); }
};

}  // namespace kite::runner
