// shell_app_test.cpp - launch order, first-start settings, background and
// foreground, the play-progress chain and the screen registry.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <limits>

#include "audio/audio.h"
#include "core/services.h"
#include "shell/globals.h"
#include "shell/scene_registry.h"
#include "shell_fixture.h"
#include "store/key_value_store.h"

namespace {

kite::KeyValueStore& store() { return kite::KeyValueStore::instance(); }

// Read before any fixture touches them.
TEST(Globals, StartAtTheirInitialValues) {
    // A plain TEST runs no fixture SetUp, so these values are the ones the globals were
    // initialised with, as long as no earlier test in the same process has written to them.
    EXPECT_EQ(music, 1);
    EXPECT_EQ(LanguageID, 10);
    EXPECT_FLOAT_EQ(ScalePixels.load(), 100.0f);
    EXPECT_FALSE(IsScaleWithAnimation.load());
    EXPECT_FALSE(isComeFromLevel || isGardenView || GardenViewPaint || ToyViewPaint);
    EXPECT_EQ(AccelerometerX + AccelerometerY + AccelerometerZ, 0.0f);
    EXPECT_EQ(dress, nullptr);
}

using Launch = GameTest;

// Fixes the whole launch sequence as one ordered list. Any added, dropped or reordered host call,
// store write or scene start fails the comparison, so a deliberate change to the launch has to be
// made in the list too.
TEST_F(Launch, TalksToTheHostAndTheStoreInOrderThenRunsTheSplash) {
    launch();
    // Every host call, store write and scene start, in the order they happened.
    std::vector<std::string> steps;
    // Other kinds of trace event are skipped, so logs or sounds may change without touching this
    // test. A flush carries no key, which is why its step ends in a blank.
    for (const kite::TraceEvent& e : trace->events()) {
        if (e.kind == "host") steps.push_back("host " + e.str("call"));
        if (e.kind == "store") steps.push_back("store " + e.str("op") + " " + e.str("key"));
        if (e.kind == "scene") steps.push_back("scene " + e.str("op") + " " + e.str("name"));
    }
    // Scale_Ratio and Ad_Gravity_Bottom are each flushed straight after they are written. The two
    // progress keys are not, and the disk test further down depends on that.
    const std::vector<std::string> expected = {
        "host setTrackerWithTrackingId",
        "host My_LanguageCodeIs",
        "store set Scale_Ratio",
        "store flush ",
        "store set Ad_Gravity_Bottom",
        "store flush ",
        "store set isOpenLevelNoSet",
        "store set openLevelNo",
        "host Hide_Banner",  // the splash is built
        "scene run SplashScreen",
    };
    EXPECT_EQ(steps, expected);
    // The steps above hold call names only, so the arguments of the first two host calls are
    // checked here. The 10 is the LanguageID the launch settled on.
    EXPECT_EQ(hostCalls()[0], "setTrackerWithTrackingId(" + trackingId() + ")");
    EXPECT_EQ(hostCalls()[1], "My_LanguageCodeIs(10)");
    EXPECT_FLOAT_EQ(store().getFloat(kKeyScaleRatio), 1.0f);
    EXPECT_TRUE(store().getBool(kKeyAdGravityBottom));
    EXPECT_DOUBLE_EQ(kite::Director::instance().frameInterval(), 1.0 / 60.0);
}

// Tells a first start from a later one by isOpenLevelNoSet. Without the flag the launch writes 1,
// and with it the stored number survives, so 5 stays 5 and 10 stays 10.
TEST_F(Launch, FirstStartOpensTheBathOnlyAndLaterStartsKeepTheProgress) {
    struct Case {
        const char* name;
        bool set;
        int stored;
        int expected;
    };
    const Case cases[] = {
        {"empty store", false, 0, 1},
        {"second start", true, 5, 5},
        {"after the toy room", true, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own fixture, so the one in place is torn down and rebuilt by hand.
        // The last SetUp is matched by the TearDown that the framework calls after the test.
        TearDown();
        SetUp();
        if (c.set) {
            store().setBool(kKeyIsOpenLevelNoSet, true);
            store().setInt(kKeyOpenLevelNo, c.stored);
        }
        // Drops the writes made while preparing the case, so the counts below cover the launch
        // alone. Otherwise the seeded openLevelNo would count as a write.
        trace->clear();
        launch();
        EXPECT_TRUE(store().getBool(kKeyIsOpenLevelNoSet));
        EXPECT_EQ(store().getInt(kKeyOpenLevelNo), c.expected);
        EXPECT_EQ(count("store", "key", kKeyOpenLevelNo), c.set ? 0 : 1);
        EXPECT_EQ(count("store", "key", kKeyScaleRatio), 1) << "written on every start";
    }
}

TEST_F(Launch, LanguageComesFromTheStoredChoiceOrTheDevice) {
    // The locale has to be in place before launch, because the launch is what turns it into
    // LanguageID.
    kite::setDeviceLocale("de_DE.UTF-8");
    launch();
    EXPECT_EQ(LanguageID, kite::kLanguageGerman);
    TearDown();
    SetUp();
    // Both keys go in before the launch, which then takes the 7 from the store instead of working
    // out a language from the device.
    store().setBool(kKeyIsLocalAppLanguage, true);
    store().setInt(kKeyMyMultiLanguageID, 7);
    launch();
    EXPECT_EQ(LanguageID, 7);
    // Takes the locale override away again so that it does not carry over into later tests.
    kite::setDeviceLocale(std::nullopt);
}

TEST_F(Launch, NamedFirstScreenReplacesTheSplashAndAnUnknownOneFallsBack) {
    launch("Level_Screen");
    EXPECT_EQ(sceneName(), "Level_Screen");
    TearDown();
    SetUp();
    // An unknown name must not leave the app without a scene: the splash runs instead and an error
    // event records the failure.
    launch("NoSuchScreen");
    EXPECT_EQ(sceneName(), "SplashScreen");
    EXPECT_EQ(events("error").empty(), false);
}

TEST_F(Launch, BackgroundMutesAndForegroundRestoresPerMusicSwitch) {
    struct Case {
        int music;
        std::vector<std::string> onForeground;
    };
    const Case cases[] = {
        {1, {"effects_volume 10", "music_volume 1"}},
        {0, {"effects_volume 10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.music);
        TearDown();
        SetUp();
        launch();
        // Set after the launch, so that the value of the case is the one in force when the app
        // goes to the background and returns.
        music = c.music;
        trace->clear();
        app->enterBackground();
        EXPECT_TRUE(kite::Director::instance().isPaused());
        // Both volumes drop to 0 whatever the music switch says. The switch matters only on the
        // way back, where music_volume is sent just for 1.
        EXPECT_EQ(sounds(), (std::vector<std::string>{"music_volume 0", "effects_volume 0"}));
        EXPECT_EQ(kite::audio().effectsVolume(), 0.0f);

        // Nothing moves while in the background: the splash stays past its second.
        seconds(2.0);
        EXPECT_EQ(sceneName(), "SplashScreen");

        trace->clear();
        app->enterForeground();
        EXPECT_FALSE(kite::Director::instance().isPaused());
        EXPECT_EQ(sounds(), c.onForeground);
        // The traced request is 10, yet the service reads back 1.0, so the request and the
        // resulting volume are checked separately.
        EXPECT_EQ(kite::audio().effectsVolume(), 1.0f) << "the service's full scale";
        const std::vector<std::string> lines = logLines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), "sdfsdfdsfsdfdsfadsfadsfdsafdsf"),
                  lines.end());
    }
}

TEST_F(Launch, ProgressIsOnDiskOnceTheAppIsInTheBackground) {
    // The process id in the name keeps test processes that run side by side from sharing a file.
    // Removing a leftover first makes the store start empty.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("tw-shell-store-" + std::to_string(::getpid()) + ".json");
    std::filesystem::remove(file);
    ASSERT_TRUE(store().open(file.string()));
    launch();
    seconds(1.0);
    ASSERT_TRUE(advanceProgress(1));  // the bath finished; nothing flushed it
    // A second store object opened on the same path sees only what has reached the disk. The
    // shared store already holds 2 in memory, while the file has no counter yet and reads as 0.
    EXPECT_EQ(kite::KeyValueStore(file.string()).getInt(kKeyOpenLevelNo), 0)
        << "neither the first start's 1 nor the 2 is on disk yet";

    app->enterBackground();
    // Read as the next process would, had this one been ended in the background.
    EXPECT_EQ(kite::KeyValueStore(file.string()).getInt(kKeyOpenLevelNo), 2);
    // The shared store lets go of the file before it is deleted, so later tests do not work on it.
    store().close();
    std::filesystem::remove(file);
}

using Progress = GameTest;

TEST_F(Progress, EachActivityAdvancesOnlyFromItsOwnNumber) {
    // Tries all 88 pairs of activity and stored counter. Only the activity whose number equals the
    // counter may move it, so finishing 3 with 3 stored gives 4, while with 5 stored it stays 5.
    for (int activity = 1; activity <= 8; ++activity) {
        // The last activity jumps from 8 to 10, so 9 is never written by a completion.
        const int next = activity == 8 ? 10 : activity + 1;
        for (int stored = 0; stored <= 10; ++stored) {
            SCOPED_TRACE(testing::Message() << "activity " << activity << ", stored " << stored);
            store().setInt(kKeyOpenLevelNo, stored);
            const bool moved = advanceProgress(activity);
            // A counter of 0 reads as 1: the bath moves it on.
            const bool from = std::max(stored, 1) == activity;
            EXPECT_EQ(moved, from);
            // A refused advance leaves the raw value alone. With 0 stored, activity 2 keeps the 0
            // and does not tidy it up to 1.
            EXPECT_EQ(store().getInt(kKeyOpenLevelNo), from ? next : stored);
        }
    }
}

TEST_F(Progress, ReplayingAndUnknownActivitiesLeaveTheCounter) {
    store().setInt(kKeyOpenLevelNo, 1);
    EXPECT_TRUE(advanceProgress(1));
    EXPECT_FALSE(advanceProgress(1)) << "the bath finished twice moves it once";
    EXPECT_EQ(store().getInt(kKeyOpenLevelNo), 2);
    // Numbers outside 1 to 8 are refused, including the 9 that the step from 8 to 10 passes over.
    for (int activity : {0, 9, -1}) EXPECT_FALSE(advanceProgress(activity)) << activity;
    EXPECT_EQ(store().getInt(kKeyOpenLevelNo), 2);
}

// A counter below 1, or one of another type, reads as 1: the bath is open and its
// completion opens the care activity; no other activity moves it.
TEST_F(Progress, ACounterBelowOneReadsAsOne) {
    // The member named store is a plain function pointer, which works because the lambdas capture
    // nothing. Inside them store() is still the free function above. The cases include floats far
    // outside the range of int.
    const struct {
        const char* name;
        void (*store)();
    } cases[] = {
        {"int 0", [] { store().setInt(kKeyOpenLevelNo, 0); }},
        {"int -3", [] { store().setInt(kKeyOpenLevelNo, -3); }},
        {"int min", [] { store().setInt(kKeyOpenLevelNo, std::numeric_limits<int>::min()); }},
        {"bool false", [] { store().setBool(kKeyOpenLevelNo, false); }},
        {"float 0.5", [] { store().setFloat(kKeyOpenLevelNo, 0.5f); }},
        {"float 1e10", [] { store().setFloat(kKeyOpenLevelNo, 1e10f); }},
        {"float -1e10", [] { store().setFloat(kKeyOpenLevelNo, -1e10f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.store();
        EXPECT_EQ(readOpenLevelNo(), 1);
        // The refusals are checked first, because the successful advance below rewrites the
        // counter and would spoil the starting value. Afterwards it is a proper int 2, whatever
        // type it had before.
        for (int activity = 2; activity <= 8; ++activity)
            EXPECT_FALSE(advanceProgress(activity)) << activity;
        EXPECT_TRUE(advanceProgress(1));
        EXPECT_EQ(store().getInt(kKeyOpenLevelNo), 2);
        EXPECT_EQ(readOpenLevelNo(), 2);
    }
}

TEST(Registry, MenuScreensAreRegisteredAndMakeNamedScenes) {
    for (const char* name : {"SplashScreen", "Main_Screen", "Level_Screen"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(isScreenRegistered(name));
        kite::Scene* scene = createScreen(name);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->name(), name);
    }
    EXPECT_EQ(createScreen("NoSuchScreen"), nullptr);
    // No fixture cleans up after a plain TEST, so the director is reset and the release pool
    // emptied here, after scenes were created but never run.
    kite::Director::instance().reset();
    kite::drainReleasePool();
}

}  // namespace
