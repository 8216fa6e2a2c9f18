// player.cpp - script playback and the monkey.
#include "runner/player.h"

#include "runner/frame_clock.h"

namespace kite::runner {
namespace {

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
    target.queue(touch(InputKind::Down, from, finger));
    target.runFrames(1);
    for (int64_t i = 1; i <= frames; ++i) {
        target.queue(touch(InputKind::Move, lerp(from, to, static_cast<double>(i) / frames), finger));
        target.runFrames(1);
    }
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
            case CommandKind::Shot: ok = target.shot(c.file) && ok; break;
            case CommandKind::Dump: ok = target.dump(c.file) && ok; break;
        }
    }
    return ok;
}

Monkey::Monkey(uint64_t seed) : random_(seed ^ 0x6d6f6e6b65795eedULL) {}

int64_t Monkey::frames(int64_t most) { return random_.uniform(static_cast<uint32_t>(most) + 1); }

Vec2 Monkey::anywhere() {
    return {random_.unit() * kDesignWidth, random_.unit() * kDesignHeight};
}

Vec2 Monkey::aimed(FrameTarget& target) {
    const std::vector<Vec2> spots = target.hotSpots();
    if (spots.empty()) return anywhere();
    const Vec2 p = spots[random_.uniform(static_cast<uint32_t>(spots.size()))];
    return {p.x + random_.symmetric() * 8, p.y + random_.symmetric() * 8};
}

void Monkey::twoFingers(FrameTarget& target) {
    const Vec2 a0 = anywhere(), b0 = anywhere(), a1 = anywhere(), b1 = anywhere();
    const int64_t n = 1 + frames(40);
    twoInTurn(target, InputKind::Down, at(a0, 0), at(b0, 1), frames(3));
    for (int64_t i = 1; i <= n; ++i) {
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
    target.runFrames(1 + frames(60));
    target.queue(plain(InputKind::Foreground));
}

void Monkey::play(int64_t events, FrameTarget& target) {
    for (int64_t i = 0; i < events; ++i) {
        const uint32_t roll = random_.uniform(100);
        if (roll < 40) {
            const Vec2 at = aimed(target);
            playDrag(target, at, at, 0);
        } else if (roll < 55) {
            const Vec2 at = anywhere();
            playDrag(target, at, at, 0);
        } else if (roll < 70) {
            const Vec2 from = random_.uniform(2) ? aimed(target) : anywhere();
            playDrag(target, from, anywhere(), 1 + frames(60));
        }
        else if (roll < 78) twoFingers(target);
        else if (roll < 83) target.queue(plain(InputKind::Back));
        else if (roll < 95) tilts(target);
        else backgroundAndBack(target);
        // Mostly short pauses; now and then a long one so that timed transitions happen.
        target.runFrames(random_.uniform(10) == 0 ? 60 + frames(120) : frames(20));
    }
}

}  // namespace kite::runner
