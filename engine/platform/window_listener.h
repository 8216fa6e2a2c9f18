// window_listener.h - what a window loop drives: frames and device input.
//
// The desktop window (window.h) and its input translation (desktop_input.h) call
// these; the game's desktop main implements them by feeding the engine (touches go
// straight to Director::instance().input().touches()). Plain virtual interface,
// every input hook optional. Depends on core/input.h for TouchPoint and TouchPhase.
#pragma once

#include <span>

#include "core/input.h"

namespace kite {

class WindowListener {
public:
    virtual ~WindowListener() = default;
    // Advance the game by dt seconds of real time and draw one frame into the current
    // context (the window presents it afterwards).
    virtual void frame(float dt) = 0;
    // The fingers that changed in one event, in view pixels (origin top-left of the
    // drawable); id 0 = the mouse, 1 = the mirrored second finger. Moved carries every
    // finger that is down.
    virtual void touches(TouchPhase, std::span<const TouchPoint>) {}
    virtual void backKey() {}
    // One accelerometer sample in g (x right, y up, z out of the screen).
    virtual void acceleration(double, double, double) {}
    // Seconds between accelerometer samples the running layer asked for; 0 = none.
    virtual float accelerometerInterval() const { return 0; }
    virtual void background() {}
    virtual void foreground() {}
    // The drawable changed size (pixels); the viewport should cover it all.
    virtual void resized(int, int) {}
};

}  // namespace kite
