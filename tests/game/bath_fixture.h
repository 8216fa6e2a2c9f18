// bath_fixture.h - the bath activity on the virtual clock, played by touches.
//
// BathTest starts BathView with "openLevelNo" 1 and drives it the way a child does:
// touches on the panel tools, moves that bring a tool's working area over a spot's
// hit square (the soap's 20 x 20 square, the towel's 50 x 50 square above the
// finger, the shower's first spray probe), releases. Needs the generated assets.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "bath/BathView.h"
#include "utils/SkeletonSprite.h"
#include "core/director.h"
#include "shell/globals.h"
#include "shell_fixture.h"
#include "store/key_value_store.h"

class BathTest : public GameTest {
protected:
    // Runs a fresh bath as the first scene.
    void start();
    BathView* bath() const { return screen<BathView>(); }
    const BathState& state() const { return bath()->state(); }

    void move(kite::Vec2 p);
    void down(kite::Vec2 p);
    void up();
    void back();

    // Centre of a tool's picture in the panel, and of a spot's hit square.
    kite::Vec2 panelCentre(int tool) const;
    static kite::Vec2 centreOf(const BathSpot& spot);

    // Touches the tool in the panel (the finger stays down).
    void pickUp(int tool);
    // Lifts the finger and waits out the touch block.
    void release();
    // One move that puts the held tool's working area on the spot's square.
    void soapOver(const BathSpot& spot);
    void showerOver(const BathSpot& spot);
    void towelOver(const BathSpot& spot);

    // Picks up the tool and moves it over the spots its phase needs until the phase
    // completes (the finger stays down).
    void workUntilDone(int tool);
    // Whole phases by touches: workUntilDone, then release.
    void soapEverything();
    void showerEverything();
    void towelEverything();

    // Ids of the effects started for `file`, in order.
    std::vector<int64_t> idsOf(const std::string& file) const;
    bool stopped(int64_t id) const;

    kite::Vec2 lastTouch_;
};

// --- definitions ---
inline constexpr float kBathViewHeight = 768;

inline void BathTest::start() {
    REQUIRE_ASSETS();
    kite::KeyValueStore::instance().setInt(kKeyOpenLevelNo, 1);
    show("BathView");
    ASSERT_NE(bath(), nullptr);
}

inline void BathTest::move(kite::Vec2 p) {
    lastTouch_ = p;
    kite::Director::instance().input().touchMoved(0, p.x, kBathViewHeight - p.y);
    frames(1);
}

inline void BathTest::down(kite::Vec2 p) {
    lastTouch_ = p;
    touchDown(p.x, p.y);
    frames(1);
}

inline void BathTest::up() {
    touchUp(lastTouch_.x, lastTouch_.y);
    frames(1);
}

inline void BathTest::back() {
    kite::Director::instance().input().backKey();
    frames(1);
}

inline kite::Vec2 BathTest::panelCentre(int tool) const {
    kite::Vec2 c = centre(*bath()->panelTool(tool));
    // The shower hangs half off the right edge: touch its visible half.
    if (c.x > 1000) c.x = 1000;
    return c;
}

inline kite::Vec2 BathTest::centreOf(const BathSpot& spot) {
    return {spot.square.origin.x + spot.square.size.width / 2,
            spot.square.origin.y + spot.square.size.height / 2};
}

inline void BathTest::pickUp(int tool) { down(panelCentre(tool)); }

inline void BathTest::release() {
    up();
    seconds(0.3);
}

inline void BathTest::soapOver(const BathSpot& spot) {
    // The soap's square starts at the finger + (0, 80) and is 20 wide.
    const kite::Vec2 c = centreOf(spot);
    move({c.x - 10, c.y - 90});
}

inline void BathTest::showerOver(const BathSpot& spot) {
    // Probe 1 sits at a fixed offset from the held shower, which follows the finger
    // from x 560 on.
    const kite::Vec2 held = bath()->handTool(kShower)->position();
    const kite::Vec2 probe = bath()->probeArea(1).origin;
    const kite::Vec2 c = centreOf(spot);
    const kite::Vec2 finger{c.x - 2.5f - (probe.x - held.x), c.y - 2.5f - (probe.y - held.y)};
    EXPECT_GE(finger.x, 560) << "the shower would be clamped";
    move(finger);
}

inline void BathTest::towelOver(const BathSpot& spot) {
    // The towel's square starts at the finger + (0, 30) and is 50 wide.
    const kite::Vec2 c = centreOf(spot);
    move({c.x - 25, c.y - 55});
}

inline void BathTest::workUntilDone(int tool) {
    std::vector<const BathSpot*> spots;
    auto add = [&spots](const auto& list) {
        for (const BathSpot& s : list) spots.push_back(&s);
    };
    if (tool != kTowel) add(bath()->foam());
    if (tool == kSoap)
        add(bath()->dust());
    else
        add(bath()->drops());
    const int phase = state().phase;
    pickUp(tool);
    if (tool == kShower) move({700, 400});  // the first move places the held shower
    for (size_t i = 0; i < spots.size() && state().phase == phase; ++i) {
        if (tool == kSoap) soapOver(*spots[i]);
        if (tool == kShower) showerOver(*spots[i]);
        if (tool == kTowel) towelOver(*spots[i]);
    }
}

inline void BathTest::soapEverything() {
    workUntilDone(kSoap);
    release();
}

inline void BathTest::showerEverything() {
    workUntilDone(kShower);
    release();
}

inline void BathTest::towelEverything() {
    workUntilDone(kTowel);
    release();
}

inline std::vector<int64_t> BathTest::idsOf(const std::string& file) const {
    std::vector<int64_t> ids;
    for (const kite::TraceEvent& e : events("sound"))
        if (e.str("op") == "effect" && e.str("file") == file) ids.push_back(e.integer("id"));
    return ids;
}

inline bool BathTest::stopped(int64_t id) const {
    bool started = false;
    for (const kite::TraceEvent& e : events("sound")) {
        const std::string op = e.str("op");
        if (op == "effect" && e.integer("id") == id) started = true;
        if (started && (op == "stopall" || (op == "stop" && e.integer("id") == id))) return true;
    }
    return false;
}
