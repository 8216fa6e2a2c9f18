// Timer rule: one timer per node and callback, re-arming only changes the interval,
// cancelling an absent timer does nothing; counts, delays, long steps and intervals
// shorter than a frame.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "scene_fixture.h"

namespace {

using scenetest::SceneTest;

struct Probe : kite::Layer {
    std::vector<std::pair<std::string, double>> fires;
    std::function<void(Probe&)> onTick;
    void tick(float) {
        fires.emplace_back("tick", kite::Director::instance().totalTime());
        if (onTick) onTick(*this);
    }
    void other() { fires.emplace_back("other", kite::Director::instance().totalTime()); }
};

struct TimerCase {
    const char* name;
    std::function<void(Probe&)> arm;
    float seconds;
    float dt;
    std::vector<std::pair<std::string, double>> expected;
    std::function<void(Probe&)> rearm = {};  // run at `rearmAt`, when given
    float rearmAt = 0;
};
void PrintTo(const TimerCase& c, std::ostream* os) { *os << c.name; }

class TimerRule : public SceneTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerRule, FiresAtTheExpectedTimes) {
    const TimerCase& c = GetParam();
    Probe* p = runLayer<Probe>();
    c.arm(*p);
    if (c.rearm) {
        run(c.rearmAt, c.dt);
        c.rearm(*p);
    }
    run(c.seconds - c.rearmAt, c.dt);
    EXPECT_EQ(p->fires, c.expected);
}

const TimerCase kTimerCases[] = {
    {"repeating", [](Probe& p) { p.schedule(&Probe::tick, 2.0f); }, 6.5f, 0.25f,
     {{"tick", 2}, {"tick", 4}, {"tick", 6}}},
    {"once_after_delay", [](Probe& p) { p.scheduleOnce(&Probe::tick, 1.5f); }, 5, 0.25f,
     {{"tick", 1.5}}},
    {"rearmed_pending_once_timer_changes_nothing",
     [](Probe& p) {
         p.scheduleOnce(&Probe::tick, 3.0f);
         p.scheduleOnce(&Probe::tick, 1.0f);
         p.schedule(&Probe::tick, 0.5f);
     },
     6, 0.25f, {{"tick", 3}}},
    {"rearmed_repeating_timer_keeps_kind_and_delay_takes_interval",
     [](Probe& p) {
         p.schedule(&Probe::tick, 2.0f);
         p.schedule(&Probe::tick, 1.0f, 0, 0.5f);
     },
     3.1f, 0.25f, {{"tick", 1}, {"tick", 2}, {"tick", 3}}},
    // Re-arming later keeps the time already counted towards the next firing.
    {"once_timer_rearmed_while_pending_keeps_its_time",
     [](Probe& p) { p.scheduleOnce(&Probe::tick, 3.0f); }, 6, 0.25f, {{"tick", 3}},
     [](Probe& p) { p.scheduleOnce(&Probe::tick, 3.0f); }, 2},
    {"repeating_timer_rearmed_later_counts_on_from_its_last_firing",
     [](Probe& p) { p.schedule(&Probe::tick, 1.0f); }, 5.1f, 0.25f, {{"tick", 1}, {"tick", 3}, {"tick", 5}},
     [](Probe& p) { p.schedule(&Probe::tick, 2.0f); }, 1.5f},
    {"counted_timer_rearmed_later_keeps_its_count_and_first_delay",
     [](Probe& p) { p.schedule(&Probe::tick, 1.0f, 2, 0.5f); }, 5, 0.25f,
     {{"tick", 0.5}, {"tick", 1.5}, {"tick", 2.5}},
     [](Probe& p) { p.schedule(&Probe::tick, 1.0f); }, 1},
    {"cancel_of_absent_timer_does_nothing",
     [](Probe& p) {
         p.schedule(&Probe::other, 1.0f);
         p.unschedule(&Probe::tick);
         p.unschedule("nothing");
     },
     2, 0.25f, {{"other", 1}, {"other", 2}}},
    {"cancel_stops_only_that_callback",
     [](Probe& p) {
         p.schedule(&Probe::other, 1.0f);
         p.schedule(&Probe::tick, 1.0f);
         p.unschedule(&Probe::tick);
     },
     1, 0.25f, {{"other", 1}}},
    {"delay_then_repeat_count",
     [](Probe& p) { p.schedule(&Probe::tick, 1.0f, 2, 0.5f); }, 5, 0.25f,
     {{"tick", 0.5}, {"tick", 1.5}, {"tick", 2.5}}},
    {"every_step", [](Probe& p) { p.schedule(&Probe::tick); }, 1, 0.25f,
     {{"tick", 0.25}, {"tick", 0.5}, {"tick", 0.75}, {"tick", 1}}},
    {"long_step_fires_each_interval_it_covers",
     [](Probe& p) { p.schedule(&Probe::tick, 0.25f); }, 1, 1.0f,
     {{"tick", 1}, {"tick", 1}, {"tick", 1}, {"tick", 1}}},
    // Shorter than a frame (1/60 s): once a step, not once per interval the step covers.
    {"interval_below_a_frame_fires_once_a_step",
     [](Probe& p) { p.schedule(&Probe::tick, 0.0001f); }, 1, 0.25f,
     {{"tick", 0.25}, {"tick", 0.5}, {"tick", 0.75}, {"tick", 1}}},
    {"interval_below_a_frame_after_a_first_delay",
     [](Probe& p) { p.schedule(&Probe::tick, 0.01f, kite::kRepeatForever, 0.5f); }, 1, 0.25f,
     {{"tick", 0.5}, {"tick", 0.75}, {"tick", 1}}},
    {"callback_rearms_itself_with_a_new_interval",
     [](Probe& p) {
         p.onTick = [](Probe& self) {
             self.unschedule(&Probe::tick);
             self.schedule(&Probe::tick, 0.5f);
         };
         p.schedule(&Probe::tick, 2.0f);
     },
     3.1f, 0.25f, {{"tick", 2}, {"tick", 2.5}, {"tick", 3}}},
    {"callback_cancels_itself", [](Probe& p) {
         p.onTick = [](Probe& self) { self.unschedule(&Probe::tick); };
         p.schedule(&Probe::tick, 0.5f);
     },
     3, 0.25f, {{"tick", 0.5}}},
    {"named_timers_follow_the_same_rule",
     [](Probe& p) {
         auto fire = [&p](float) { p.fires.emplace_back("named", kite::Director::instance().totalTime()); };
         p.scheduleOnce("n", fire, 1.0f);
         p.schedule("n", fire, 0.25f);
     },
     3, 0.25f, {{"named", 1}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, TimerRule, ::testing::ValuesIn(kTimerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneTest, TimerAtSixtyFramesASecondFiresOnTheRoundFrame) {
    Probe* p = runLayer<Probe>();
    p->schedule(&Probe::tick, 2.0f);
    for (int frame = 1; frame <= 600; ++frame) {
        director.step(1.0f / 60.0f);
        const size_t expected = static_cast<size_t>(frame / 120);
        ASSERT_EQ(p->fires.size(), expected) << "frame " << frame;
    }
}

// A repeating timer below one frame runs once a frame and is handed the frame's time,
// so that what it adds up follows the clock; at one frame or more it keeps its interval.
TEST_F(SceneTest, TimerBelowOneFrameRunsOnceAFrameWithTheFrameTime) {
    struct Case {
        float interval;
        size_t calls;  // in 60 frames of 1/60 s
        float arg;
    };
    const Case cases[] = {{0.0001f, 60, 1.0f / 60}, {0.01f, 60, 1.0f / 60}, {1.0f / 60, 60, 1.0f / 60},
                          {0.05f, 20, 0.05f}};
    for (const Case& c : cases) {
        kite::Layer* layer = runLayer();
        std::vector<float> args;
        layer->schedule("sub", [&args](float dt) { args.push_back(dt); }, c.interval);
        for (int frame = 0; frame < 60; ++frame) director.step(1.0f / 60);
        ASSERT_EQ(args.size(), c.calls) << "interval " << c.interval;
        for (float dt : args) EXPECT_FLOAT_EQ(dt, c.arg) << "interval " << c.interval;
        director.reset();
    }
}

// Per-frame updates run once a step with the step's time, lower priorities first and
// ties in the order they were asked for (a sprite riding a bone updates after the
// skeleton that moves the bone); a paused node skips its turn.
TEST_F(SceneTest, PerFrameUpdatesRunInPriorityOrder) {
    struct Updater : kite::Node {
        std::string* log = nullptr;
        char name = '?';
        void update(float dt) override { *log += std::string(1, name) + std::to_string(int(dt * 100)); }
    };
    kite::Layer* layer = runLayer();
    std::string log;
    kite::Node* nodes[4];
    const std::pair<char, int> asked[] = {{'a', 1}, {'b', 0}, {'c', 0}, {'d', -1}};
    for (size_t i = 0; i < 4; ++i) {
        auto* u = kite::make<Updater>();
        u->log = &log;
        u->name = asked[i].first;
        u->scheduleUpdate(asked[i].second);
        layer->addChild(u);
        nodes[i] = u;
    }
    director.step(0.25f);
    director.step(0.5f);
    EXPECT_EQ(log, "d25b25c25a25d50b50c50a50");
    log.clear();
    nodes[3]->unscheduleUpdate();
    nodes[1]->pause();
    director.step(0.25f);
    EXPECT_EQ(log, "c25a25");
}

TEST_F(SceneTest, TimersWaitUntilTheNodeRunsAndEndWithIt) {
    kite::Layer* layer = runLayer();
    auto* p = kite::make<Probe>();
    p->retain();  // held outside the graph across frames
    p->schedule(&Probe::tick, 1.0f);
    run(2);  // not in the running graph: nothing ticks
    EXPECT_TRUE(p->fires.empty());
    layer->addChild(p);
    run(2);
    EXPECT_EQ(p->fires, (std::vector<std::pair<std::string, double>>{{"tick", 3}, {"tick", 4}}));
    p->removeFromParent();  // cleanup ends its timers
    EXPECT_FALSE(p->isScheduled(&Probe::tick));
    EXPECT_EQ(director.scheduler().timerCount(), 0u);
    p->release();
}

}  // namespace
