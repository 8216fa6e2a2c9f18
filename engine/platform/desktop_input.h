// desktop_input.h - mouse and keyboard stand in for a phone's touch screen and sensors.
//
// Mouse = finger 0. The right button adds finger 1 at the point mirrored about the
// view centre, so one drag pinches and turns. Escape / Backspace = the back key. The
// arrow keys tilt the device while held (up/down: y +0.5/-0.5, left/right: x
// -0.5/+0.5); a sample goes out every accelerometerInterval() seconds of advance().
// Minimising or losing focus = background; restored and focused again = foreground.
// Free of SDL so that the mapping is testable on its own; window.cpp feeds it.
#pragma once

#include "platform/window_listener.h"

namespace kite {

enum class MouseButton { Left, Right };
enum class DesktopKey { Back, Up, Down, Left, Right };

class DesktopInput {
public:
    explicit DesktopInput(WindowListener& listener) : listener_(listener) {}

    // View size in pixels; the mirror point of finger 1 depends on it.
    void setViewSize(int width, int height) { viewW_ = width, viewH_ = height; }
    void mouseButton(MouseButton button, bool down, float x, float y);
    void mouseMove(float x, float y);
    void key(DesktopKey key, bool down);
    void focus(bool focused);
    void minimized(bool minimized);
    // Time passes: sends the accelerometer sample when one is due.
    void advance(float dt);

    bool inBackground() const { return background_; }
    // Current tilt from the held arrow keys.
    float tiltX() const { return 0.5f * (right_ - left_); }
    float tiltY() const { return 0.5f * (up_ - down_); }

private:
    void fingers(TouchPoint out[2]) const;
    void send(TouchPhase phase, bool first, bool second);
    void updateBackground();

    WindowListener& listener_;
    int viewW_ = 1024, viewH_ = 768;
    float mouseX_ = 0, mouseY_ = 0;
    bool leftDown_ = false, rightDown_ = false;
    int up_ = 0, down_ = 0, left_ = 0, right_ = 0;
    float sinceSample_ = 0;
    bool focused_ = true, minimized_ = false, background_ = false;
};

}  // namespace kite
