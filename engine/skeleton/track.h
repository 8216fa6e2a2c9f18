// track.h - what one animation track plays now and what is queued behind it.
//
// A track holds a current entry and a queue. An entry is a clip (or none: an empty
// entry) with a loop flag and a delay. set() replaces everything; add() appends.
// A queued entry starts when the one before it ends: a clip that does not loop ends
// at its duration; a looping one at the end of the loop pass that is running when
// the entry becomes next in line; an empty entry at once; each plus the entry's
// delay. Time left over past that point carries into the new entry. A finished
// clip that does not loop holds its last pose and stays current. Time scale
// multiplies every step. No crossfading: the new clip simply takes over.
// Depends on: nothing but the standard library.
#pragma once

#include <cmath>
#include <deque>

namespace kite {

struct TrackEntry {
    int clip = -1;  // -1 = empty entry
    bool loop = false;
    float delay = 0;
    float time = 0;       // seconds since the entry became current
    float startAt = -1;   // for the entry after the current one: current's time that starts it
};

class Track {
public:
    void set(int clip, bool loop);
    void add(int clip, bool loop, float delay);
    void clear();
    bool empty() const { return entries_.empty(); }
    // Current entry's clip, -1 when the track is empty or the entry is empty.
    int currentClip() const { return entries_.empty() ? -1 : entries_.front().clip; }
    const TrackEntry* current() const { return entries_.empty() ? nullptr : &entries_.front(); }
    size_t queued() const { return entries_.empty() ? 0 : entries_.size() - 1; }

    void setTimeScale(float s) { timeScale_ = s > 0 ? s : 0; }
    float timeScale() const { return timeScale_; }

    // Advances by dt seconds (times the time scale), moving through queued entries.
    // durationOf(clip) gives a clip's length in seconds.
    template <class Durations>
    void advance(float dt, const Durations& durationOf);
    // Clip time to show for the current entry: wrapped for loops, clamped otherwise.
    float clipTime(float duration) const;

private:
    template <class Durations>
    void schedule(const Durations& durationOf);

    std::deque<TrackEntry> entries_;
    float timeScale_ = 1;
};

// --- template bodies ---

template <class Durations>
void Track::schedule(const Durations& durationOf) {
    if (entries_.size() < 2 || entries_[1].startAt >= 0) return;
    const TrackEntry& cur = entries_[0];
    TrackEntry& next = entries_[1];
    float end = cur.time;  // empty entries end at once
    if (cur.clip >= 0) {
        const float d = durationOf(cur.clip);
        if (!cur.loop) end = d > cur.time ? d : cur.time;
        else if (d > 0) end = (std::floor(cur.time / d) + 1) * d;
    }
    next.startAt = end + next.delay;
}

template <class Durations>
void Track::advance(float dt, const Durations& durationOf) {
    if (entries_.empty()) return;
    schedule(durationOf);  // before the step: an entry queued now waits for this loop pass
    entries_.front().time += dt * timeScale_;
    for (;;) {
        schedule(durationOf);
        if (entries_.size() < 2 || entries_[0].time < entries_[1].startAt) break;
        const float leftover = entries_[0].time - entries_[1].startAt;
        entries_.pop_front();
        entries_.front().time = 0;  // the entry after it is timed from this one's start
        if (entries_.size() > 1) entries_[1].startAt = -1;
        schedule(durationOf);
        entries_.front().time = leftover;
    }
}

}  // namespace kite
