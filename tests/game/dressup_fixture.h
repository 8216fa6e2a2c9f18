// dressup_fixture.h - the dress-up activity on the virtual clock, played by touches.
//
// DressupTest starts DressupView with a chosen "openLevelNo" and, unless asked not
// to, waits until the button column has slid in. Fingers are told apart by id;
// pair() delivers one event that carries two moving fingers, as a multi-touch
// screen does. Points are design units (the runner's view has its origin at the top
// left). Needs the generated assets (picture sizes make the hit boxes).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/director.h"
#include "dressup/DressupView.h"
#include "dressup/Dressup_View.h"
#include "shell/globals.h"
#include "shell_fixture.h"
#include "store/key_value_store.h"

class DressupTest : public GameTest {
protected:
    static constexpr float kViewHeight = 768;
    static constexpr double kSlideInSeconds = 1.2;  // 0.6 s wait + 0.5 s slide, and a bit

    void start(int openLevelNo = 3, bool waitForColumn = true) {
        REQUIRE_ASSETS();
        kite::KeyValueStore::instance().setInt(kKeyOpenLevelNo, openLevelNo);
        show("DressupView");
        ASSERT_NE(view(), nullptr);
        if (waitForColumn) seconds(kSlideInSeconds);
    }
    DressupView* view() const { return screen<DressupView>(); }
    const DressupState& state() const { return view()->state(); }
    kite::Sprite* cap() const { return view()->worn(kCap); }
    std::string wornFile(DressCategory c) const { return view()->worn(c)->file(); }

    // One finger, one event, one frame.
    void down(int finger, kite::Vec2 p) { send(kite::TouchPhase::Began, {{finger, p}}); }
    void move(int finger, kite::Vec2 p) { send(kite::TouchPhase::Moved, {{finger, p}}); }
    void up(int finger, kite::Vec2 p) { send(kite::TouchPhase::Ended, {{finger, p}}); }
    // Fingers 0 and 1 move in one event.
    void pair(kite::Vec2 p0, kite::Vec2 p1) { send(kite::TouchPhase::Moved, {{0, p0}, {1, p1}}); }
    void tapAt(kite::Vec2 p) {
        down(0, p);
        up(0, p);
    }
    void tapButton(DressCategory c) { tapAt(centre(*view()->button(c))); }
    void tapButton(DressCategory c, int times) {
        for (int i = 0; i < times; ++i) tapButton(c);
    }
    void back() {
        kite::Director::instance().input().backKey();
        frames(1);
    }
    // Where the panel item is drawn, in design units.
    static kite::Vec2 drawnAt(const kite::Node* item) {
        return item->parent()->convertToWorldSpace(item->position());
    }
    int storedLevel() const {
        return kite::KeyValueStore::instance().getInt(kKeyOpenLevelNo);
    }
    // Effects started whose file begins with `prefix`.
    std::vector<std::string> effectsStarting(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const kite::TraceEvent& e : events("sound"))
            if (e.str("op") == "effect" && e.str("file").starts_with(prefix))
                out.push_back(e.str("file"));
        return out;
    }

private:
    struct Finger {
        int id;
        kite::Vec2 at;
    };
    void send(kite::TouchPhase phase, std::vector<Finger> fingers) {
        std::vector<kite::TouchPoint> points;
        for (const Finger& f : fingers) points.push_back({f.id, f.at.x, kViewHeight - f.at.y});
        kite::Director::instance().input().touches(phase, points);
        frames(1);
    }
};
