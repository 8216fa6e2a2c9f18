// toyroom_play_test.cpp - the toy room played from the first want to the selection
// screen by touches alone, once entered through the selection screen after a visit
// to the garden; the finale that opens every activity and stores "LevelDone_1"; the
// progress moved only from 8.
#include "core/random.h"
#include "playroom_fixture.h"
#include "shell/Level_Screen.h"
#include "skeleton/skeleton_node.h"
#include "toyroom/ToyView.h"

namespace {

using ToyPlay = PlayroomTest;

// Store operations as "set KEY VALUE" / "flush", in order.
std::vector<std::string> storeOps(const std::vector<kite::TraceEvent>& events) {
    std::vector<std::string> out;
    for (const kite::TraceEvent& e : events) {
        if (e.str("op") == "flush") {
            out.push_back("flush");
            continue;
        }
        std::string value;
        if (const kite::TraceValue* v = e.find("value")) {
            if (auto* b = std::get_if<bool>(v)) value = *b ? "true" : "false";
            if (auto* i = std::get_if<int64_t>(v)) value = std::to_string(*i);
        }
        out.push_back("set " + e.str("key") + " " + value);
    }
    return out;
}

TEST_F(ToyPlay, FiveWantsByTouchesOpenEveryActivityAndStoreTheDoneFlag) {
    struct Run {
        uint64_t seed;
        bool throughTheGarden;  // enter from the selection screen after a garden visit
        bool byBackKey;         // leave the paint activity by the back key
    };
    const Run runs[] = {{3, false, false}, {11, true, true}};
    for (const Run& r : runs) {
        SCOPED_TRACE("seed " + std::to_string(r.seed));
        kite::Director::instance().reset();
        forget();
        kite::random().seed(r.seed);
        REQUIRE_ASSETS();
        kite::KeyValueStore::instance().setInt(kKeyOpenLevelNo, 8);
        if (r.throughTheGarden) {
            show("Level_Screen");
            seconds(2);  // the buttons have bounced in
            tap(centre(*screen<Level_Screen>()->activityButton(5)));
            seconds(1.5);
            ASSERT_EQ(sceneName(), "GardenView");
            EXPECT_TRUE(isGardenView);
            seconds(6);
            kite::Director::instance().input().backKey();
            frames(1);
            ASSERT_EQ(sceneName(), "Level_Screen");
            seconds(2);
            tap(centre(*screen<Level_Screen>()->activityButton(8)));
            seconds(1.5);
        } else {
            show("ToyView");
        }
        ASSERT_EQ(sceneName(), "ToyView");
        EXPECT_FALSE(isGardenView);
        playBall();
        playCar();
        playPyramid();
        waitForWant(kSlateWant, 10);
        openPaint();
        ASSERT_EQ(sceneName(), "PaintView");
        EXPECT_FALSE(isComeFromLevel);
        EXPECT_FALSE(isGardenView);  // so the paint activity flags the toy room
        seconds(1);
        leavePaint(r.byBackKey);
        ASSERT_EQ(sceneName(), "ToyView");
        EXPECT_FALSE(ToyViewPaint);
        EXPECT_FALSE(GardenViewPaint);
        EXPECT_TRUE(room()->wantDone(kSlateWant));
        EXPECT_FALSE(room()->wantDone(kHorseWant));

        waitForWant(kHorseWant, 10);
        const double rocked = now();
        tapElement(PlayroomRole::Horse);
        ASSERT_TRUE(room()->wantDone(kHorseWant));
        trace->clear();
        // The finale 5.1 s after the horse: sparkles at 1.1 s, the completion 4 s later.
        secondsUntil([&] { return heard("Chaimes_EF 1.mp3") > 0; }, 6);
        EXPECT_NEAR(now() - rocked, 5.1 + 1.0 / 60, 0.03);
        expectFinale();
        EXPECT_EQ(storeOps(events("store")),
                  (std::vector<std::string>{"set openLevelNo 10", "set LevelDone_1 true", "flush"}));
        EXPECT_TRUE(kite::KeyValueStore::instance().getBool(kKeyLevelDone1));
        // Every want was praised with one of the two lines.
        EXPECT_EQ(startsOf("toyView baby is enjoying .mp3").size() +
                      startsOf("toyView baby looks so happy .mp3").size(),
                  5u);

        // 3 s later the selection screen with every activity open.
        const double leave = secondsUntil([&] { return sceneName() == "Level_Screen"; }, 4);
        EXPECT_NEAR(leave, 3, 0.03);
        auto* selection = screen<Level_Screen>();
        ASSERT_NE(selection, nullptr);
        for (int n = 1; n <= 8; ++n) EXPECT_EQ(selection->activityButton(n)->opacity(), 255) << n;
    }
}

TEST_F(ToyPlay, FinishingMovesTheProgressOnlyFromEight) {
    struct Case {
        int stored, after;
    };
    const Case cases[] = {{8, 10}, {7, 7}, {10, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        kite::Director::instance().reset();
        start("ToyView", c.stored);
        playBall();
        playCar();
        playPyramid();
        playSlate(false);
        play(kHorseWant);
        secondsUntil([&] { return heard("Chaimes_EF 1.mp3") > 0; }, 6);
        EXPECT_EQ(kite::KeyValueStore::instance().getInt(kKeyOpenLevelNo), c.after);
        EXPECT_TRUE(kite::KeyValueStore::instance().getBool(kKeyLevelDone1));
        forget();
    }
}

}  // namespace
