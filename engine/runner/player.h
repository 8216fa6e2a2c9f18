// player.h - plays a parsed script and the monkey's random events on a frame target.
//
// A FrameTarget is a running game advanced in whole frames: queued input events are
// delivered at the start of the next frame, in the order queued. playScript turns the
// commands into that: `wait` runs frames, `tap` is down, one frame, up, `drag` is down,
// one move a frame along the line, up. The Monkey draws gestures from its own random
// source (seeded from the run's seed, so the game's own draws are not disturbed). It
// aims part of its taps at what the target says a child would tap on the running
// screen (the game's knowledge, else any small visible node), so it gets past the
// menus into every screen the game reaches, and now and then uses a screen's tools:
// it drags one onto what it works on and rubs it there. Its two-finger gestures move
// both fingers in one event (and land or lift them in one when they do so together).
// Fingers always lift again and every background is followed by a foreground.
// It writes to standard error the peak resident memory of the process at 10,000,
// 100,000 and 1,000,000 events and at its end, then the spread of its events and of
// its tool uses over the screens.
// Depends on: runner/script.h, core/types.h, core/random.h.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/random.h"
#include "core/types.h"
#include "runner/script.h"

namespace kite::runner {

struct MonkeyAims {
    std::vector<Rect> taps;
    std::vector<std::pair<Rect, Rect>> drags;  // a tool, and what it works on
};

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
    // What a child would tap and drag on the running screen, by the game's knowledge
    // (boxes in design units); empty when the game has none for it.
    virtual MonkeyAims aims() { return {}; }
    // The running screen's name, for the monkey's spread.
    virtual std::string screenName() { return {}; }
};

// Returns false when a shot or dump failed; the script still plays to its end.
bool playScript(const std::vector<Command>& commands, FrameTarget& target);

// Where the monkey's events went: per screen, the events begun there and the tool
// uses among them, in the order the screens were first seen.
struct MonkeySpread {
    struct Screen {
        std::string name;
        int64_t events = 0;
        int64_t toolUses = 0;
    };
    std::vector<Screen> screens;
    int64_t events = 0;
};

class Monkey {
public:
    explicit Monkey(uint64_t seed);
    // Plays `events` gestures; every finger is up and the game in the foreground after.
    // `report` false keeps standard error quiet (tests).
    MonkeySpread play(int64_t events, FrameTarget& target, bool report = true);

private:
    // Returns true when it used a tool (the screen had one to drag).
    bool useTool(FrameTarget& target);
    void twoFingers(FrameTarget& target);
    void tilts(FrameTarget& target);
    void backgroundAndBack(FrameTarget& target);
    Vec2 anywhere();
    Vec2 aimed(FrameTarget& target);
    Vec2 inside(const Rect& box);
    int64_t frames(int64_t most);

    Random random_;
};

}  // namespace kite::runner
