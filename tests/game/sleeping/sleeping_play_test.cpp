// sleeping_play_test.cpp - rocking the baby to sleep by tilts and finishing the
// activity: the playthrough to "openLevelNo" 8, no progress while a button is
// unused, the swings of the backdrop, five downward tilts that count once, no swing
// while asleep or while a reaction sounds, the per-frame update, and leaving by the
// back key or the home item.
#include <functional>

#include "skeleton/skeleton_node.h"
#include "sleeping_fixture.h"

namespace {

using Ops = std::vector<std::string>;

constexpr float kRest = 634;  // the backdrop's height at rest and swung up
constexpr float kUp = 684;

class Play : public SleepingTest {
protected:
    // Presses all three buttons, 0.4 s apart, then waits out their reactions.
    void pressAllButtons() {
        for (const kite::Sprite* b : {view()->shakerButton(), view()->carouselButton(), view()->bedButton()}) {
            press(b);
            seconds(0.4);
        }
        seconds(3);  // the reaction sounds on the backdrop are over
    }
    float backdropY() const { return view()->backdrop()->position().y; }
    // The baby's track operations from `from` on.
    Ops babyOpsSince(double from) const {
        Ops out;
        for (const Timed& e : since(from, "skeleton"))
            if (e.event.str("file") == "sleeping view.json")
                out.push_back(e.event.str("op") + " " + e.event.str("anim") + (loops(e.event) ? " loop" : ""));
        return out;
    }
};

TEST_F(Play, ThreePressesAndFiveRocksPutTheBabyToSleepAndOpenTheToyRoom) {
    startGrown(7);
    pressAllButtons();
    EXPECT_TRUE(storeWrites().empty());
    // The first rock may be one downward tilt; four more rocks, each up and down.
    tilt(-0.5);
    seconds(kTiltGap);
    EXPECT_EQ(state().rockCount, 1);
    rocks(3);
    EXPECT_EQ(state().rockCount, 4);
    EXPECT_FALSE(state().rockedToSleep);
    EXPECT_TRUE(storeWrites().empty());
    tilt(0.5);
    seconds(kTiltGap);
    const double asleepAt = now();
    tilt(-0.5);
    const SleepingView& v = *view();
    EXPECT_EQ(state().rockCount, 5);
    EXPECT_TRUE(state().rockedToSleep);
    EXPECT_TRUE(v.asleep());
    EXPECT_FLOAT_EQ(v.tiltHint()->scaleY(), 0);
    EXPECT_FALSE(v.isScheduled(&SleepingView::update));
    EXPECT_EQ(v.numberOfRunningActions(), 0u) << "the idle timeline is cancelled";
    // Every effect stopped, then the snoring loop.
    const std::vector<SoundOp> ops = soundOps(asleepAt);
    ASSERT_GE(ops.size(), 2u);
    EXPECT_EQ(ops[ops.size() - 2].what, "stopall");
    EXPECT_EQ(ops.back().what, "start SNORING.mp3");
    EXPECT_TRUE(played().back().loop);
    EXPECT_EQ(babyOpsSince(asleepAt),
              (Ops{"clear ", "empty ", "setup_pose all", "queue sleeping_step_1", "queue sleeping loop"}));
    // The progress moves on in the frame after.
    frames(1);
    EXPECT_EQ(storeWrites(), Ops{"openLevelNo=8"});
    EXPECT_EQ(storedLevel(), 8);
    EXPECT_FALSE(v.isScheduled(&SleepingView::checkToolComplete));

    // The sleep particles come 1.5 s later; the baby sleeps on, the scene stays.
    seconds(1.45);
    EXPECT_FLOAT_EQ(v.sleepParticles()->scaleX(), 0);
    seconds(0.1);
    EXPECT_FLOAT_EQ(v.sleepParticles()->scaleX(), 1);
    seconds(2);
    EXPECT_EQ(v.baby()->currentAnimation(0), "sleeping");
    seconds(30);
    EXPECT_EQ(sceneName(), "SleepingView");
    EXPECT_EQ(played("crying anidk.m4a"), 0);
    EXPECT_TRUE(kite::audio().isEffectPlaying(played().back().id)) << "still snoring";
    EXPECT_EQ(storeWrites(), Ops{"openLevelNo=8"}) << "once";
}

TEST_F(Play, AsleepWithoutTheSheetWritesNothingUntilTheSheetIsPressed) {
    startGrown(7);
    press(view()->shakerButton());
    seconds(0.4);
    press(view()->carouselButton());
    seconds(3);
    rocks(5);
    ASSERT_TRUE(state().rockedToSleep);
    seconds(5);
    EXPECT_TRUE(storeWrites().empty());
    EXPECT_EQ(storedLevel(), 7);
    press(view()->bedButton());
    EXPECT_EQ(storeWrites(), Ops{"openLevelNo=8"});
    seconds(3);
    press(view()->bedButton());
    seconds(1);
    EXPECT_EQ(storeWrites(), Ops{"openLevelNo=8"});
}

TEST_F(Play, AButtonThatEmptiesItsStateStillCountsAndOnlySevenMovesOn) {
    struct Case {
        int stored, after;
    };
    for (const Case& c : {Case{7, 8}, Case{5, 5}, Case{8, 8}, Case{10, 10}}) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        startGrown(c.stored);
        for (int i = 0; i < 5; ++i) {  // the fifth press empties the shaker
            press(view()->shakerButton());
            seconds(0.4);
        }
        ASSERT_FALSE(view()->shakerToy()->isVisible());
        press(view()->carouselButton());
        seconds(0.4);
        press(view()->bedButton());
        seconds(3);
        rocks(5);
        seconds(1);
        EXPECT_EQ(storedLevel(), c.after);
        EXPECT_EQ(storeWrites().size(), c.stored == 7 ? 1u : 0u);
    }
}

TEST_F(Play, TiltsSwingTheBackdropUpAndBack) {
    startGrown();
    seconds(3);
    EXPECT_FLOAT_EQ(backdropY(), kRest);
    tilt(0.5);
    EXPECT_FALSE(state().canRockUp);
    EXPECT_TRUE(state().canRockDown);
    seconds(0.25);
    EXPECT_GT(backdropY(), kRest + 10);
    EXPECT_LT(backdropY(), kUp - 10);
    seconds(0.3);
    EXPECT_FLOAT_EQ(backdropY(), kUp);
    EXPECT_FLOAT_EQ(view()->backdrop()->position().x, 512);
    EXPECT_EQ(state().rockCount, 0);
    // Held up, it stays up; tilted down it swings back and one rock counts.
    seconds(1);
    EXPECT_FLOAT_EQ(backdropY(), kUp);
    tilt(-0.5);
    EXPECT_EQ(state().rockCount, 1);
    EXPECT_TRUE(state().canRockUp);
    EXPECT_FALSE(state().canRockDown);
    seconds(0.55);
    EXPECT_FLOAT_EQ(backdropY(), kRest);
    // Small tilts within 0.01 of level move nothing.
    for (double y : {0.01, -0.01, 0.005}) {
        tilt(y);
        seconds(kTiltGap);
        EXPECT_FLOAT_EQ(backdropY(), kRest) << y;
        EXPECT_EQ(state().rockCount, 1) << y;
    }
}

TEST_F(Play, FiveDownwardTiltsInARowCountOnce) {
    startGrown();
    seconds(3);
    for (int i = 0; i < 5; ++i) {
        tilt(-0.5);
        seconds(kTiltGap);
    }
    EXPECT_EQ(state().rockCount, 1);
    EXPECT_FLOAT_EQ(backdropY(), kRest);
    rock();
    EXPECT_EQ(state().rockCount, 2);
}

TEST_F(Play, NoSwingAndNoSixthRockWhileAsleep) {
    startGrown();
    seconds(3);
    rocks(5);
    ASSERT_TRUE(state().rockedToSleep);
    const double asleep = now();
    rocks(3);
    EXPECT_EQ(state().rockCount, 5);
    EXPECT_FLOAT_EQ(backdropY(), kRest);
    EXPECT_EQ(view()->backdrop()->numberOfRunningActions(), 0u);
    int updates = 0;
    for (const Timed& e : since(asleep + kFrame, "log"))
        if (e.event.str("text").starts_with("x==")) ++updates;
    EXPECT_EQ(updates, 0) << "the per-frame update has stopped";
    // A touch that ends while asleep puts the particles away 3 s later; the baby sleeps on.
    seconds(2);
    tap(700, 100);
    seconds(3.1);
    EXPECT_FLOAT_EQ(view()->sleepParticles()->scaleX(), 0);
    EXPECT_EQ(view()->baby()->currentAnimation(0), "sleeping");
    EXPECT_TRUE(babyOpsSince(asleep + kFrame).empty()) << "no idle timeline";
    EXPECT_TRUE(kite::audio().isEffectPlaying(played().back().id)) << "still snoring";
    EXPECT_EQ(played().back().file, "SNORING.mp3");
}

TEST_F(Play, AReactionSoundingOnTheBackdropHoldsTheSwingUntilItEnds) {
    struct Case {
        double tilt;
        const char* what;
        std::function<bool()> swung;
    };
    const Case cases[] = {
        {0.5, "up", [this] { return backdropY() > kRest; }},
        {-0.5, "down, the first rock", [this] { return state().rockCount == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startGrown();
        seconds(3 + 17.32 + 1);  // the idle timeline has turned the baby sad: a press always cheers it up
        ASSERT_TRUE(state().babySad);
        press(view()->bedButton());
        const double at = now() - kFrame;
        ASSERT_GE(view()->backdrop()->numberOfRunningActions(), 1u);
        // How long the reaction holds the backdrop: the laugh 1.333 s, the clapping 2.5 s.
        const double holds = played("BABY clapping AMILE ani.mp3") > 0 ? 2.5 : 1.333;
        tilt(c.tilt);
        double swungAt = -1;
        for (int f = 0; f < 200 && swungAt < 0; ++f) {
            if (c.swung()) swungAt = now();
            frames(1);
        }
        EXPECT_NEAR(swungAt, at + holds + kFrame, 1.5 * kFrame);
    }
}

TEST_F(Play, TheRockingUpdateRunsOnceAFrameAndLogsTheStoredTilt) {
    startGrown();
    tilt(0.25);
    const double from = now();
    frames(60);
    Ops lines;
    for (const Timed& e : since(from + kFrame / 2, "log"))
        if (e.event.str("text").starts_with("x==")) lines.push_back(e.event.str("text"));
    EXPECT_EQ(lines.size(), 60u);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "x==0.000000, y==0.250000 , z==0.000000");
}

TEST_F(Play, TheBackKeyStopsEverySoundAndLeavesAtAnyMoment) {
    struct Moment {
        const char* what;
        std::function<void()> reach;
        const char* sounding;  // the loop that must stop, or ""
    };
    const Moment moments[] = {
        {"just built", [] {}, ""},
        {"crying", [this] { seconds(37); }, "crying anidk.m4a"},
        {"asleep",
         [this] {
             seconds(kGrown);
             rocks(5);
         },
         "SNORING.mp3"},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.what);
        start();
        m.reach();
        ASSERT_EQ(sceneName(), "SleepingView");
        uint32_t loop = 0;
        if (*m.sounding) {
            ASSERT_EQ(played().back().file, m.sounding);
            loop = played().back().id;
            ASSERT_TRUE(kite::audio().isEffectPlaying(loop));
        }
        trace->clear();
        back();
        expectLeftForSelection(loop);
    }
}

TEST_F(Play, TheHomeItemLeavesForTheSelectionScreen) {
    startGrown();
    tapItem(view()->gearItem());
    seconds(1.1);
    tapItem(view()->homeItem());
    frames(1);
    EXPECT_EQ(sceneName(), "Level_Screen");
}

}  // namespace
