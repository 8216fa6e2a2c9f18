// garden_play_test.cpp - the garden played from the first want to the selection
// screen by touches alone (the paint activity left by its close button or the back
// key), the progress it moves only from 5, and the garden waiting while the paint
// activity covers it.
#include "garden/GardenView.h"
#include "playroom_fixture.h"
#include "shell/Level_Screen.h"
#include "skeleton/skeleton_node.h"
#include "core/random.h"

namespace {

using GardenPlay = PlayroomTest;

const char* const kPraise[] = {"GardenView baby looks so happy .mp3", "garden view baby is enjoying .mp3",
                               "gardenview good job .mp3"};

TEST_F(GardenPlay, BallCarPyramidAndSlateByTouchesEndInTheSelectionScreenWithPaintOpen) {
    struct Run {
        uint64_t seed;
        bool byBackKey;  // leave the paint activity by the back key (else its close button)
    };
    const Run runs[] = {{1, false}, {7, true}};
    for (const Run& r : runs) {
        SCOPED_TRACE("seed " + std::to_string(r.seed) + (r.byBackKey ? ", back key" : ", close button"));
        kite::Director::instance().reset();
        forget();
        kite::random().seed(r.seed);
        start("GardenView", 5);
        playBall();
        playCar();
        playPyramid();
        ASSERT_TRUE(room()->wantDone(kRingsWant));
        EXPECT_FALSE(room()->wantDone(kSlateWant));

        // The slate opens the paint activity on top of the garden, told who opened it.
        waitForWant(kSlateWant);
        openPaint();
        ASSERT_EQ(sceneName(), "PaintView");
        EXPECT_EQ(kite::Director::instance().sceneCount(), 2u);
        EXPECT_FALSE(isComeFromLevel);
        EXPECT_TRUE(isGardenView);
        seconds(1);
        leavePaint(r.byBackKey);
        ASSERT_EQ(sceneName(), "GardenView");
        EXPECT_FALSE(GardenViewPaint);
        EXPECT_TRUE(room()->wantDone(kSlateWant));
        const double back = now();

        // The finale 4.1 s after the return: chimes, the happy baby, the progress.
        const double chime = secondsUntil([&] { return heard("Chaimes_EF 1.mp3") > 0; }, 5);
        EXPECT_NEAR(now() - back, 4.1, 0.03) << chime;
        expectFinale();
        EXPECT_EQ(kite::KeyValueStore::instance().getInt(kKeyOpenLevelNo), 6);

        // Every want was praised with a line of the table.
        int praised = 0;
        for (const char* line : kPraise) praised += heard(line);
        EXPECT_EQ(praised, 4);

        // 3 s later the selection screen, with the paint activity open.
        const double leave = secondsUntil([&] { return sceneName() == "Level_Screen"; }, 4);
        EXPECT_NEAR(leave, 3, 0.03);
        auto* selection = screen<Level_Screen>();
        ASSERT_NE(selection, nullptr);
        EXPECT_EQ(selection->activityButton(6)->opacity(), 255);
        EXPECT_EQ(selection->activityButton(7)->opacity(), kLockedOpacity);
    }
}

TEST_F(GardenPlay, FinishingMovesTheProgressOnlyFromFive) {
    struct Case {
        int stored, after;
    };
    const Case cases[] = {{5, 6}, {4, 4}, {6, 6}, {8, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        kite::Director::instance().reset();
        start("GardenView", c.stored);
        playBall();
        playCar();
        playPyramid();
        playSlate(false);
        secondsUntil([&] { return heard("Chaimes_EF 1.mp3") > 0; }, 5);
        EXPECT_EQ(kite::KeyValueStore::instance().getInt(kKeyOpenLevelNo), c.after);
        forget();
    }
}

TEST_F(GardenPlay, TheGardenWaitsWhilePaintingAndCelebratesOnceOnReturn) {
    start("GardenView", 5);
    playBall();
    playCar();
    playPyramid();
    waitForWant(kSlateWant);
    PlayroomLayer* garden = room();  // covered, it stays alive
    kite::Sprite* slate = element(PlayroomRole::Slate);
    openPaint();
    ASSERT_EQ(sceneName(), "PaintView");
    const float slateScale = slate->scale();
    forget();
    // Twenty seconds of painting: the garden's baby, timers and touches wait. A tap
    // where the ball is would make the baby shake its head in the garden.
    seconds(10);
    tap(755, 390);
    GardenViewPaint = true;  // even a raised flag waits for the garden to run again
    seconds(10);
    EXPECT_EQ(count("skeleton", "file", "toy view.json"), 0);
    EXPECT_EQ(heard("a aw.mp3"), 0);
    EXPECT_EQ(heard("BABY clapping ani.mp3"), 0);
    EXPECT_EQ(heard("eyeball_rotation_ooppss.mp3"), 0);
    EXPECT_TRUE(GardenViewPaint);
    EXPECT_FLOAT_EQ(slate->scale(), slateScale);
    EXPECT_FALSE(garden->wantDone(kSlateWant));

    // Back in the garden: one celebration, the slate's sparkles 0.1 s later.
    leavePaint(false);
    ASSERT_EQ(sceneName(), "GardenView");
    const double back = now();
    seconds(6);
    EXPECT_EQ(heard("BABY clapping ani.mp3"), 1);
    const std::vector<Stamped> sparkles = only(log(), "particle", "file", "ToolComplateParticle.plist");
    ASSERT_EQ(sparkles.size(), 1u);
    EXPECT_NEAR(sparkles[0].t - back, 0.1, 0.03);
    EXPECT_EQ(sparkles[0].event.integer("x"), 915);
    EXPECT_EQ(sparkles[0].event.integer("y"), 425);
    EXPECT_TRUE(room()->wantDone(kSlateWant));
    EXPECT_FALSE(GardenViewPaint);
    // The slate finished its press.
    EXPECT_FLOAT_EQ(element(PlayroomRole::Slate)->scale(), 1);
}

TEST_F(GardenPlay, TheBackKeyLeavesForTheSelectionScreenAtAnyMoment) {
    struct Moment {
        const char* what;
        std::function<void()> reach;
    };
    const Moment moments[] = {
        {"just built", [] {}},
        {"crying alone", [this] { seconds(25); }},
        {"holding a ring",
         [this] {
             playBall();
             playCar();
             waitForWant(kRingsWant);
             touchDown(585, 245);
             frames(1);
         }},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.what);
        kite::Director::instance().reset();
        start("GardenView", 5);
        m.reach();
        ASSERT_EQ(sceneName(), "GardenView");
        trace->clear();
        kite::Director::instance().input().backKey();
        frames(1);
        EXPECT_EQ(sounds().front(), "stopall");
        EXPECT_EQ(sceneName(), "Level_Screen");
    }
}

}  // namespace
