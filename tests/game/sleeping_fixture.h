// sleeping_fixture.h - the sleeping activity on the virtual clock, played by taps on
// its buttons and toys and by tilts of the device.
//
// SleepingTest starts SleepingView with "openLevelNo" 7 (the globals that hold the
// last tilt start at 0 at every start, as in a fresh process: the scene reads
// what an earlier visit left there) and stamps every trace event with the
// virtual time of the frame it happened in (seconds since the scene was built).
// Tilts go through the engine's input with the virtual time as their time stamp;
// the fixture keeps them 0.6 s apart, beyond the scene's 0.5 s accelerometer
// interval, so every one is delivered. The framework fixture's helpers (effects
// started, the baby's track operations, panel taps) come with it. Needs the
// generated assets.
#pragma once

#include <string>
#include <vector>

#include "core/trace.h"
#include "framework_fixture.h"
#include "particles/particle_system.h"
#include "shell/globals.h"
#include "sleeping/SleepingView.h"
#include "store/key_value_store.h"

// A trace event and the virtual time it happened at.
struct Timed {
    double t;
    kite::TraceEvent event;
};

class SleepingTest : public ActivityTest {
protected:
    // Both: the effects started, and the times one file was started.
    using ActivityTest::played;
    using GameTest::played;

    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr double kTiltGap = 0.6;  // between two tilts
    static constexpr double kGrown = 1.8;    // the buttons have grown in

    void SetUp() override {
        ActivityTest::SetUp();
        sink_ = kite::addTraceSink([this](const kite::TraceEvent& e) { timed_.push_back({now(), e}); });
    }
    void TearDown() override {
        kite::removeTraceSink(sink_);
        ActivityTest::TearDown();
    }

    // Runs a fresh scene as the first one (the clock and the trace start again); the
    // stored progress is `openLevel`.
    void start(int openLevel = 7) {
        REQUIRE_ASSETS();
        kite::Director::instance().reset();
        AccelerometerX = AccelerometerY = AccelerometerZ = 0;
        kite::KeyValueStore::instance().setInt(kKeyOpenLevelNo, openLevel);
        trace->clear();
        timed_.clear();
        show("SleepingView");
        ASSERT_NE(view(), nullptr);
    }
    // start(), then waits until the buttons can be pressed.
    void startGrown(int openLevel = 7) {
        start(openLevel);
        seconds(kGrown - now());
    }
    SleepingView* view() const { return screen<SleepingView>(); }
    const SleepingState& state() const { return view()->state(); }
    double now() const { return kite::Director::instance().frameCount() * kFrame; }

    // One accelerometer sample of vertical tilt y, then one frame.
    void tilt(double y) {
        kite::Director::instance().input().acceleration(0, y, 0, now());
        frames(1);
    }
    // Tilted up, then down: one rock once the backdrop is free.
    void rock() {
        tilt(0.5);
        seconds(kTiltGap);
        tilt(-0.5);
        seconds(kTiltGap);
    }
    void rocks(int n) {
        for (int i = 0; i < n; ++i) rock();
    }
    void press(const kite::Node* button) { tap(centre(*button)); }
    void back() {
        kite::Director::instance().input().backKey();
        frames(1);
    }

    // Events of `kind` from time `from` on, with their times.
    std::vector<Timed> since(double from, const std::string& kind) const {
        std::vector<Timed> out;
        for (const Timed& e : timed_)
            if (e.t >= from - 1e-9 && e.event.kind == kind) out.push_back(e);
        return out;
    }
    // "start FILE", "stop ID" and "stopall" sound operations from `from` on, each
    // with its time.
    struct SoundOp {
        double t;
        std::string what;
    };
    std::vector<SoundOp> soundOps(double from) const {
        std::vector<SoundOp> out;
        for (const Timed& e : since(from, "sound")) {
            const std::string op = e.event.str("op");
            if (op == "effect") out.push_back({e.t, "start " + e.event.str("file")});
            if (op == "stop") out.push_back({e.t, "stop " + std::to_string(e.event.integer("id"))});
            if (op == "stopall") out.push_back({e.t, "stopall"});
        }
        return out;
    }
    // Times the store was written, as "key=value".
    std::vector<std::string> storeWrites() const {
        std::vector<std::string> out;
        for (const kite::TraceEvent& e : events("store"))
            if (e.str("op") == "set") out.push_back(e.str("key") + "=" + std::to_string(e.integer("value")));
        return out;
    }
    int storedLevel() const { return kite::KeyValueStore::instance().getInt(kKeyOpenLevelNo); }

    std::vector<Timed> timed_;

private:
    int sink_ = -1;
};
