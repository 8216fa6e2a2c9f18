// player.h - plays a parsed script and the monkey's random events on a frame target.
//
// A FrameTarget is a running game advanced in whole frames: queued input events are
// delivered at the start of the next frame, in the order queued. playScript turns the
// commands into that: `wait` runs frames, `tap` is down, one frame, up, `drag` is down,
// one move a frame along the line, up. The Monkey draws gestures from its own random
// source (seeded from the run's seed, so the game's own draws are not disturbed) and
// aims part of its taps at the visible nodes the target reports, so it gets past the
// menus into whatever screens the game reaches. Its two-finger gestures move both
// fingers in one event (and land or lift them in one when they do so together).
// Fingers always lift again and every background is followed by a foreground.
// Depends on: runner/script.h, core/types.h, core/random.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/random.h"
#include "core/types.h"
#include "runner/script.h"

namespace kite::runner {

class FrameTarget {
public:
    virtual ~FrameTarget() = default;
    virtual void queue(const InputEvent& event) = 0;
    virtual void runFrames(int64_t frames) = 0;
    virtual bool hasQueued() const = 0;
    // Write the current frame / the running scene; false (after logging why) on failure.
    virtual bool shot(const std::string& file) = 0;
    virtual bool dump(const std::string& file) = 0;
    // Centres of visible, touchable-looking nodes in design units: aim points for the monkey.
    virtual std::vector<Vec2> hotSpots() { return {}; }
};

// Returns false when a shot or dump failed; the script still plays to its end.
bool playScript(const std::vector<Command>& commands, FrameTarget& target);

class Monkey {
public:
    explicit Monkey(uint64_t seed);
    // Plays `events` gestures; every finger is up and the game in the foreground after.
    void play(int64_t events, FrameTarget& target);

private:
    void twoFingers(FrameTarget& target);
    void tilts(FrameTarget& target);
    void backgroundAndBack(FrameTarget& target);
    Vec2 anywhere();
    Vec2 aimed(FrameTarget& target);
    int64_t frames(int64_t most);

    Random random_;
};

}  // namespace kite::runner
