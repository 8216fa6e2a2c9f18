// shell_title_test.cpp - the splash and the title screen: timing, build order,
// language, music button, spoken title, play button, baby, clouds, back key.
#include <algorithm>

#include "shell/Main_Screen.h"
#include "core/actions.h"
#include "core/random.h"
#include "shell/globals.h"
#include "shell/scene_registry.h"
#include "shell_fixture.h"
#include "store/key_value_store.h"

namespace {

using Strings = std::vector<std::string>;

class Title : public GameTest {
protected:
    // The title screen after its slide-ins (the play button's 3 s, the music button's 4 s).
    void showSettled() {
        show("Main_Screen");
        seconds(4.0);
        trace->clear();
    }
    Main_Screen* title() { return screen<Main_Screen>(); }
};

TEST_F(Title, ElementsAreBuiltWhereTheyStartInDrawingOrder) {
    kite::Layer* layer = builtLayer("Main_Screen");
    ASSERT_NE(layer, nullptr);
    // Drawing order is z, then order of addition: z 1 sky; z 2 balloon and clouds;
    // z 3 ground, shadow, music button, toys, play button; z 4 title and baby.
    const std::vector<Placed> expected = {
        {"sky.png", 512, 384, 1},          {"balloon2.png", 0, 0, 1},
        {"cloud.png", -250, 0, 0},         {"cloud.png", -250, 0, 0},
        {"cloude2.png", -250, 0, 0},       {"bg.png", 512, 384, 1},
        {"baby-shadow.png", 427, 294, 1.5f}, {"sound-on.png", 1200, 152, 1},
        {"toy.png", 987, 270, 1},          {"toy1.png", 1000, 100, 1},
        {"toy-2.png", 19, 195, 1},         {"gift.png", 186, 163, 1},
        {"balloons.png", 904, 535, 1},     {"play.png", 1200, 178, 1},
        {"title.png", 761, 1500, 1},       {"toy view.json", 360, 111, 0.5f},
    };
    expectPlaced(*layer, expected);
}

TEST_F(Title, IdleMotionFollowsItsPaths) {
    show("Main_Screen");
    struct Sample {
        double at;  // seconds since the screen was built
        const char* file;
        float x, y;
        float tolerance;  // one frame of movement either way
    };
    const Sample samples[] = {
        {1.6, "title.png", 761, 463, 0.5f},       // dropped in (1.5 s)
        {2.0, "balloons.png", 895, 535, 0.5f},    // sways 895 <-> 915 in 2 s legs
        {2.1, "toy.png", 987, 270, 0.5f},         // three jumps in 2 s, then a 3 s rest
        {3.1, "play.png", 699, 178, 0.5f},        // slid in (3 s)
        {4.0, "balloons.png", 915, 535, 0.5f},
        {4.1, "sound-on.png", 877, 152, 0.5f},    // slid in (4 s), resting after its jump
        {8.0, "balloon2.png", 171, 467, 1.0f},
        {8.0, "toy1.png", 1000, 100, 4.0f},       // the car waits 8 s where it starts
        {16.0, "toy1.png", 75, 106, 4.0f},
        {16.04, "balloon2.png", 178, 262, 4.0f},  // back at the bottom after leaving at the top
        {24.0, "toy1.png", 550, 229, 4.0f},
        {32.0, "toy1.png", 973, 94, 4.0f},
    };
    double done = 1.0 / 60.0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(testing::Message() << s.file << " at " << s.at);
        seconds(s.at - done);
        done = s.at;
        const kite::Node* node = picture(s.file);
        ASSERT_NE(node, nullptr);
        EXPECT_NEAR(node->position().x, s.x, s.tolerance);
        EXPECT_NEAR(node->position().y, s.y, s.tolerance);
    }
}

TEST_F(Title, MusicButtonHopsWhileItSlidesIn) {
    show("Main_Screen");
    // The slide (4 s, bounce-out from 1200 to 877) and the idle loop's first hop (two
    // jumps of 10 from 0.2 s to 2.2 s) both move the button: neither holds it still.
    struct Sample {
        double at;
        float lift;
    };
    const Sample samples[] = {{0.7, 10}, {1.2, 0}, {1.7, 10}, {2.2, 0}, {3.0, 0}};
    double done = 1.0 / 60.0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.at);
        seconds(s.at - done);
        done = s.at;
        const kite::Vec2 at = title()->musicButton()->position();
        const float eased = kite::easeValue(kite::EaseCurve::BounceOut, static_cast<float>(s.at / 4), 0);
        EXPECT_NEAR(at.x, 1200 + (877 - 1200) * eased, 8.0f) << "one frame of the slide either way";
        EXPECT_NEAR(at.y, 152 + s.lift, 0.5f);
    }
    seconds(4.1 - done);
    EXPECT_EQ(title()->musicButton()->position(), (kite::Vec2{877, 152}));
}

TEST_F(Title, CarTurnsRoundForItsWayBackAndTheBalloonLeavesThroughTheTop) {
    show("Main_Screen");
    const auto* car = static_cast<kite::Sprite*>(picture("toy1.png"));
    const kite::Node* balloon = picture("balloon2.png");
    float highest = 0;
    bool flippedOnTheWayOut = false;
    bool flippedOnTheWayBack = true;
    for (int frame = 2; frame <= 32 * 60; ++frame) {
        frames(1);
        const double t = frame / 60.0;
        highest = std::max(highest, balloon->position().y);
        if (t < 15.9) flippedOnTheWayOut = flippedOnTheWayOut || car->isFlippedX();
        if (t > 16.1 && t < 31.9) flippedOnTheWayBack = flippedOnTheWayBack && car->isFlippedX();
    }
    EXPECT_FALSE(flippedOnTheWayOut);
    EXPECT_TRUE(flippedOnTheWayBack) << "the two legs from (75, 106) on";
    seconds(0.3);
    EXPECT_FALSE(car->isFlippedX()) << "unflipped at the end of its round";
    EXPECT_NEAR(highest, 800, 1);
}

TEST_F(Title, PlayButtonRocksFromTenToMinusTenAndBack) {
    show("Main_Screen");
    const kite::Node* play = picture("play.png");
    // Seconds since the build and the angle then: 2 s to 10, 2 s to -10, 0.1 s to 0.
    const std::pair<double, float> samples[] = {{2.0, 10}, {3.0, 0}, {3.95, -9.5f}, {4.2, 0.5f}, {6.1, 10}};
    double done = 1.0 / 60.0;
    for (const auto& [at, degrees] : samples) {
        seconds(at - done);
        done = at;
        EXPECT_NEAR(play->rotation(), degrees, 0.5f) << at;
    }
}

TEST_F(Title, SplashStartsTheMusicAndGivesWayAfterOneSecond) {
    launch();
    EXPECT_EQ(sceneName(), "SplashScreen");
    EXPECT_FALSE(picture("Default.png") == nullptr);
    frames(58);  // 59 frames since the splash was built
    EXPECT_EQ(sceneName(), "SplashScreen");
    EXPECT_EQ(count("sound", "op", "music"), 0);
    frames(1);
    EXPECT_EQ(sceneName(), "Main_Screen");
    const auto music = events("sound").front();
    EXPECT_EQ(music.str("op"), "music");
    EXPECT_EQ(music.str("file"), "MAIN SCREEN.mp3");
    EXPECT_EQ(music.integer("loop"), 1);
    const Strings lines = logLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "TEST1"), lines.end());

    seconds(10);  // no other screen starts the music again
    EXPECT_EQ(count("sound", "op", "music"), 1);
}

TEST_F(Title, BuildsInOrderHostCallsSoundsAndAnalytics) {
    show("Main_Screen");
    Strings steps;
    for (const kite::TraceEvent& e : trace->events()) {
        if (e.kind == "host") steps.push_back(e.str("call"));
        if (e.kind == "sound") steps.push_back(e.str("op") + " " + e.str("file"));
        if (e.kind == "log" && e.str("text").starts_with("LanguageID")) steps.push_back(e.str("text"));
    }
    const Strings expected = {
        "LanguageID IsLocalAppLanguage false 10",
        "My_LanguageCodeIs",
        "setMultiTouchOn",
        "Show_Banner",
        "ZeltPromotion_ShowMoreButton",
        "ZeltPromotion_ShowHomeScreenPopup",
        "music_volume ",
        "LanguageID IsLocalAppLanguage false 10",
        "My_LanguageCodeIs",
        "effect tindlewick.mp3",
        "sendScreen",
    };
    EXPECT_EQ(steps, expected);
    const Strings calls = hostCalls();
    EXPECT_EQ(calls[1], "setMultiTouchOn(false)");
    EXPECT_EQ(calls[4], "ZeltPromotion_ShowHomeScreenPopup(true)");
    EXPECT_EQ(calls.back(), "sendScreen(Tindlewick_Main_Screen)");
    EXPECT_EQ(sceneName(), "Main_Screen");
}

TEST_F(Title, TitlePictureFollowsTheStoredLanguage) {
    struct Case {
        bool local;
        int stored;
        int language;
        const char* picture;
    };
    const Case cases[] = {
        {false, 2, 10, "title.png"},  // no stored choice: whatever the device says
        {true, 2, 2, "German.png"},
        {true, 0, 0, "Chinese(Simplified).png"},
        {true, 9, 9, "Hindi.png"},
        {true, 10, 10, "title.png"},
        {true, -1, -1, "title.png"},
        {true, 11, 11, "title.png"},
    };
    kite::KeyValueStore& store = kite::KeyValueStore::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.local << " " << c.stored);
        TearDown();
        SetUp();
        LanguageID = 3;  // as the launch may have left it
        store.setBool(kKeyIsLocalAppLanguage, c.local);
        store.setInt(kKeyMyMultiLanguageID, c.stored);
        show("Main_Screen");
        EXPECT_EQ(LanguageID, c.language);
        EXPECT_EQ(title()->title()->displayName(), c.picture);
        const std::string line = std::string("LanguageID IsLocalAppLanguage ") +
                                 (c.local ? "true " : "false ") + std::to_string(c.language);
        const Strings lines = logLines();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 2);
    }
}

TEST_F(Title, MusicButtonTogglesTheMusicFromEitherState) {
    REQUIRE_ASSETS();
    struct Case {
        int music;
        const char* shownAtBuild;
        float volumeAtBuild;
    };
    for (const Case& c : {Case{1, "sound-on.png", 0.5f}, Case{0, "sound-off.png", 0.0f}}) {
        SCOPED_TRACE(c.music);
        TearDown();
        SetUp();
        music = c.music;
        show("Main_Screen");
        EXPECT_EQ(title()->musicButton()->displayName(), c.shownAtBuild);
        EXPECT_EQ(count("sound", "op", "music_volume"), 1);
        EXPECT_FLOAT_EQ(events("sound").front().number("value"), c.volumeAtBuild);
        seconds(4.0);

        // Two taps: off and on, or on and off. Only turning it on clicks.
        for (int tapNo = 0; tapNo < 2; ++tapNo) {
            trace->clear();
            const int before = music;
            tap(centre(*title()->musicButton()));
            EXPECT_EQ(music, 1 - before);
            EXPECT_EQ(title()->musicButton()->displayName(), music ? "sound-on.png" : "sound-off.png");
            EXPECT_EQ(played("Other button.mp3"), music);
            ASSERT_EQ(count("sound", "op", "music_volume"), 1);
            EXPECT_FLOAT_EQ(events("sound").back().number("value"), music ? 0.5f : 0.0f);
            seconds(0.5);
        }
    }
}

TEST_F(Title, TwoQuickTapsOnTheTitleSpeakItOnce) {
    REQUIRE_ASSETS();
    show("Main_Screen");
    const kite::Vec2 dropping = centre(*title()->title());
    tap(dropping);  // still dropping in: nothing
    EXPECT_EQ(played("tindlewick.mp3"), 1) << "only the build's";
    seconds(2.0);
    trace->clear();

    const kite::Vec2 at = centre(*title()->title());
    tap(at);
    seconds(0.2);
    tap(at);
    EXPECT_EQ(played("tindlewick.mp3"), 1);
    EXPECT_NE(title()->title()->rotation(), 0.0f) << "wobbling";

    seconds(1.5);  // the wobble and its pause are over
    EXPECT_EQ(title()->title()->rotation(), 0.0f);
    tap(at);
    EXPECT_EQ(played("tindlewick.mp3"), 2);
}

TEST_F(Title, PlayOpensTheSelectionAfterOnePointThreeSecondsAndIgnoresASecondTap) {
    REQUIRE_ASSETS();
    showSettled();
    const kite::Vec2 at = centre(*title()->playButton());
    touchDown(at.x, at.y);  // delivered before the next frame, as the runner does
    EXPECT_EQ(played("SFX_sparcle tap.mp3"), 1);
    EXPECT_EQ(played("play button.mp3"), 1);
    EXPECT_FALSE(title()->isTouchEnabled());
    frames(1);
    ASSERT_EQ(events("particle").size(), 1u);
    const kite::TraceEvent burst = events("particle")[0];
    EXPECT_EQ(burst.str("file"), "Dirt_Clining_Particals.plist");
    EXPECT_FLOAT_EQ(burst.number("x"), title()->playButton()->position().x);
    EXPECT_FLOAT_EQ(burst.number("y"), title()->playButton()->position().y + 40);
    EXPECT_EQ(burst.integer("z"), 10);
    touchUp(at.x, at.y);
    seconds(0.2);
    tap(at);
    EXPECT_EQ(played("SFX_sparcle tap.mp3"), 1) << "the second tap has no effect";

    frames(78 - 14 - 1);  // 1.3 s is 78 frames; 14 have passed; stop one short
    EXPECT_EQ(sceneName(), "Main_Screen");
    frames(1);
    EXPECT_EQ(sceneName(), "Level_Screen");
}

TEST_F(Title, BabyPlaysAChosenOneShotThenItsLoopEveryFiveSeconds) {
    struct Row {
        const char* once;
        const char* loop;
    };
    const Row rows[4] = {{"clapping_ani", "happy_idle_eyeblink"},
                         {"final_happy_eyeblink", "happy_idle_eyeblink"},
                         {"final_extra_smile", "happy_idle"},
                         {"eyeball_rotation_happy", "happy_idle"}};
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        TearDown();
        SetUp();
        kite::random().seed(seed);
        kite::Random replay(seed);
        for (int i = 0; i < 9; ++i) replay.next32();  // three clouds draw first, three draws each
        show("Main_Screen");
        seconds(5.0);

        const auto track = events("skeleton");
        ASSERT_EQ(track.size(), 6u) << (events("error").empty() ? "" : events("error")[0].str("text"));
        for (size_t choice = 0; choice < 2; ++choice) {
            const Row& row = rows[replay.next32() % 4];
            const auto* e = &track[choice * 3];
            EXPECT_EQ(e[0].str("op"), "clear");
            EXPECT_EQ(e[1].str("op"), "queue");
            EXPECT_EQ(e[1].str("anim"), row.once);
            EXPECT_EQ(e[1].integer("loop"), 0);
            EXPECT_EQ(e[2].str("op"), "queue");
            EXPECT_EQ(e[2].str("anim"), row.loop);
            EXPECT_EQ(e[2].integer("loop"), 1);
            EXPECT_EQ(e[0].str("file"), "toy view.json");
            for (int i = 0; i < 12; ++i) replay.next32();  // both spawners at 2.5 s and 5 s
        }
    }
}

TEST_F(Title, CloudsStartOffTheLeftEdgeAndDriftRight) {
    show("Main_Screen");
    EXPECT_EQ(pictures("cloud.png").size(), 2u);
    EXPECT_EQ(pictures("cloude2.png").size(), 1u);
    seconds(5.0);  // two more ticks of each spawner
    const auto big = pictures("cloud.png");
    const auto small = pictures("cloude2.png");
    EXPECT_EQ(big.size(), 4u);
    EXPECT_EQ(small.size(), 3u);
    for (const auto* list : {&big, &small})
        for (kite::Node* cloud : *list) {
            EXPECT_GE(cloud->position().y, 460.0f);
            EXPECT_LE(cloud->position().y, 713.0f);
            EXPECT_GT(cloud->position().x, -250.0f) << "moving right";
            EXPECT_EQ(cloud->zOrder(), 2);
        }
    for (kite::Node* cloud : big) {
        const float s = cloud->scaleX();
        EXPECT_TRUE(s == 1.0f || s == 0.8f || s == 0.5f) << s;
    }
    for (kite::Node* cloud : small) {
        const float s = cloud->scaleX();
        EXPECT_TRUE(s == 1.0f || s == 0.8f) << s;
    }
    const kite::RefPtr<kite::Node> first(big.front());  // kept to look at after removal
    seconds(20.0);
    EXPECT_FLOAT_EQ(first->position().x, 1500.0f);
    EXPECT_EQ(first->parent(), nullptr) << "removed where its move ended";
}

TEST_F(Title, EachCloudTakesHeightScaleAndTimeFromThreeFreshDraws) {
    for (uint64_t seed : {1u, 7u, 42u}) {
        SCOPED_TRACE(seed);
        TearDown();
        SetUp();
        kite::random().seed(seed);
        kite::Random replay(seed);
        struct Cloud {
            kite::RefPtr<kite::Node> node;  // kept to look at after removal
            float y, scale, seconds;
        };
        // Big, big, small, as the build spawns them: height, scale, drift time.
        std::vector<Cloud> clouds;
        for (bool big : {true, true, false}) {
            const float y = 460.0f + static_cast<float>(replay.next32() % 254);
            const uint32_t r = replay.next32();
            const float scale = big ? (r % 3 == 0 ? 1.0f : r % 3 == 1 ? 0.8f : 0.5f) : (r % 2 ? 0.8f : 1.0f);
            clouds.push_back({nullptr, y, scale, 13.0f + static_cast<float>(replay.next32() % 8)});
        }
        show("Main_Screen");
        clouds[0].node = pictures("cloud.png").at(0);
        clouds[1].node = pictures("cloud.png").at(1);
        clouds[2].node = pictures("cloude2.png").at(0);
        for (const Cloud& c : clouds) {
            EXPECT_FLOAT_EQ(c.node->position().y, c.y);
            EXPECT_FLOAT_EQ(c.node->scaleX(), c.scale);
        }
        for (int frame = 2; frame <= 21 * 60; ++frame) {
            frames(1);
            for (const Cloud& c : clouds) {
                const double t = frame / 60.0;
                const bool arrived = c.node->position().x == 1500.0f;
                if (t < c.seconds - 0.1 || t > c.seconds + 0.1) {
                    ASSERT_EQ(arrived, t > c.seconds) << t;
                }
                ASSERT_EQ(c.node->parent() == nullptr, arrived) << "removed when it arrives, " << t;
                ASSERT_FLOAT_EQ(c.node->position().y, c.y);
            }
        }
    }
}

// Nodes in the tree under `node`, itself included.
size_t nodesUnder(const kite::Node& node) {
    size_t n = 1;
    for (const kite::Node* child : node.children()) n += nodesUnder(*child);
    return n;
}

// Both menu screens spawn clouds for as long as they run; a cloud that crossed the sky
// is removed, so an hour leaves the scene as large as a minute did. Each spawner adds
// one cloud every 2.5 s that lives at most 20 s: nine of a kind at the most.
TEST_F(Title, AnHourOfCloudsLeavesTheNodeCountBounded) {
    for (const char* name : {"Main_Screen", "Level_Screen"}) {
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        kite::KeyValueStore::instance().setInt(kKeyOpenLevelNo, 1);
        show(name);
        size_t others = 0;  // nodes that are not clouds, after the first minute
        for (int minute = 1; minute <= 60; ++minute) {
            seconds(60);
            const size_t big = pictures("cloud.png").size();
            const size_t small = pictures("cloude2.png").size();
            ASSERT_LE(big, 9u) << "minute " << minute;
            ASSERT_LE(small, 9u) << "minute " << minute;
            ASSERT_GE(big + small, 10u) << "the spawners go on, minute " << minute;
            const size_t all = nodesUnder(*kite::Director::instance().runningScene());
            if (minute == 1) others = all - big - small;
            ASSERT_EQ(all - big - small, others) << "minute " << minute;
        }
    }
}

// Once the title has left for the selection screen, a second switch in the same frame
// and the back key do nothing: one selection screen, nothing handed to the host.
TEST_F(Title, OnceLeavingItOpensOneSelectionAndIgnoresTheBackKey) {
    showSettled();
    title()->openSelection();
    title()->openSelection();
    kite::Director::instance().input().backKey();
    EXPECT_TRUE(title()->isLeaving());
    frames(1);
    EXPECT_EQ(sceneName(), "Level_Screen");
    EXPECT_EQ(count("host", "call", "ShowFullScreenAd"), 1);
    EXPECT_EQ(count("host", "call", "BackKey"), 0);
    EXPECT_EQ(count("log", "text", "Open Web View......"), 0);
}

TEST_F(Title, BackKeyHandsOverToTheHost) {
    show("Main_Screen");
    trace->clear();
    kite::Director::instance().input().backKey();
    const Strings lines = logLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Open Web View......");
    EXPECT_EQ(hostCalls(), Strings{"BackKey"});
    frames(1);
    EXPECT_EQ(sceneName(), "Main_Screen");
}

}  // namespace
