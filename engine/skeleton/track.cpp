// track.cpp - entry bookkeeping of an animation track (see track.h).
#include "skeleton/track.h"

#include <cmath>

namespace kite {

void Track::set(int clip, bool loop) {
    entries_.clear();
    entries_.push_back({clip, loop, 0, 0, -1});
}

void Track::add(int clip, bool loop, float delay) {
    // A negative delay counts as 0. The final -1 marks the start as not yet worked out, which
    // schedule() does once the entry is next in line.
    entries_.push_back({clip, loop, delay > 0 ? delay : 0, 0, -1});
}

void Track::clear() { entries_.clear(); }

float Track::clipTime(float duration) const {
    if (entries_.empty() || duration <= 0) return 0;
    const TrackEntry& e = entries_.front();
    // With a duration of 2, a time of 5 shows 1.
    if (e.loop) return std::fmod(e.time, duration);
    return e.time < duration ? e.time : duration;
}

}  // namespace kite
