// sleeping_idle_test.cpp - the baby's idle timeline: its queued animations, its
// clips started and stopped at their times, the turn to sad and the crying at
// 32.64 s; a touch that restarts it 3 s after it ends; the happy reaction to a
// button, always when the baby has turned sad and one press in three otherwise.
#include <algorithm>
#include <cmath>
#include <set>

#include "core/random.h"
#include "skeleton/skeleton_node.h"
#include "sleeping_fixture.h"

namespace {

using Ops = std::vector<std::string>;
using SleepingIdle = SleepingTest;

constexpr double kTolerance = 1.5 / 60;  // a frame and a half

// The track operations the timeline starts with.
Ops timelineOps() {
    Ops ops = {"clear", "empty", "setup_pose"};
    for (const char* a :
         {"happy_idle", "happy_idle_eyeblink", "happy_idle_eyeblink", "eyeball_rotation_happy",
          "happy_idle_eyeblink", "final_happy", "happy_idle_eyeblink", "happy_idle",
          "happy_idle_eyeblink", "eyeball_rotation_happy", "happy_idle_eyeblink",
          "eyeball_rotation_oopps", "Sad_idle_eyeblink", "Sad_idle 2", "Sad_idle_eyeblink",
          "eyeball_rotation_sad", "Sad_idle_eyeblink", "Sad_idle 2"})
        ops.push_back(std::string("queue ") + a + " once");
    ops.push_back("queue crying_ani loop");
    return ops;
}

// A clip of the timeline: when it starts after the timeline does, and how long it is.
struct Clip {
    const char* file;
    double start, seconds;
};
const Clip kClips[] = {
    {"eyeball_rotation_happy.mp3", 4.5, 2.66},  {"final happy.mp3", 8.66, 1.5},
    {"eyeball_rotation_happy.mp3", 14.66, 2.66}, {"eyeball_rotation_ooppss.mp3", 18.82, 2.66},
    {"eyeball_rotation_sad.mp3", 25.98, 2.66},
};
constexpr double kSadAt = 17.32;
constexpr double kCryAt = 32.64;

class IdleTimeline : public SleepingTest {
protected:
    // The baby's track operations from `from` on, as babyOps() writes them.
    Ops babyOpsSince(double from) const {
        Ops out;
        for (const Timed& e : since(from, "skeleton")) {
            if (e.event.str("file") != "sleeping view.json") continue;
            std::string op = e.event.str("op");
            if (op == "queue" || op == "set")
                op += " " + e.event.str("anim") + (loops(e.event) ? " loop" : " once");
            out.push_back(op);
        }
        return out;
    }
    // Checks the clips and the crying of a timeline that started at `t0`: every sound
    // operation after that moment, up to the crying.
    void expectTimelineFrom(double t0) {
        const std::vector<SoundOp> ops = soundOps(t0 + kTolerance);
        std::vector<Played> starts;
        for (const Timed& e : since(t0 + kTolerance, "sound"))
            if (e.event.str("op") == "effect")
                starts.push_back({e.event.str("file"), loops(e.event),
                                  static_cast<uint32_t>(e.event.integer("id"))});
        ASSERT_EQ(ops.size(), 2 * std::size(kClips) + 2);
        for (size_t i = 0; i < std::size(kClips); ++i) {
            const Clip& c = kClips[i];
            SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(c.start));
            EXPECT_EQ(ops[2 * i].what, std::string("start ") + c.file);
            EXPECT_NEAR(ops[2 * i].t, t0 + c.start, kTolerance);
            EXPECT_FALSE(starts[i].loop);
            EXPECT_EQ(ops[2 * i + 1].what, "stop " + std::to_string(starts[i].id));
            EXPECT_NEAR(ops[2 * i + 1].t, t0 + c.start + c.seconds, kTolerance);
        }
        EXPECT_EQ(ops[10].what, "stopall");
        EXPECT_EQ(ops[11].what, "start crying anidk.m4a");
        EXPECT_TRUE(starts.back().loop);
        EXPECT_NEAR(ops[10].t, t0 + kCryAt, kTolerance);
        EXPECT_NEAR(ops[11].t, t0 + kCryAt, kTolerance);
    }
};

TEST_F(IdleTimeline, ThreeSecondsAfterTheBuildTheBabyGoesFromHappyToSadToCrying) {
    start();
    seconds(2.9);
    EXPECT_EQ(babyOpsSince(0.1), Ops{});
    seconds(0.2);
    EXPECT_EQ(babyOpsSince(2.95), timelineOps());
    const double t0 = since(2.95, "skeleton").front().t;
    EXPECT_NEAR(t0, 3.0, kTolerance);
    // The turn to sad comes when the third clip ends.
    seconds(t0 + kSadAt - 0.05 - now());
    EXPECT_FALSE(state().babySad);
    seconds(0.1);
    EXPECT_TRUE(state().babySad);
    seconds(t0 + kCryAt + 1 - now());
    expectTimelineFrom(t0);
    // The crying goes on; nothing more is queued or played.
    seconds(20);
    EXPECT_EQ(soundOps(t0 + kCryAt + 0.1).size(), 0u);
    EXPECT_EQ(view()->baby()->currentAnimation(0), "crying_ani");
    EXPECT_EQ(view()->numberOfRunningActions(), 0u);
}

TEST_F(IdleTimeline, ATouchEndRestartsItThreeSecondsLaterAndCutsTheClipThatPlays) {
    start();
    seconds(10);
    tap(700, 100);  // on the bed, away from every button and toy
    const double ended = now();
    EXPECT_EQ(logLines().back(), "touch ended x 700.00 y 100.00");
    // The old timeline goes on meanwhile: its first clip ends at 10.16 s, the
    // final-happy clip starts at 11.66 s.
    seconds(ended + 2.9 - now());
    EXPECT_EQ(babyOpsSince(ended), Ops{});
    const std::vector<SoundOp> before = soundOps(ended);
    ASSERT_EQ(before.size(), 2u);
    EXPECT_TRUE(before[0].what.starts_with("stop "));
    EXPECT_NEAR(before[0].t, 10.16, kTolerance);
    EXPECT_EQ(before[1].what, "start final happy.mp3");
    EXPECT_NEAR(before[1].t, 11.66, kTolerance);
    seconds(0.2);
    // Restarted: the clip is stopped at that moment, the timeline begins again.
    const double t0 = ended + 3;
    EXPECT_EQ(babyOpsSince(t0 - kTolerance), timelineOps());
    const std::vector<SoundOp> cut = soundOps(t0 - kTolerance);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].what, "stop " + std::to_string(played().back().id));
    EXPECT_NEAR(cut[0].t, t0, kTolerance);
    // The crying of the first timeline (due at 35.64 s) never comes; the new one has
    // every clip and the crying on time.
    seconds(t0 + kCryAt + 1 - now());
    expectTimelineFrom(t0);
}

// --- the happy reaction ---

class HappyReaction : public SleepingTest {
protected:
    // Which reaction started at `at`: "final_happy_eyeblink" or "clapping_ani" (the
    // one-shot queued behind the setup pose), or "" when the baby did not react.
    std::string reactionAt(double at) const {
        const std::vector<Timed> ops = since(at - kTolerance, "skeleton");
        for (size_t i = 0; i + 4 < ops.size(); ++i) {
            if (ops[i].t > at + kTolerance) break;
            if (ops[i].event.str("op") != "clear" || ops[i + 3].event.str("op") != "queue") continue;
            const std::string anim = ops[i + 3].event.str("anim");
            if (anim == "final_happy_eyeblink" || anim == "clapping_ani") return anim;
        }
        return "";
    }
};

TEST_F(HappyReaction, ASadBabyCheersUpAtAPressWithALaughOrAClapOnTheBackdrop) {
    // The reaction is a coin toss of the random source: play it from enough seeds to
    // see both sides.
    std::set<std::string> seen;
    for (uint64_t seed = 1; seed <= 12 && seen.size() < 2; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        start();
        kite::random().seed(seed);
        seconds(3 + kSadAt + 1);  // the timeline has turned the baby sad
        ASSERT_TRUE(state().babySad);
        press(view()->bedButton());
        const double at = now() - kFrame;  // the press is the frame before the lift
        EXPECT_FALSE(state().babySad);
        const std::string reaction = reactionAt(at);
        ASSERT_NE(reaction, "") << "a sad baby always reacts";
        seen.insert(reaction);
        // Clear, no animation, the setup pose; the one-shot and the happy loop behind it.
        Ops ops;
        for (const Timed& e : since(at - kTolerance, "skeleton"))
            if (e.t < at + kTolerance) ops.push_back(e.event.str("op") + " " + e.event.str("anim"));
        EXPECT_EQ(ops, (Ops{"clear ", "empty ", "setup_pose all", "queue " + reaction,
                            "queue happy_idle_eyeblink"}));
        // Its sounds run on the backdrop, after the press stopped every effect.
        seconds(3);
        std::vector<SoundOp> heard;
        for (const SoundOp& op : soundOps(at - kTolerance))
            if (op.what.find("happy") != std::string::npos || op.what.find("clapping") != std::string::npos)
                heard.push_back(op);
        EXPECT_EQ(soundOps(at - kTolerance).front().what, "stopall");
        if (reaction == "final_happy_eyeblink") {
            ASSERT_EQ(heard.size(), 1u);
            EXPECT_EQ(heard[0].what, "start final happy.mp3");
            EXPECT_NEAR(heard[0].t, at, kTolerance);
        } else {
            // The smile sound at once and three claps from 0.7 s, half a second each.
            ASSERT_EQ(heard.size(), 4u);
            EXPECT_EQ(heard[0].what, "start BABY clapping AMILE ani.mp3");
            EXPECT_NEAR(heard[0].t, at, kTolerance);
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(heard[1 + k].what, "start BABY clapping ani.mp3");
                EXPECT_NEAR(heard[1 + k].t, at + 0.7 + 0.5 * k, kTolerance);
            }
        }
        // The reaction's sounds are stopped when their actions end.
        const std::vector<SoundOp> all = soundOps(at - kTolerance);
        const double last = reaction == "final_happy_eyeblink" ? 1.333 : 2.5;
        bool stoppedAtEnd = false;
        for (const SoundOp& op : all)
            if (op.what.starts_with("stop ") && std::abs(op.t - (at + last)) < kTolerance) stoppedAtEnd = true;
        EXPECT_TRUE(stoppedAtEnd);
        // The timeline was cancelled: no crying at 35.64 s, only after the restart.
        seconds(35.64 + 0.5 - now());
        EXPECT_EQ(played("crying anidk.m4a"), 0);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"final_happy_eyeblink", "clapping_ani"}));
}

TEST_F(HappyReaction, AHappyBabyReactsToAboutOnePressInThree) {
    startGrown();
    int reactions = 0, presses = 0;
    for (int i = 0; i < 45; ++i) {
        press(view()->bedButton());
        ++presses;
        if (reactionAt(now() - kFrame) != "") ++reactions;
        seconds(0.5);
        ASSERT_FALSE(state().babySad);
    }
    EXPECT_GE(reactions, 8) << presses;
    EXPECT_LE(reactions, 22) << presses;
}

}  // namespace
