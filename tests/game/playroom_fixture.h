// playroom_fixture.h - the garden and the toy room on the virtual clock, played by
// touches the way a child plays them.
//
// PlayroomTest starts a room (GardenView or ToyView) with a given "openLevelNo",
// waits for a want to be shown and for the room to take touches again, taps toys
// where they are drawn and stacks rings by dragging them from their home onto the
// drop zone (the ring is drawn 40 units above the finger). The slate's visit goes
// through the real paint activity, left by its close button or the back key. Needs
// the generated assets.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/director.h"
#include "framework_fixture.h"
#include "garden/PlayroomLayer.h"
#include "shell/globals.h"
#include "skeleton/skeleton_node.h"
#include "store/key_value_store.h"

// One element of a room as built: picture (skeleton file for the baby, "" for the
// settings panel), design position, z, x scale, opacity, anchor.
struct Built {
    std::string name;
    float x, y;
    int z;
    float scale = 1;
    int opacity = 255;
    kite::Vec2 anchor{0.5f, 0.5f};
};

// The five loose rings, their shadows and the stacked rings as a room adds them,
// from its ring table (home, shadow) at loose z 2, shadow z 1, stacked z 3..7.
inline std::vector<Built> ringElements(const std::array<RingPlace, kRingCount>& table) {
    std::vector<Built> out;
    for (int n = 1; n <= kRingCount; ++n)
        out.push_back({"garden_ringout_" + std::to_string(n) + ".png", table[n - 1].home.x,
                       table[n - 1].home.y, 2, 1, 255, n == 5 ? kite::Vec2{0.5f, 0} : kite::Vec2{0.5f, 0.5f}});
    for (int n = 1; n <= kRingCount; ++n)
        out.push_back({"garden_ringout_s_" + std::to_string(n) + ".png", table[n - 1].shadow.x,
                       table[n - 1].shadow.y, 1, 1, 255, n == 5 ? kite::Vec2{0.4f, 0} : kite::Vec2{0.5f, 0.5f}});
    for (int n = 1; n <= kRingCount; ++n)
        out.push_back({"garden_ringin_" + std::to_string(n) + ".png", 0, 0, n + 2, 1, 0});
    return out;
}

// The layer's children are `added` (in the order the room adds them), drawn in z
// order with ties in the order of addition.
inline void expectBuilt(const kite::Layer& layer, std::vector<Built> added) {
    std::stable_sort(added.begin(), added.end(), [](const Built& a, const Built& b) { return a.z < b.z; });
    ASSERT_EQ(layer.children().size(), added.size());
    for (size_t i = 0; i < added.size(); ++i) {
        const Built& e = added[i];
        const kite::Node* n = layer.children()[i];
        SCOPED_TRACE(e.name + " at " + std::to_string(i));
        EXPECT_EQ(n->displayName(), e.name);
        EXPECT_EQ(n->zOrder(), e.z);
        EXPECT_FLOAT_EQ(n->position().x, e.x);
        EXPECT_FLOAT_EQ(n->position().y, e.y);
        EXPECT_FLOAT_EQ(n->scaleX(), e.scale);
        EXPECT_FLOAT_EQ(n->scaleY(), e.scale);
        EXPECT_EQ(n->opacity(), e.opacity);
        if (!e.name.empty() && e.name.find(".json") == std::string::npos) {
            EXPECT_EQ(n->anchorPoint(), e.anchor);
        }
    }
}

class PlayroomTest : public ActivityTest {
protected:
    // Where the paint activity's close button is drawn.
    static constexpr kite::Vec2 kPaintClose{962, 714};

    void SetUp() override {
        ActivityTest::SetUp();
        sink_ = kite::addTraceSink([this](const kite::TraceEvent& e) {
            log_.push_back({kite::Director::instance().totalTime(), e});
        });
    }
    void TearDown() override {
        kite::removeTraceSink(sink_);
        ActivityTest::TearDown();
    }

    // Every trace event since the test began, stamped with the virtual time of the
    // director's clock when it happened.
    const std::vector<Stamped>& log() const { return log_; }
    // Forgets what was recorded, with the trace (the director's clock restarts with
    // the director).
    void forget() {
        log_.clear();
        trace->clear();
    }
    // The times `file` was started as an effect.
    std::vector<double> startsOf(const std::string& file) const {
        std::vector<double> out;
        for (const Stamped& s : only(log_, "sound", "file", file))
            if (s.event.str("op") == "effect") out.push_back(s.t);
        return out;
    }
    double now() const { return kite::Director::instance().totalTime(); }

    // Runs `screen` as the first scene with "openLevelNo" at `openLevelNo`.
    void start(const std::string& screen, int openLevelNo) {
        REQUIRE_ASSETS();
        kite::KeyValueStore::instance().setInt(kKeyOpenLevelNo, openLevelNo);
        show(screen);
        ASSERT_NE(room(), nullptr);
    }
    PlayroomLayer* room() const { return screen<PlayroomLayer>(); }
    kite::Sprite* element(PlayroomRole role) const { return room()->element(role); }
    bool bubbleMoving() const { return element(PlayroomRole::Bubble)->numberOfRunningActions() > 0; }
    // The room takes a tap: its touches are on and allowed, the bubble is still.
    bool ready() const { return room()->isTouchEnabled() && room()->touchAllowed() && !bubbleMoving(); }

    // Steps until `want` is the current want and the room takes a tap; the seconds it took.
    double waitForWant(int want, double limit = 15) {
        const double s = secondsUntil([&] { return room()->currentWant() == want && ready(); }, limit);
        EXPECT_GE(s, 0) << "want " << want << " not ready within " << limit << " s";
        return s;
    }
    void tapElement(PlayroomRole role) { tap(centre(*element(role))); }
    void move(kite::Vec2 p) {
        touchMove(p.x, p.y);
        frames(1);
    }

    // The finger that holds a ring in the middle of the drop zone.
    kite::Vec2 dropFinger() const {
        const kite::Rect& zone = room()->room().dropZone;
        return {zone.origin.x + zone.size.width / 2, zone.origin.y + zone.size.height / 2 - 40};
    }
    // Down on ring n at its home, moves to `finger` in `steps` moves, up.
    void dragRing(int n, kite::Vec2 finger, int steps = 6) {
        const kite::Vec2 from = room()->looseRing(n)->position();
        touchDown(from.x, from.y);
        frames(1);
        for (int i = 1; i <= steps; ++i)
            move({from.x + (finger.x - from.x) * i / steps, from.y + (finger.y - from.y) * i / steps});
        touchUp(finger.x, finger.y);
        frames(1);
    }
    // Stacks ring n onto the pole and waits until the room takes touches again.
    void stackRing(int n) {
        dragRing(n, dropFinger());
        secondsUntil([&] { return ready() || room()->wantDone(kRingsWant); }, 1);
    }

    // Meets `want` by touches once the room takes them: a tap on its toy, the five
    // rings stacked, or the slate and a visit to the paint activity.
    void meet(int want, bool leavePaintByBackKey = false) {
        switch (want) {
        case kBallWant: tapElement(PlayroomRole::Ball); break;
        case kCarWant: tapElement(PlayroomRole::Car); break;
        case kRingsWant:
            for (int n = 1; n <= kRingCount; ++n) stackRing(n);
            break;
        case kSlateWant:
            openPaint();
            ASSERT_EQ(sceneName(), "PaintView");
            seconds(1);
            leavePaint(leavePaintByBackKey);
            break;
        default: tapElement(PlayroomRole::Horse); break;
        }
    }
    // The wants played by touches, each after waiting for it.
    void playBall() { play(kBallWant); }
    void playCar() { play(kCarWant); }
    void playPyramid() { play(kRingsWant); }
    void playSlate(bool byBackKey) { play(kSlateWant, byBackKey); }
    void play(int want, bool leavePaintByBackKey = false) {
        waitForWant(want, 20);
        meet(want, leavePaintByBackKey);
    }
    // A tap on the slate; the paint activity is on top two frames later.
    void openPaint() {
        tapElement(PlayroomRole::Slate);
        frames(2);
    }
    // Leaves the paint activity by its close button or the back key; the room
    // underneath runs again after the next frame.
    void leavePaint(bool byBackKey) {
        if (byBackKey) {
            kite::Director::instance().input().backKey();
            frames(1);
        } else {
            tap(kPaintClose);
        }
        frames(1);
    }

    // The only effect since the trace was cleared is "a aw.mp3", once, as the
    // baby's voice (a head shake).
    void expectOnlyAAw() const {
        const std::vector<Played> p = played();
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0].file, "a aw.mp3");
        EXPECT_FALSE(p[0].loop);
        EXPECT_EQ(room()->voiceId(), p[0].id);
    }

    // The finale as it starts: the particles at the top centre, the happy baby with
    // its looping sound, no touches, the panel disabled.
    void expectFinale() const {
        const std::vector<kite::TraceEvent> particles = events("particle");
        ASSERT_FALSE(particles.empty());
        EXPECT_EQ(particles.back().str("file"), "fullscreenMulti.plist");
        EXPECT_EQ(particles.back().integer("x"), 512);
        EXPECT_EQ(particles.back().integer("y"), 768);
        EXPECT_EQ(particles.back().integer("z"), 249);
        EXPECT_EQ(room()->baby()->currentAnimation(0), "final_happy");
        ASSERT_FALSE(played().empty());
        EXPECT_EQ(played().back().file, "final happy.mp3");
        EXPECT_TRUE(played().back().loop);
        EXPECT_FALSE(room()->isTouchEnabled());
        EXPECT_FALSE(room()->gearItem()->isEnabled());
        EXPECT_FALSE(room()->isScheduled(&ActivityLayer::Random_Expression));
    }

    // Times `file` was started.
    int heard(const std::string& file) const { return GameTest::played(file); }

    // The trace's effects as "file", in order.
    std::vector<std::string> effectFiles() const {
        std::vector<std::string> out;
        for (const Played& p : played()) out.push_back(p.file);
        return out;
    }

private:
    int sink_ = 0;
    std::vector<Stamped> log_;
};
