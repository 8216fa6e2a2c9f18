// garden_scene_test.cpp - the garden as built: its elements in drawing order, the
// globals and state at the build, the first seconds (voices, the baby's entrance,
// the first want), the idle loop's draws, boredom left alone, and the praise draw
// that always names a line.
#include <set>

#include "audio/audio.h"
#include "core/random.h"
#include "garden/GardenView.h"
#include "playroom_fixture.h"
#include "skeleton/skeleton_node.h"

namespace {

using Ops = std::vector<std::string>;
using GardenScene = PlayroomTest;

TEST_F(GardenScene, ElementsAreAddedInTheirOrderWithTheirPlacesAndLooks) {
    REQUIRE_ASSETS();
    auto* garden = dynamic_cast<GardenView*>(builtLayer("GardenView"));
    ASSERT_NE(garden, nullptr);
    std::vector<Built> added = {
        {"garden_i-pad.png", 512, 384, 0},
        {"", 512, 384, 250},  // the settings panel
        {"CAREhintCircle.png", 675, 230, 100},
        {"garden_chair.png", 124, 445, 2},
        {"garden_chaire-shadow.png", 124, 445, 1},
        {"garden_play_boll.png", 755, 390, 2},
        {"garden_play_bollshadow.png", 770, 360, 1},
        {"garden_play_toy-car.png", 360, 225, 2},
        {"garden_play_toy-car_sh.png", 380, 220, 1},
        {"garden_play_sleet.png", 915, 425, 2},
        {"garden_play_sleet-shedow.png", 931, 403, 1},
        {"garden_ringin_6.png", 675, 165, 2},
        {"garden_ringin_6-c.png", 675, 165, 1},
    };
    for (const Built& ring : ringElements(garden->room().rings)) added.push_back(ring);
    added.push_back({"garden_thingking.png", 580, 559, 100, 0, 255, {0.1f, 0}});
    added.push_back({"baby-shadow.png", 567, 439, 12, 0, 0});
    added.push_back({"toy view.json", 512, 300, 12, 0.4f});
    expectBuilt(*garden, added);

    // The ring table.
    const RingPlace rings[] = {{{585, 245}, {585, 250}, {679, 140}},
                               {{625, 290}, {625, 295}, {676, 153}},
                               {{540, 290}, {540, 295}, {673, 168}},
                               {{740, 250}, {740, 255}, {673, 176}},
                               {{835, 275}, {835, 280}, {675, 245}}};
    for (int n = 1; n <= kRingCount; ++n) {
        EXPECT_EQ(garden->room().rings[n - 1].home, rings[n - 1].home) << n;
        EXPECT_EQ(garden->room().rings[n - 1].shadow, rings[n - 1].shadow) << n;
        EXPECT_EQ(garden->room().rings[n - 1].onPole, rings[n - 1].onPole) << n;
    }
    // The hint waits invisible and pulses; the bubble's picture sits in the bubble.
    kite::Sprite* hint = garden->element(PlayroomRole::Hint);
    EXPECT_FALSE(hint->isVisible());
    EXPECT_EQ(hint->numberOfRunningActions(), 1u);
    const kite::Sprite* bubble = garden->element(PlayroomRole::Bubble);
    const kite::Sprite* picture = garden->bubblePicture();
    ASSERT_EQ(picture->parent(), bubble);
    EXPECT_EQ(picture->displayName(), "garden_think_boll.png");
    EXPECT_EQ(picture->zOrder(), 1);
    EXPECT_FLOAT_EQ(picture->scale(), 1);
    EXPECT_FLOAT_EQ(picture->position().x, bubble->contentSize().width * 0.5f);
    EXPECT_FLOAT_EQ(picture->position().y, bubble->contentSize().height * 0.67f);
    // The panel sits on the left.
    EXPECT_FLOAT_EQ(garden->gearItem()->position().x, kPanelLeft);
}

TEST_F(GardenScene, TheBuildSetsTheGlobalsTheStateAndReportsTheScreen) {
    isComeFromLevel = true;
    isGardenView = false;
    start("GardenView", 5);
    EXPECT_FALSE(isComeFromLevel);
    EXPECT_TRUE(isGardenView);
    EXPECT_EQ(hostCalls().back(), "sendScreen(Tindlewick_GardenView)");
    PlayroomLayer* g = room();
    EXPECT_EQ(g->currentWant(), kNoWant);
    for (int w = 1; w <= 4; ++w) EXPECT_FALSE(g->wantDone(w)) << w;
    EXPECT_EQ(g->wantCount(), 4);
    EXPECT_EQ(g->ringsPlaced(), 0);
    EXPECT_EQ(g->draggedRing(), 0);
    EXPECT_TRUE(g->touchAllowed());
    EXPECT_FALSE(g->sadMode());
    EXPECT_EQ(g->idleCounter(), 1);
    EXPECT_TRUE(g->isScheduled(&ActivityLayer::Random_Expression));
    EXPECT_TRUE(g->isScheduled(&PlayroomLayer::CheckPaintViewOpen));
}

TEST_F(GardenScene, TheFirstSecondsSpeakBringTheBabyInAndShowTheBall) {
    start("GardenView", 5);
    trace->clear();
    const std::vector<Stamped> t = timeline(6.2);
    std::vector<std::pair<double, std::string>> voices;
    for (const Stamped& s : t)
        if (s.event.kind == "sound" && s.event.str("op") == "effect")
            voices.push_back({s.t, s.event.str("file")});
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_NEAR(voices[0].first, 3 - 1.0 / 60, 0.02);  // the build ran one frame before
    EXPECT_EQ(voices[0].second, "GardenView let's give him some toys .mp3");
    EXPECT_NEAR(voices[1].first, 5 - 1.0 / 60, 0.02);
    EXPECT_EQ(voices[1].second, "GArdenView baby wants to play with the ball .mp3");
    EXPECT_EQ(room()->promptId(kBallWant), static_cast<uint32_t>(events("sound").back().integer("id")));

    // The entrance at 1 s: the drop is queued, then the idle loop takes over at once.
    const std::vector<Stamped> drop = only(t, "skeleton", "anim", "drop dwon process");
    ASSERT_EQ(drop.size(), 1u);
    EXPECT_NEAR(drop[0].t, 1 - 1.0 / 60, 0.02);
    std::vector<double> rounds;
    for (const Stamped& s : t)
        if (s.event.kind == "skeleton" && s.event.str("op") == "queue" && s.event.str("anim") != "" &&
            s.event.str("anim") != "drop dwon process")
            rounds.push_back(s.t);
    ASSERT_EQ(rounds.size(), 3u);  // 1, 3 and 5 s
    EXPECT_NEAR(rounds[1] - rounds[0], 2, 0.02);
    EXPECT_NEAR(rounds[2] - rounds[1], 2, 0.02);
    EXPECT_TRUE(room()->isTouchEnabled());

    // The bubble has grown with the ball in it.
    EXPECT_EQ(room()->currentWant(), kBallWant);
    EXPECT_FLOAT_EQ(element(PlayroomRole::Bubble)->scale(), 1);
    EXPECT_EQ(room()->bubblePicture()->displayName(), "garden_think_boll.png");
}

TEST_F(GardenScene, AnEarlyTouchCancelsTheSecondPromptButNotTheFirstWant) {
    struct Case {
        const char* what;
        double touchAt;  // < 0: no touch
        int heard;       // times "let's give him some toys" is heard
    };
    const Case cases[] = {
        {"left alone", -1, 1},
        {"a touch at 2 s", 2, 0},
        {"a touch at 4 s, after the prompt", 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kite::Director::instance().reset();
        trace->clear();
        start("GardenView", 5);
        if (c.touchAt >= 0) {
            seconds(c.touchAt);
            tap(300, 650);  // the sky: no toy there
        }
        secondsUntil([&] { return room()->currentWant() == kBallWant; }, 6);
        EXPECT_EQ(heard("GardenView let's give him some toys .mp3"), c.heard);
        EXPECT_EQ(heard("GArdenView baby wants to play with the ball .mp3"), 1);
    }
}

TEST_F(GardenScene, TheIdleLoopDrawsItsFourLoopsAndInSadModeTheSadOnes) {
    start("GardenView", 5);
    seconds(1.1);  // the baby came in
    auto drawn = [&](int rounds) {
        std::set<std::string> anims;
        for (int i = 0; i < rounds; ++i) {
            trace->clear();
            room()->char_ideal();
            const Ops ops = babyOps();
            EXPECT_FALSE(ops.empty());
            if (!ops.empty()) anims.insert(ops.back());
        }
        return anims;
    };
    EXPECT_EQ(drawn(60), (std::set<std::string>{"queue happy_idle once", "queue happy_idle_eyeblink once",
                                                  "queue Sad_idle_eyeblink once", "queue Sad_idle 2 once"}));
    // One boredom tick makes the baby sad; a touch brings it back to its idle loop.
    seconds(7);
    ASSERT_TRUE(room()->sadMode());
    tap(300, 650);
    EXPECT_EQ(drawn(60), (std::set<std::string>{"queue Sad_idle_eyeblink once", "queue Sad_idle 2 once"}));
    // Each round comes back 2 s later.
    auto rounds = [&] { return count("skeleton", "op", "queue"); };
    trace->clear();
    room()->char_ideal();
    EXPECT_EQ(room()->baby()->numberOfRunningActions(), 1u);
    seconds(1.95);
    EXPECT_EQ(rounds(), 1);
    seconds(0.1);
    EXPECT_EQ(rounds(), 2);
}

TEST_F(GardenScene, LeftAloneTheBabyRollsItsEyesLooksSadAndCriesEvery115Seconds) {
    start("GardenView", 5);
    trace->clear();
    const std::vector<Stamped> t = timeline(30);
    auto at = [&](const std::string& anim) {
        std::vector<double> times;
        for (const Stamped& s : only(t, "skeleton", "anim", anim)) times.push_back(s.t);
        return times;
    };
    const double f = 1.0 / 60;  // the build ran one frame before the timeline
    ASSERT_EQ(at("eyeball_rotation_oopps").size(), 1u);
    EXPECT_NEAR(at("eyeball_rotation_oopps")[0], 8 - f, 0.02);
    ASSERT_EQ(at("eyeball_rotation_sad").size(), 1u);
    EXPECT_NEAR(at("eyeball_rotation_sad")[0], 16 - f, 0.02);
    const std::vector<double> cries = at("crying_ani");
    ASSERT_EQ(cries.size(), 6u);  // 24, 25.15, ... 29.75
    for (size_t i = 0; i < cries.size(); ++i) EXPECT_NEAR(cries[i], 24 + 1.15 * i - f, 0.02) << i;
    EXPECT_EQ(only(t, "log", "text", "stuck").size(), cries.size());

    // Each step's voice loops; oops and sad stop 2.6 s later, the crying goes on.
    struct Voice {
        const char* file;
        double start;
        double stop;  // < 0: still playing
    };
    const Voice voices[] = {{"eyeball_rotation_ooppss.mp3", 8, 10.6},
                            {"eyeball_rotation_sad.mp3", 16, 18.6},
                            {"crying anidk.m4a", 24, -1}};
    for (const Voice& v : voices) {
        SCOPED_TRACE(v.file);
        const std::vector<Stamped> starts = only(t, "sound", "file", v.file);
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_NEAR(starts[0].t, v.start - f, 0.02);
        EXPECT_TRUE(loops(starts[0].event));
        const int64_t id = starts[0].event.integer("id");
        std::vector<double> stops;
        for (const Stamped& s : only(t, "sound", "op", "stop"))
            if (s.event.integer("id") == id) stops.push_back(s.t);
        if (v.stop < 0) {
            EXPECT_TRUE(stops.empty());
            EXPECT_TRUE(kite::audio().isEffectPlaying(static_cast<uint32_t>(id)));
        } else {
            ASSERT_FALSE(stops.empty());
            EXPECT_NEAR(stops[0], v.stop - f, 0.02);
        }
    }
    // The crying loop is queued after an emptied track each time.
    const Ops ops = babyOps();
    EXPECT_EQ(Ops(ops.end() - 3, ops.end()), (Ops{"clear", "empty", "queue crying_ani once"}));

    // A touch ends it: the idle loop is back and the crying stops.
    const uint32_t cry = room()->voiceId();
    tap(300, 650);
    EXPECT_FALSE(kite::audio().isEffectPlaying(cry));
    EXPECT_EQ(room()->idleCounter(), 1);
    EXPECT_EQ(room()->baby()->numberOfRunningActions(), 1u);  // the idle round's wait
}

TEST(PraiseDraw, EveryDrawNamesALine) {
    struct Case {
        uint32_t draw;
        size_t lines;
        size_t index;
    };
    // 0xFFFFFF80 is a draw that the single-precision scaling rounds up to 3.0, past
    // the last of three lines.
    const Case cases[] = {
        {0, 3, 0},          {0x55555555u, 3, 0}, {0x55555556u, 3, 1}, {0xAAAAAAAAu, 3, 1},
        {0xAAAAAAABu, 3, 2}, {0xFFFFFF80u, 3, 2}, {0xFFFFFFFFu, 3, 2}, {0, 2, 0},
        {0x7FFFFFFFu, 2, 0}, {0x80000000u, 2, 1}, {0xFFFFFFFFu, 2, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(praiseIndex(c.draw, c.lines), c.index) << std::hex << c.draw << " of " << c.lines;
}

}  // namespace
