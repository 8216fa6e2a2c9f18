// player.cpp - script playback and the monkey.
#include "runner/player.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

#include "runner/frame_clock.h"

namespace kite::runner {
namespace {

// The area in design units from which anywhere() draws its points.
constexpr float kDesignWidth = 1024, kDesignHeight = 768;

TouchAt at(Vec2 p, int finger) { return {p.x, p.y, finger}; }

InputEvent touch(InputKind kind, Vec2 p, int finger = 0) { return touchEvent(kind, {at(p, finger)}); }

InputEvent plain(InputKind kind) {
    InputEvent e;
    e.kind = kind;
    return e;
}

Vec2 lerp(Vec2 a, Vec2 b, double k) {
    return {static_cast<float>(a.x + (b.x - a.x) * k), static_cast<float>(a.y + (b.y - a.y) * k)};
}

// down, then one move a frame for `frames` frames ending at `to`, then up (queued).
void playDrag(FrameTarget& target, Vec2 from, Vec2 to, int64_t frames, int finger = 0) {
    // Queued events wait for the next frame, so the frame after the down lets the game see it
    // before any move. With 4 frames from x 0 to 100 the moves land at 25, 50, 75 and 100. With 0
    // frames the loop is skipped, which makes a tap, and nothing is divided by zero.
    target.queue(touch(InputKind::Down, from, finger));
    target.runFrames(1);
    for (int64_t i = 1; i <= frames; ++i) {
        target.queue(touch(InputKind::Move, lerp(from, to, static_cast<double>(i) / frames), finger));
        target.runFrames(1);
    }
    // Left in the queue: it is delivered by the next frame that anyone runs, so a gesture queued
    // straight after shares that frame with it.
    target.queue(touch(InputKind::Up, to, finger));
}

// Finger `first` then finger `second`, `gap` frames apart; with no gap, one event of both
// (as a window delivers two fingers that land or lift together).
void twoInTurn(FrameTarget& target, InputKind kind, TouchAt first, TouchAt second, int64_t gap) {
    if (gap == 0) {
        target.queue(touchEvent(kind, {first, second}));
        return;
    }
    target.queue(touchEvent(kind, {first}));
    target.runFrames(gap);
    target.queue(touchEvent(kind, {second}));
}

}  // namespace

bool playScript(const std::vector<Command>& commands, FrameTarget& target) {
    bool ok = true;
    for (const Command& c : commands) {
        switch (c.kind) {
            case CommandKind::Wait: target.runFrames(framesFor(c.seconds, kFramesPerSecond)); break;
            case CommandKind::Event: target.queue(c.event); break;
            case CommandKind::Tap: playDrag(target, Vec2(c.x1, c.y1), Vec2(c.x1, c.y1), 0); break;
            case CommandKind::Drag:
                playDrag(target, Vec2(c.x1, c.y1), Vec2(c.x2, c.y2), framesFor(c.seconds, kFramesPerSecond));
                break;
            // The call stands left of && so that an earlier failure does not skip this shot; the
            // same holds for the dump below.
            case CommandKind::Shot: ok = target.shot(c.file) && ok; break;
            case CommandKind::Dump: ok = target.dump(c.file) && ok; break;
        }
    }
    return ok;
}

// The xor gives the monkey another seed than the run's own, while the same run seed still yields
// the same gestures.
Monkey::Monkey(uint64_t seed) : random_(seed ^ 0x6d6f6e6b65795eedULL) {}

// From 0 to `most` inclusive: the + 1 makes `most` itself reachable. `most` must not be negative
// and must fit 32 bits.
int64_t Monkey::frames(int64_t most) { return random_.uniform(static_cast<uint32_t>(most) + 1); }

Vec2 Monkey::anywhere() {
    // Braces evaluate left to right, so x is drawn before y with every compiler. Arguments in
    // parentheses have no such order, and a seed could then give other points.
    return {random_.unit() * kDesignWidth, random_.unit() * kDesignHeight};
}

// A point in the middle part of the box, where a picture's drawing usually is.
Vec2 Monkey::inside(const Rect& box) {
    return {box.origin.x + box.size.width * (0.5f + 0.35f * random_.symmetric()),
            box.origin.y + box.size.height * (0.5f + 0.35f * random_.symmetric())};
}

// Tries the game's own knowledge first, then small visible nodes, then any point. The checks for
// empty lists also keep uniform() from being asked for a choice among none.
Vec2 Monkey::aimed(FrameTarget& target) {
    const MonkeyAims aims = target.aims();
    if (!aims.taps.empty()) return inside(aims.taps[random_.uniform(static_cast<uint32_t>(aims.taps.size()))]);
    const std::vector<Vec2> spots = target.hotSpots();
    if (spots.empty()) return anywhere();
    const Vec2 p = spots[random_.uniform(static_cast<uint32_t>(spots.size()))];
    return {p.x + random_.symmetric() * 8, p.y + random_.symmetric() * 8};
}

// The tool picked up, carried onto its work in up to half a second, rubbed there for
// up to two seconds (a move a frame), let go.
bool Monkey::useTool(FrameTarget& target) {
    const MonkeyAims aims = target.aims();
    // Gives up before drawing a number or running a frame, so play() can go on to its next branch
    // as if nothing had been tried.
    if (aims.drags.empty()) return false;
    // The references point into the local `aims`, which must live to the end of the gesture. The
    // boxes are read once, so a picture that moves meanwhile is not followed.
    const auto& [tool, work] = aims.drags[random_.uniform(static_cast<uint32_t>(aims.drags.size()))];
    const Vec2 from = inside(tool);
    Vec2 to = inside(work);
    target.queue(touch(InputKind::Down, from));
    target.runFrames(1);
    // 5 to 30 frames, so the division below never meets zero.
    const int64_t carry = 5 + frames(25);
    for (int64_t i = 1; i <= carry; ++i) {
        target.queue(touch(InputKind::Move, lerp(from, to, static_cast<double>(i) / carry)));
        target.runFrames(1);
    }
    for (int64_t rub = frames(120); rub > 0; --rub) {
        // Each move goes 30 % of the way to a fresh point in the work's box, which makes a
        // wandering rub instead of jumps: from x 200 towards 300 the finger goes to 230.
        to = lerp(to, inside(work), 0.3);
        target.queue(touch(InputKind::Move, to));
        target.runFrames(1);
    }
    target.queue(touch(InputKind::Up, to));
    return true;
}

void Monkey::twoFingers(FrameTarget& target) {
    const Vec2 a0 = anywhere(), b0 = anywhere(), a1 = anywhere(), b1 = anywhere();
    const int64_t n = 1 + frames(40);
    // A gap of 0 comes up too, and then both fingers land in one event.
    twoInTurn(target, InputKind::Down, at(a0, 0), at(b0, 1), frames(3));
    for (int64_t i = 1; i <= n; ++i) {
        // The frame runs before the move is queued, so the second finger's down is delivered ahead
        // of the first move. The last move gets its frame after the loop, before a finger lifts.
        target.runFrames(1);
        const double k = static_cast<double>(i) / n;
        // Both fingers move in one event, as in a pinch.
        target.queue(touchEvent(InputKind::Move, {at(lerp(a0, a1, k), 0), at(lerp(b0, b1, k), 1)}));
    }
    target.runFrames(1);
    // Either finger may lift first.
    const bool firstUp = random_.uniform(2) == 0;
    const TouchAt a = at(a1, 0), b = at(b1, 1);
    twoInTurn(target, InputKind::Up, firstUp ? a : b, firstUp ? b : a, frames(3));
}

void Monkey::tilts(FrameTarget& target) {
    // 1 to 21 tilt readings, each held for 1 to 4 frames.
    const int64_t n = 1 + frames(20);
    for (int64_t i = 0; i < n; ++i) {
        InputEvent e = plain(InputKind::Tilt);
        e.x = random_.symmetric();
        e.y = random_.symmetric();
        e.z = random_.symmetric();
        target.queue(e);
        target.runFrames(1 + frames(3));
    }
}

void Monkey::backgroundAndBack(FrameTarget& target) {
    target.queue(plain(InputKind::Background));
    // At least one frame passes between the two events, so they never arrive in the same frame.
    target.runFrames(1 + frames(60));
    target.queue(plain(InputKind::Foreground));
}

namespace {

// The highest value so far in the life of the process, so it never falls between two reports.
double peakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Adds the screen on first sight. The reference is good only until the next new screen, because
// emplace_back may move the vector's elements; play() fetches it anew for each event.
MonkeySpread::Screen& screenOf(MonkeySpread& spread, const std::string& name) {
    for (MonkeySpread::Screen& s : spread.screens)
        if (s.name == name) return s;
    return spread.screens.emplace_back(MonkeySpread::Screen{name});
}

void reportSpread(const MonkeySpread& spread) {
    std::fprintf(stderr, "monkey: events and tool uses per screen:\n");
    for (const MonkeySpread::Screen& s : spread.screens)
        std::fprintf(stderr, "monkey:   %-22s %10lld events %5.1f %%, %9lld tool uses\n",
                     s.name.empty() ? "(none)" : s.name.c_str(), static_cast<long long>(s.events),
                     100.0 * static_cast<double>(s.events) / static_cast<double>(std::max<int64_t>(spread.events, 1)),
                     static_cast<long long>(s.toolUses));
}

}  // namespace

MonkeySpread Monkey::play(int64_t events, FrameTarget& target, bool report) {
    MonkeySpread spread;
    for (int64_t i = 0; i < events; ++i) {
        // The screen is read before the gesture, so an event that leads to another screen counts
        // for the one it began on.
        MonkeySpread::Screen& screen = screenOf(spread, target.screenName());
        ++screen.events;
        ++spread.events;
        // Shares in percent: 30 aimed taps, 10 taps anywhere, 15 tool uses, 11 drags, 7 two-finger
        // gestures, 4 back, 17 tilts, 6 trips to the background. On a screen without tools a roll
        // of 40 to 54 falls through to the drag, which then has 26. Changing one limit changes its
        // neighbour's share as well.
        const uint32_t roll = random_.uniform(100);
        if (roll < 30) {
            const Vec2 at = aimed(target);
            playDrag(target, at, at, 0);
        } else if (roll < 40) {
            const Vec2 at = anywhere();
            playDrag(target, at, at, 0);
        } else if (roll < 55 && useTool(target)) {
            ++screen.toolUses;
        } else if (roll < 66) {
            const Vec2 from = random_.uniform(2) ? aimed(target) : anywhere();
            playDrag(target, from, anywhere(), 1 + frames(60));
        }
        else if (roll < 73) twoFingers(target);
        else if (roll < 77) target.queue(plain(InputKind::Back));
        else if (roll < 94) tilts(target);
        else backgroundAndBack(target);
        // Mostly short pauses; now and then a long one so that timed transitions happen.
        target.runFrames(random_.uniform(10) == 0 ? 60 + frames(120) : frames(20));
        // One condition joined by || covers milestones and the end, so a run of exactly 10,000
        // events prints that line once.
        const int64_t done = i + 1;
        if (report && (done == 10'000 || done == 100'000 || done == 1'000'000 || done == events))
            std::fprintf(stderr, "monkey: %lld events, peak RSS %.1f MB\n", static_cast<long long>(done),
                         peakRssMegabytes());
    }
    if (report && events > 0) reportSpread(spread);
    return spread;
}

}  // namespace kite::runner
