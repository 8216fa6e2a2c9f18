// food_fixture.h - the feeding activity on the virtual clock, played by touches.
//
// FoodTest starts FoodView with "openLevelNo" 4 and a chosen seed and drives it the
// way a child does: a finger on a tool, moves that bring the finger into the scoop,
// mouth, drink or wipe zone, releases. Every trace event is also kept with the
// virtual time since the build (`heard`), so timelines read as times. Needs the
// generated assets (picture sizes decide the tools' boxes).
#pragma once

#include <string>
#include <vector>

#include "core/director.h"
#include "core/random.h"
#include "core/trace.h"
#include "food/FoodView.h"
#include "food/food_places.h"
#include "shell/globals.h"
#include "shell_fixture.h"
#include "store/key_value_store.h"

// A trace event and when it happened, in seconds since the scene was built.
struct Timed {
    double t;
    kite::TraceEvent event;
};

class FoodTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        sink_ = kite::addTraceSink([this](const kite::TraceEvent& e) {
            heard.push_back({kite::Director::instance().totalTime() - builtAt_, e});
        });
    }
    void TearDown() override {
        kite::removeTraceSink(sink_);
        GameTest::TearDown();
    }

    // A fresh feeding scene as the first scene, its random source seeded first.
    void start(uint64_t seed = 1);
    // The same, then waits until touches reach the scene (3 s after the build).
    void startPlaying(uint64_t seed = 1);
    FoodView* food() const { return screen<FoodView>(); }
    const FoodState& state() const { return food()->state(); }
    const FoodElements& el() const { return food()->elements(); }

    void down(kite::Vec2 p);
    void move(kite::Vec2 p);
    void up();
    void back();

    // Where a tool is drawn now (the centre of its box), in design units.
    kite::Vec2 at(const kite::Node* tool) const { return centre(*tool); }
    // A finger point inside a zone (its middle).
    static kite::Vec2 inside(const FoodZone& z) {
        return {z.corner.x + z.w / 2, z.corner.y + z.h / 2};
    }

    // One spoonful by touches: pick up, scoop, into the mouth, release once the
    // spoon is home (1 s after the spoonful).
    void spoonful();
    // The bottle or the glass to the drink zone, released once it went home.
    void drink(kite::Sprite* tool);
    // Picks up the tissue and makes `moves` moves over the mouth (finger stays down).
    void wipe(int moves);
    // Three spoonfuls, the milk, the water, and the wait until the tissue is out.
    void feedUpToTheTissue();

    // Seconds since the build.
    double now() const { return kite::Director::instance().totalTime() - builtAt_; }
    // Times (since the build) of the events of `kind` whose `key` is `value`.
    std::vector<double> times(const std::string& kind, const std::string& key,
                              const std::string& value) const;
    // When effect `id` was stopped (by id or by a stop-all), or -1.
    double stoppedAt(int64_t id) const;
    // Ids of the effects started for `file`, in order.
    std::vector<int64_t> idsOf(const std::string& file) const;
    // Files of the effects started after `from` seconds, in order.
    std::vector<std::string> effectsSince(double from) const;

    std::vector<Timed> heard;

private:
    int sink_ = 0;
    double builtAt_ = 0;
    kite::Vec2 finger_;
};

// --- definitions ---

inline void FoodTest::start(uint64_t seed) {
    REQUIRE_ASSETS();
    kite::KeyValueStore::instance().setInt(kKeyOpenLevelNo, 4);
    kite::random().seed(seed);
    builtAt_ = kite::Director::instance().totalTime();
    heard.clear();
    show("FoodView");
    ASSERT_NE(food(), nullptr);
}

inline void FoodTest::startPlaying(uint64_t seed) {
    start(seed);
    seconds(3.05);
    ASSERT_TRUE(food()->isTouchEnabled());
}

inline void FoodTest::down(kite::Vec2 p) {
    finger_ = p;
    touchDown(p.x, p.y);
    frames(1);
}

inline void FoodTest::move(kite::Vec2 p) {
    finger_ = p;
    kite::Director::instance().input().touchMoved(0, p.x, kDesignHeight - p.y);
    frames(1);
}

inline void FoodTest::up() {
    touchUp(finger_.x, finger_.y);
    frames(1);
}

inline void FoodTest::back() {
    kite::Director::instance().input().backKey();
    frames(1);
}

inline void FoodTest::spoonful() {
    down(at(el().spoon));
    move(inside(kScoopZone));
    seconds(1);
    move(inside(kMouthZone));
    seconds(1);
    up();
}

inline void FoodTest::drink(kite::Sprite* tool) {
    down(at(tool));
    move(inside(kDrinkZone));
    seconds(1.6);
    up();
}

inline void FoodTest::wipe(int moves) {
    down(at(el().tissue));
    // The tissue hangs 80 above the finger; its box then covers the wipe zone.
    const kite::Vec2 mouth = inside(kWipeZone);
    for (int i = 0; i < moves; ++i) move({mouth.x + static_cast<float>(i % 2), mouth.y - 80});
}

inline void FoodTest::feedUpToTheTissue() {
    for (int i = 0; i < 3; ++i) spoonful();
    seconds(0.5);
    drink(el().bottle);
    drink(el().glass);
    seconds(2.1);  // the tissue grows in over 1 s after a 1 s wait
}

inline std::vector<double> FoodTest::times(const std::string& kind, const std::string& key,
                                           const std::string& value) const {
    std::vector<double> out;
    for (const Timed& h : heard)
        if (h.event.kind == kind && h.event.str(key) == value) out.push_back(h.t);
    return out;
}

inline double FoodTest::stoppedAt(int64_t id) const {
    bool started = false;
    for (const Timed& h : heard) {
        if (h.event.kind != "sound") continue;
        const std::string op = h.event.str("op");
        if (op == "effect" && h.event.integer("id") == id) started = true;
        if (started && (op == "stopall" || (op == "stop" && h.event.integer("id") == id))) return h.t;
    }
    return -1;
}

inline std::vector<int64_t> FoodTest::idsOf(const std::string& file) const {
    std::vector<int64_t> ids;
    for (const Timed& h : heard)
        if (h.event.str("op") == "effect" && h.event.str("file") == file)
            ids.push_back(h.event.integer("id"));
    return ids;
}

inline std::vector<std::string> FoodTest::effectsSince(double from) const {
    std::vector<std::string> out;
    for (const Timed& h : heard)
        if (h.t >= from && h.event.kind == "sound" && h.event.str("op") == "effect")
            out.push_back(h.event.str("file"));
    return out;
}
