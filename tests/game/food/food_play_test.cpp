// food_play_test.cpp - the feeding activity played from start to finish by touches
// alone (two seeds), the finale and the way back to the selection screen with the
// garden open, the progress rule, and the back key at any moment.
#include <functional>

#include "core/menu.h"
#include "food_fixture.h"
#include "shell/Level_Screen.h"
#include "skeleton/skeleton_node.h"

namespace {

using FoodPlay = FoodTest;

// Each seed is a full run from a fresh director. The random draws pick idle moods and rewards, so
// the checks below name only results that hold whatever was drawn.
TEST_F(FoodPlay, TouchesAloneFeedTheBabyToTheFinaleAndTheSelectionScreenWithTheGardenOpen) {
    for (uint64_t seed : {1u, 7u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        kite::Director::instance().reset();
        startPlaying(seed);
        feedUpToTheTissue();
        ASSERT_TRUE(state().spoonDone && state().milkDone && state().glassDone);
        EXPECT_EQ(state().eatenCount, 3);
        wipe(51);
        ASSERT_TRUE(state().tissueDone);
        // Read once the wipe has returned, so the sounds it set off may already be a frame old;
        // the finale's times are measured from here.
        const double finale = now();

        // The finale at once: the last burst over the baby, the one at the top, the
        // chime and the happy laugh looping, the satisfied voice; the counter moves on.
        std::vector<std::string> bursts;
        // Collects the bursts of the whole run, not just the finale's: one reward each for spoon,
        // milk, glass and tissue, then the one at the top, five in order.
        for (const Timed& h : heard) {
            if (h.event.kind != "particle") continue;
            bursts.push_back(h.event.str("file") + " " + std::to_string(h.event.number("x")) + " " +
                             std::to_string(h.event.number("y")) + " " +
                             std::to_string(h.event.integer("z")));
        }
        // The coordinates are floats printed by to_string with six decimals, so 535.99 reads
        // 535.989990 and 438.8 reads 438.799988.
        const std::string reward = "ToolComplateParticle.plist 535.989990 438.799988 50";
        EXPECT_EQ(bursts, (std::vector<std::string>{reward, reward, reward, reward,
                                                    "fullscreenMulti.plist 535.989990 768.000000 249"}));
        // The window opens one frame before the noted time to catch sounds started during the last
        // wipe step.
        EXPECT_EQ(effectsSince(finale - 1.0 / 60),
                  (std::vector<std::string>{"SFX_sparcle tap.mp3", "Chaimes_EF 1.mp3", "final happy.mp3",
                                            "baby looks so satisfied.mp3"}));
        // An earlier reward may have drawn the same laugh, so the mood channel must hold the
        // latest id, not the first.
        EXPECT_EQ(food()->moodEffectId(), static_cast<uint32_t>(idsOf("final happy.mp3").back()));
        EXPECT_EQ(food()->baby()->currentAnimation(0), "final_happy");
        EXPECT_EQ(kite::KeyValueStore::instance().getInt(kKeyOpenLevelNo), 5);
        // With the neglect timer still running, a sad or crying step could replace the final
        // laugh.
        EXPECT_FALSE(food()->isScheduled(&ActivityLayer::Random_Expression));
        for (const kite::MenuItemImage* item : {food()->gearItem(), food()->homeItem(), food()->musicItem()})
            EXPECT_FALSE(item->isEnabled());

        // Touches are ignored from now on.
        up();
        // Cleared after the wiping finger is lifted, so the counts below cover only the new touch.
        trace->clear();
        down({700, 300});
        up();
        EXPECT_EQ(played("tap button.mp3"), 0);
        EXPECT_TRUE(logLines().empty());

        // 3 s after the finale the selection screen, with the garden open.
        seconds(2.9);
        // The two waits bracket the 3 s mark: still feeding after 2.9 s, gone after another 0.15
        // s.
        ASSERT_EQ(sceneName(), "FoodView");
        seconds(0.15);
        ASSERT_EQ(sceneName(), "Level_Screen");
        EXPECT_NEAR(times("scene", "name", "Level_Screen").back() - finale, 3.0, 0.05);
        auto* selection = screen<Level_Screen>();
        ASSERT_NE(selection, nullptr);
        EXPECT_EQ(selection->activityButton(5)->opacity(), 255);
        EXPECT_EQ(selection->activityButton(6)->opacity(), kLockedOpacity);
    }
}

TEST_F(FoodPlay, FinishingMovesTheProgressOnlyFromFour) {
    for (int stored : {2, 4, 7}) {
        SCOPED_TRACE(stored);
        kite::Director::instance().reset();
        startPlaying();
        // Stored after the start, so the finish must compare the value current at that time: 2 and
        // 7 stay, 4 becomes 5.
        kite::KeyValueStore::instance().setInt(kKeyOpenLevelNo, stored);
        feedUpToTheTissue();
        wipe(51);
        EXPECT_EQ(kite::KeyValueStore::instance().getInt(kKeyOpenLevelNo), stored == 4 ? 5 : stored);
    }
}

TEST_F(FoodPlay, TheBackKeyAtAnyMomentStopsEveryEffectAndLeaves) {
    struct Moment {
        const char* what;
        std::function<void()> reach;
    };
    // Times count from the build, as start() does not wait for touches: 2.7 s lies before their
    // arrival at 3 s, 3.1 s just after it, and 24 s follows the crying step at 22.5 s.
    const Moment moments[] = {
        {"just built", [] {}},
        {"before touches arrive", [this] { seconds(2.7); }},
        {"scooping",
         [this] {
             seconds(3.1);
             down(at(el().spoon));
             move(inside(kScoopZone));
         }},
        {"crying alone", [this] { seconds(24); }},
        {"the bottle at the mouth",
         [this] {
             seconds(3.1);
             for (int i = 0; i < 3; ++i) spoonful();
             seconds(0.5);
             down(at(el().bottle));
             move(inside(kDrinkZone));
         }},
        {"wiping",
         [this] {
             seconds(3.1);
             feedUpToTheTissue();
             wipe(20);
         }},
        {"during the finale",
         [this] {
             seconds(3.1);
             feedUpToTheTissue();
             wipe(51);
             // Well inside the 3 s before the finale changes the screen by itself, so it is the
             // back key that leaves.
             seconds(1);
         }},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.what);
        kite::Director::instance().reset();
        start();
        m.reach();
        ASSERT_EQ(sceneName(), "FoodView");
        // With the trace emptied, the first sound recorded must be the stop, ahead of anything the
        // selection screen plays.
        trace->clear();
        back();
        ASSERT_FALSE(sounds().empty());
        EXPECT_EQ(sounds().front(), "stopall");
        EXPECT_EQ(sceneName(), "Level_Screen");
    }
}

}  // namespace
