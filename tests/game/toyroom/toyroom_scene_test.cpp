// toyroom_scene_test.cpp - the toy room as built: its elements in drawing order,
// the globals and state at the build, the idle loop from the build with touches
// ignored for 4 s, and the boredom timeline left alone (nothing at 8 s, oops at
// 16 s, sad at 24 s, crying from 32 s).
#include "audio/audio.h"
#include "playroom_fixture.h"
#include "skeleton/skeleton_node.h"
#include "toyroom/ToyView.h"

namespace {

using ToyScene = PlayroomTest;

TEST_F(ToyScene, ElementsAreAddedInTheirOrderWithTheirPlacesAndLooks) {
    REQUIRE_ASSETS();
    auto* toy = dynamic_cast<ToyView*>(builtLayer("ToyView"));
    ASSERT_NE(toy, nullptr);
    std::vector<Built> added = {
        {"Toy_View_i-pad.png", 512, 384, 0},
        {"", 512, 384, 250},  // the settings panel
        {"Toy_View_Calender.png", 838, 720, 2},
        {"Toy_View_cobat.png", 231, 428, 1},
        {"Toy_View_farme-1.png", 411, 673, 2},
        {"Toy_View_farame-2.png", 596, 704, 1},
        {"Toy_View_frame-3.png", 866, 545, 2},
        {"Toy_View_small-home.png", 756, 707, 1},
        {"Toy_View_sofa.png", -130, 400, 1},
        {"Toy_View_table.png", 70, 78, 2},
        {"Toy_View_tv-cobat.png", 798, 461, 1},
        {"Toy_View_tv.png", 759, 586, 2},
        {"Toy_View_watch.png", 220, 535, 1},
        {"garden_play_boll.png", 915, 185, 4},
        {"garden_play_bollshadow.png", 910, 155, 3},
        {"garden_play_toy-car.png", 80, 270, 2},
        {"garden_play_toy-car_sh.png", 100, 265, 1},
        {"garden_play_sleet.png", 310, 330, 2},
        {"garden_play_sleet-shedow.png", 325, 308, 1},
        {"Toy_View_horse_1.png", 880, 300, 2, 1, 255, {0.6f, 0}},
        {"garden_ringin_6.png", 535, 145, 2},
        {"garden_ringin_6-c.png", 535, 145, 1},
    };
    for (const Built& ring : ringElements(toy->room().rings)) added.push_back(ring);
    added.push_back({"garden_thingking.png", 670, 540, 100, 0, 255, {0.1f, 0}});
    added.push_back({"CAREhintCircle.png", 536, 215, 100});
    added.push_back({"baby-shadow.png", 635, 344, 1, 0, 0});
    added.push_back({"toy view.json", 590, 190, 1, 0.4f});
    expectBuilt(*toy, added);

    // The ring table and the drop zone.
    const RingPlace rings[] = {{{645, 160}, {645, 165}, {539, 120}},
                               {{705, 200}, {705, 205}, {536, 133}},
                               {{435, 160}, {435, 165}, {533, 148}},
                               {{755, 140}, {755, 145}, {533, 156}},
                               {{345, 170}, {345, 175}, {535, 225}}};
    for (int n = 1; n <= kRingCount; ++n) {
        EXPECT_EQ(toy->room().rings[n - 1].home, rings[n - 1].home) << n;
        EXPECT_EQ(toy->room().rings[n - 1].shadow, rings[n - 1].shadow) << n;
        EXPECT_EQ(toy->room().rings[n - 1].onPole, rings[n - 1].onPole) << n;
    }
    EXPECT_EQ(toy->room().dropZone, (kite::Rect{{525, 195}, {25, 20}}));
    EXPECT_FALSE(toy->element(PlayroomRole::Hint)->isVisible());
    EXPECT_EQ(toy->bubblePicture()->displayName(), "garden_think_boll.png");
    EXPECT_FLOAT_EQ(toy->gearItem()->position().x, kPanelRight);
}

TEST_F(ToyScene, TheBuildClearsTheGlobalsSoAStaleGardenCannotShow) {
    isComeFromLevel = true;
    isGardenView = true;
    start("ToyView", 8);
    EXPECT_FALSE(isComeFromLevel);
    EXPECT_FALSE(isGardenView);
    EXPECT_EQ(hostCalls().back(), "sendScreen(Tindlewick_ToyView)");
    PlayroomLayer* t = room();
    EXPECT_EQ(t->wantCount(), 5);
    EXPECT_EQ(t->currentWant(), kNoWant);
    for (int w = 1; w <= 5; ++w) EXPECT_FALSE(t->wantDone(w)) << w;
    EXPECT_EQ(t->idleCounter(), 0);
    EXPECT_TRUE(t->touchAllowed());
    EXPECT_FALSE(t->isTouchEnabled());
    EXPECT_EQ(heard("toyView it's baby's playing time let's give him some toys.mp3"), 1);
}

TEST_F(ToyScene, TheIdleLoopRunsFromTheBuildAndTouchesWaitFourSeconds) {
    start("ToyView", 8);
    // The idle loop was queued at the build and comes round every 2 s, without
    // switching the touches on.
    EXPECT_EQ(count("skeleton", "op", "queue"), 1);
    struct Moment {
        double at;  // seconds since the build
        bool on;    // the layer takes touches
    };
    const Moment moments[] = {{1, false}, {2.1, false}, {3.9, false}, {4.05, true}};
    const double built = now() - 1.0 / 60;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.at);
        seconds(m.at - (now() - built));
        EXPECT_EQ(room()->isTouchEnabled(), m.on);
        // A tap on the ball: ignored while off; once on, the ball is not wanted yet.
        tapElement(PlayroomRole::Ball);
        EXPECT_EQ(heard("a aw.mp3"), m.on ? 1 : 0);
        EXPECT_EQ(room()->idleCounter(), m.on ? 1 : 0);
    }
    int rounds = 0;
    for (const Stamped& s : only(log(), "skeleton", "op", "queue"))
        if (s.t <= built + 4.02) ++rounds;
    EXPECT_EQ(rounds, 2 + 1);  // at the build, 2 s and 4 s
}

TEST_F(ToyScene, LeftAloneNothingShowsAt8sOopsAt16sSadAt24sAndCryingFrom32s) {
    start("ToyView", 8);
    const double built = now() - 1.0 / 60;
    seconds(36);
    auto times = [&](const std::string& anim) {
        std::vector<double> out;
        for (const Stamped& s : only(log(), "skeleton", "anim", anim)) out.push_back(s.t - built);
        return out;
    };
    ASSERT_EQ(times("eyeball_rotation_oopps").size(), 1u);
    EXPECT_NEAR(times("eyeball_rotation_oopps")[0], 16, 0.02);
    ASSERT_EQ(times("eyeball_rotation_sad").size(), 1u);
    EXPECT_NEAR(times("eyeball_rotation_sad")[0], 24, 0.02);
    const std::vector<double> cries = times("crying_ani");
    ASSERT_EQ(cries.size(), 4u);  // 32, 33.15, 34.3, 35.45
    for (size_t i = 0; i < cries.size(); ++i) EXPECT_NEAR(cries[i], 32 + 1.15 * i, 0.02) << i;
    // The thinking at the first want (5 s) ends in the idle loop at 10 s; the tick at
    // 8 s only counts, so the loop goes on round by round until 16 s.
    std::vector<double> rounds;
    for (const Stamped& s : only(log(), "skeleton", "op", "queue"))
        if (s.t - built > 8 && s.t - built < 16) rounds.push_back(s.t - built);
    ASSERT_EQ(rounds.size(), 3u);
    for (size_t i = 0; i < rounds.size(); ++i) EXPECT_NEAR(rounds[i], 10 + 2.0 * i, 0.02) << i;
    for (const Stamped& s : only(log(), "skeleton", "op", "clear"))
        EXPECT_GT(std::abs(s.t - built - 8), 0.02) << "the track was emptied at 8 s";

    // The voices: oops and sad stopped 2.6 s later, the crying goes on.
    struct Voice {
        const char* file;
        double start, stop;  // stop < 0: still playing
    };
    const Voice voices[] = {{"eyeball_rotation_sad.mp3", 24, 26.6}, {"crying anidk.m4a", 32, -1}};
    for (const Voice& v : voices) {
        SCOPED_TRACE(v.file);
        const std::vector<Stamped> starts = only(log(), "sound", "file", v.file);
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_NEAR(starts[0].t - built, v.start, 0.02);
        const int64_t id = starts[0].event.integer("id");
        double stoppedAt = -1;
        for (const Stamped& s : only(log(), "sound", "op", "stop"))
            if (s.event.integer("id") == id && stoppedAt < 0) stoppedAt = s.t - built;
        if (v.stop < 0) {
            EXPECT_LT(stoppedAt, 0);
            EXPECT_TRUE(kite::audio().isEffectPlaying(static_cast<uint32_t>(id)));
        } else {
            EXPECT_NEAR(stoppedAt, v.stop, 0.02);
        }
    }
    // "eyeball_rotation_ooppss.mp3" plays with the thinking at 5 s and the oops at 16 s.
    std::vector<double> oops;
    for (const Stamped& s : only(log(), "sound", "file", "eyeball_rotation_ooppss.mp3")) oops.push_back(s.t - built);
    ASSERT_EQ(oops.size(), 2u);
    EXPECT_NEAR(oops[0], 5, 0.02);
    EXPECT_NEAR(oops[1], 16, 0.02);
}

}  // namespace
