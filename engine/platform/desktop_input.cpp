// desktop_input.cpp - mouse, keys and window state turned into phone-like input.
#include "platform/desktop_input.h"

#include <algorithm>
#include <cmath>

namespace kite {

// Finger 0 at the mouse, finger 1 mirrored about the view centre.
void DesktopInput::fingers(TouchPoint out[2]) const {
    out[0] = {0, mouseX_, mouseY_};
    out[1] = {1, static_cast<float>(viewW_) - mouseX_, static_cast<float>(viewH_) - mouseY_};
}

void DesktopInput::send(TouchPhase phase, bool first, bool second) {
    TouchPoint all[2];
    fingers(all);
    TouchPoint chosen[2];
    int n = 0;
    if (first) chosen[n++] = all[0];
    if (second) chosen[n++] = all[1];
    if (n > 0) listener_.touches(phase, std::span<const TouchPoint>(chosen, static_cast<size_t>(n)));
}

void DesktopInput::mouseButton(MouseButton button, bool down, float x, float y) {
    mouseX_ = x, mouseY_ = y;
    const bool wasAny = leftDown_ || rightDown_;
    const bool wasRight = rightDown_;
    (button == MouseButton::Left ? leftDown_ : rightDown_) = down;
    const bool isAny = leftDown_ || rightDown_;
    const bool first = wasAny != isAny;          // finger 0 lives while any button is down
    const bool second = wasRight != rightDown_;  // finger 1 while the right one is
    if (first || second) send(down ? TouchPhase::Began : TouchPhase::Ended, first, second);
}

void DesktopInput::mouseMove(float x, float y) {
    mouseX_ = x, mouseY_ = y;
    if (leftDown_ || rightDown_) send(TouchPhase::Moved, true, rightDown_);
}

void DesktopInput::key(DesktopKey key, bool down) {
    const int held = down ? 1 : 0;
    switch (key) {
        case DesktopKey::Back:
            if (down) listener_.backKey();
            break;
        case DesktopKey::Up: up_ = held; break;
        case DesktopKey::Down: down_ = held; break;
        case DesktopKey::Left: left_ = held; break;
        case DesktopKey::Right: right_ = held; break;
    }
}

void DesktopInput::focus(bool focused) {
    focused_ = focused;
    updateBackground();
}

void DesktopInput::minimized(bool minimized) {
    minimized_ = minimized;
    updateBackground();
}

void DesktopInput::updateBackground() {
    const bool background = minimized_ || !focused_;
    if (background == background_) return;
    background_ = background;
    if (background) {
        // A finger cannot stay down while the app is away: the phone cancels it.
        if (leftDown_ || rightDown_) send(TouchPhase::Cancelled, true, rightDown_);
        leftDown_ = rightDown_ = false;
        up_ = down_ = left_ = right_ = 0;
        listener_.background();
    } else {
        listener_.foreground();
    }
}

void DesktopInput::advance(float dt) {
    const float interval = listener_.accelerometerInterval();
    if (interval <= 0 || background_) {
        sinceSample_ = 0;
        return;
    }
    sinceSample_ += dt;
    if (sinceSample_ < interval) return;
    // One sample per due interval at most; a long stall does not send a burst.
    sinceSample_ = std::fmod(sinceSample_, interval);
    const double x = tiltX(), y = tiltY();
    const double z = -std::sqrt(std::max(0.0, 1.0 - x * x - y * y));  // face up, unit length
    listener_.acceleration(x, y, z);
}

}  // namespace kite
