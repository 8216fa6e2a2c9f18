// Mouse, keys and window state as a phone's fingers, back key, tilt and lifecycle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop_input.h"

namespace kite {
namespace {

// Writes every call as one line, e.g. "began 0@10,20 1@1014,748".
struct Recorder : WindowListener {
    std::vector<std::string> log;
    float interval = 0;
    void frame(float) override {}
    void touches(TouchPhase phase, std::span<const TouchPoint> points) override {
        static const char* names[] = {"began", "moved", "ended", "cancelled"};
        std::string line = names[int(phase)];
        for (const TouchPoint& p : points)
            line += " " + std::to_string(p.id) + "@" + std::to_string(int(p.x)) + "," +
                    std::to_string(int(p.y));
        log.push_back(line);
    }
    void backKey() override { log.push_back("back"); }
    void acceleration(double x, double y, double z) override {
        char text[64];
        std::snprintf(text, sizeof text, "tilt %.2f %.2f %.2f", x, y, z);
        log.push_back(text);
    }
    float accelerometerInterval() const override { return interval; }
    void background() override { log.push_back("background"); }
    void foreground() override { log.push_back("foreground"); }
};

using Lines = std::vector<std::string>;

TEST(DesktopInput, LeftButtonIsOneFinger) {
    Recorder r;
    DesktopInput in(r);
    in.mouseMove(5, 5);  // hovering touches nothing
    in.mouseButton(MouseButton::Left, true, 10, 20);
    in.mouseMove(30, 40);
    in.mouseButton(MouseButton::Left, false, 31, 41);
    EXPECT_EQ(r.log, (Lines{"began 0@10,20", "moved 0@30,40", "ended 0@31,41"}));
}

TEST(DesktopInput, RightButtonDragsASecondFingerMirroredAboutTheCentre) {
    Recorder r;
    DesktopInput in(r);
    in.setViewSize(1000, 800);
    in.mouseButton(MouseButton::Right, true, 100, 200);
    in.mouseMove(400, 300);
    in.mouseButton(MouseButton::Right, false, 400, 300);
    EXPECT_EQ(r.log, (Lines{"began 0@100,200 1@900,600", "moved 0@400,300 1@600,500",
                            "ended 0@400,300 1@600,500"}));
}

TEST(DesktopInput, ButtonsPressedTogetherShareFingerZero) {
    Recorder r;
    DesktopInput in(r);
    in.setViewSize(100, 100);
    in.mouseButton(MouseButton::Left, true, 10, 10);
    in.mouseButton(MouseButton::Right, true, 10, 10);   // adds finger 1 only
    in.mouseButton(MouseButton::Left, false, 20, 20);   // finger 0 stays: right still down
    in.mouseButton(MouseButton::Right, false, 20, 20);  // the last button lifts both
    EXPECT_EQ(r.log, (Lines{"began 0@10,10", "began 1@90,90", "ended 0@20,20 1@80,80"}));
}

TEST(DesktopInput, EscapeAndBackspaceAreTheBackKeyOnPressOnly) {
    Recorder r;
    DesktopInput in(r);
    in.key(DesktopKey::Back, true);
    in.key(DesktopKey::Back, false);
    EXPECT_EQ(r.log, (Lines{"back"}));
}

TEST(DesktopInput, ArrowsTiltWhileHeldSampledAtTheAskedInterval) {
    Recorder r;
    DesktopInput in(r);
    in.advance(1.0f);  // no interval asked: no samples
    r.interval = 0.5f;
    in.key(DesktopKey::Up, true);
    in.advance(0.3f);
    in.advance(0.3f);  // 0.6 s: one sample
    in.key(DesktopKey::Up, false);
    in.key(DesktopKey::Left, true);
    in.key(DesktopKey::Down, true);
    in.advance(0.4f);  // 0.5 s since the last due time
    in.key(DesktopKey::Left, false);
    in.key(DesktopKey::Down, false);
    in.key(DesktopKey::Right, true);
    in.advance(3.0f);  // a stall sends one sample, not six
    in.key(DesktopKey::Right, false);
    in.advance(0.5f);  // nothing held: level
    EXPECT_EQ(r.log, (Lines{"tilt 0.00 0.50 -0.87", "tilt -0.50 -0.50 -0.71",
                            "tilt 0.50 0.00 -0.87", "tilt 0.00 0.00 -1.00"}));
}

TEST(DesktopInput, MinimiseOrFocusLossIsTheBackground) {
    Recorder r;
    DesktopInput in(r);
    in.mouseButton(MouseButton::Left, true, 1, 2);
    in.focus(false);     // goes away with the finger down: the touch is cancelled
    in.minimized(true);  // still away: no second event
    in.minimized(false);
    in.focus(true);
    in.mouseMove(5, 5);  // the button went up while away
    in.minimized(true);
    in.minimized(false);
    EXPECT_EQ(r.log, (Lines{"began 0@1,2", "cancelled 0@1,2", "background", "foreground",
                            "background", "foreground"}));
    EXPECT_FALSE(in.inBackground());
}

}  // namespace
}  // namespace kite
