// shell_selection_test.cpp - the activity selection screen: build, locks, welcome
// move, feedback and the delayed opener, back key and back button.
#include <algorithm>

#include "shell/Level_Screen.h"
#include "shell/globals.h"
#include "shell/scene_registry.h"
#include "shell_fixture.h"
#include "store/key_value_store.h"

namespace {

using Strings = std::vector<std::string>;

// A named array is needed because standInScreen takes the name as a template argument, and a
// string literal cannot be one.
constexpr char kBathView[] = "BathView";
// An activity whose build fails.
kite::Scene* failingActivity() { return nullptr; }

// Resting places in two rows of four. Activity n sits at index n - 1, so the toy room, activity 8,
// is kFinal[7]. The third button rests one unit higher than its neighbours.
constexpr kite::Vec2 kFinal[8] = {{176, 497}, {408, 497}, {642, 498}, {875, 497},
                                  {176, 253}, {408, 253}, {642, 253}, {875, 253}};

// Shared steps for the selection tests: store a progress, build the screen, and ask what a tap
// did. Tests that go through several cases call TearDown and SetUp between them, so that each case
// starts with a new screen and an empty trace.
class Selection : public GameTest {
protected:
    void open(int progress) {
        // The counter is stored before the screen is shown, since the locks follow the progress
        // found there.
        kite::KeyValueStore::instance().setInt(kKeyOpenLevelNo, progress);
        show("Level_Screen");
    }
    // Built, with the welcome move over (0.5 s wait + 1.6 s for the slowest button).
    void openSettled(int progress) {
        open(progress);
        // The slowest button is home after 2.1 s, which leaves a tenth of a second to spare.
        // Clearing the trace afterwards makes later counts start from the test's own touches.
        seconds(2.2);
        trace->clear();
    }
    // Looks the screen up on every call, so it follows a rebuilt fixture. A pointer kept across
    // TearDown would dangle.
    Level_Screen* level() { return screen<Level_Screen>(); }
    // Relies on the click effect, which the back button plays as well, so it tells that some
    // button took a tap but not which one.
    bool tookATap() const { return played("Other button.mp3") > 0; }
};

TEST_F(Selection, ElementsAreBuiltOffScreenInDrawingOrder) {
    kite::KeyValueStore::instance().setInt(kKeyOpenLevelNo, 10);
    kite::Layer* layer = builtLayer("Level_Screen");
    ASSERT_NE(layer, nullptr);
    // The activity buttons wait to the right of the 1024 wide screen, at x 1400 to 2000 and
    // already at the height of their row. The back button waits below the bottom edge at y -100,
    // and the clouds start beyond the left edge.
    const std::vector<Placed> expected = {
        {"sky.png", 512, 384, 1},
        {"cloud.png", -250, 0, 0},
        {"cloud.png", -250, 0, 0},
        {"cloude2.png", -250, 0, 0},
        {"bg.png", 512, 384, 1},
        {"Level_Bath view.png", 1400, 497, 1},
        {"Level_Care view.png", 1600, 497, 1},
        {"Level_Dressup view.png", 1800, 498, 1},
        {"Level_Food view.png", 2000, 497, 1},
        {"Level_Garden toy view.png", 1400, 253, 1},
        {"Level_Paint view.png", 1600, 253, 1},
        {"Level_Sleeping view.png", 1800, 253, 1},
        {"Level_Toy view.png", 2000, 253, 1},
        {"Level_back.png", 76, -100, 1},
    };
    expectPlaced(*layer, expected);
}

TEST_F(Selection, WelcomeMoveBringsEachButtonHomeInItsOwnTime) {
    open(10);
    // Durations of the move alone, in activity order. The top row gets slower from left to right
    // and the bottom row faster.
    constexpr double kSeconds[8] = {1.3, 1.4, 1.5, 1.6, 1.6, 1.5, 1.4, 1.3};
    // Frame (since the build) after which each button stayed home; the back button at 0.
    // A bounce-out touches the end point on each bounce, so the last frame away counts.
    int arrived[9] = {};
    // 150 frames are 2.5 s, past the last arrival at 2.1 s. Each frame spent away from home
    // overwrites the entry, so what remains is the frame after the last bounce. Only x is compared
    // for the activity buttons and only y for the back button, since the other coordinate is home
    // from the start.
    for (int frame = 2; frame <= 150; ++frame) {
        frames(1);
        for (int n = 1; n <= 8; ++n)
            if (level()->activityButton(n)->position().x != kFinal[n - 1].x) arrived[n] = frame + 1;
        if (level()->backButton()->position().y != 697.0f) arrived[0] = frame + 1;
    }
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        // Button 1 is due at (0.5 + 1.3) * 60 = frame 108 and button 4 at frame 126, give or take
        // two frames.
        EXPECT_NEAR(arrived[n], (0.5 + kSeconds[n - 1]) * 60, 2);
        EXPECT_EQ(level()->activityButton(n)->position(), kFinal[n - 1]);
    }
    // The back button shares the half-second wait but needs only 0.6 s, so it is due at frame 66.
    EXPECT_NEAR(arrived[0], (0.5 + 0.6) * 60, 2) << "back button";
    EXPECT_EQ(level()->backButton()->position(), (kite::Vec2{76, 697}));
}

TEST_F(Selection, BuildAsksForAFullScreenAdvertOnEveryArrival) {
    open(1);
    // The list is compared whole and in order, so one more host call while the screen is built
    // fails here.
    EXPECT_EQ(hostCalls(), (Strings{"setMultiTouchOn(false)", "ZeltPromotion_ShowHomeScreenPopup(false)",
                                    "ShowFullScreenAd", "sendScreen(Tindlewick_Level_Screen)"}));
    EXPECT_TRUE(level()->isTouchEnabled());
    EXPECT_TRUE(level()->isBackKeyEnabled());
    for (int i = 0; i < 2; ++i) {
        // A replacement takes effect with the next frame, hence the frame after each one. The
        // first visit and these two make the three adverts.
        kite::Director::instance().replaceScene(createScreen("Level_Screen"));
        frames(1);
    }
    EXPECT_EQ(count("host", "call", "ShowFullScreenAd"), 3);
}

TEST_F(Selection, LocksFollowTheStoredProgressAndIgnoreTaps) {
    REQUIRE_ASSETS();
    // Progress 1 opens only the bath, 5 opens the first five buttons, and 10 opens all eight.
    for (int progress : {1, 5, 10}) {
        SCOPED_TRACE(progress);
        for (int n = 1; n <= 8; ++n) {
            // A new screen for each button, because a tap on an open one switches the touches off
            // and would make the next button look locked.
            TearDown();
            SetUp();
            openSettled(progress);
            const bool open = n <= progress;
            EXPECT_EQ(level()->activityButton(n)->opacity(), open ? 255 : kLockedOpacity) << n;
            tap(centre(*level()->activityButton(n)));
            EXPECT_EQ(tookATap(), open) << n;
            // The touches go off only when a tap is taken. After a tap on a locked button the
            // screen must still listen, with nothing selected.
            EXPECT_EQ(level()->isTouchEnabled(), !open) << n;
            EXPECT_EQ(level()->selectedActivity(), open ? n : 0) << n;
        }
    }
}

// A counter below 1 or of another type (with the first start done) still opens the
// bath, and only the bath.
TEST_F(Selection, ACounterBelowOneOpensTheBath) {
    REQUIRE_ASSETS();
    // Each case gets the store as a parameter, so the function pointers need no captures. The
    // values cover zero, a negative number, another type and a float too large for an int.
    const struct {
        const char* name;
        void (*store)(kite::KeyValueStore&);
    } cases[] = {
        {"int 0", [](kite::KeyValueStore& s) { s.setInt(kKeyOpenLevelNo, 0); }},
        {"int -3", [](kite::KeyValueStore& s) { s.setInt(kKeyOpenLevelNo, -3); }},
        {"bool false", [](kite::KeyValueStore& s) { s.setBool(kKeyOpenLevelNo, false); }},
        {"float 1e10", [](kite::KeyValueStore& s) { s.setFloat(kKeyOpenLevelNo, 1e10f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        kite::KeyValueStore& store = kite::KeyValueStore::instance();
        store.setBool(kKeyIsOpenLevelNoSet, true);
        c.store(store);
        show("Level_Screen");
        // The same wait as in openSettled, which cannot be used here because it would overwrite
        // the odd counter with an int.
        seconds(2.2);
        for (int n = 1; n <= 8; ++n)
            EXPECT_EQ(level()->activityButton(n)->opacity(), n == 1 ? 255 : kLockedOpacity) << n;
        tap(centre(*level()->activityButton(1)));
        EXPECT_EQ(level()->selectedActivity(), 1);
    }
}

// During the opening wait the buttons are still off screen, so taps on their future places must
// find nothing there, not even the back button.
TEST_F(Selection, TapsInTheFirstHalfSecondHitNothing) {
    REQUIRE_ASSETS();
    open(10);
    seconds(0.3);
    // Each tap takes a frame, so these eight and the one below add 0.15 s to the 0.3 s already
    // waited, which stays just inside the half second.
    for (kite::Vec2 at : kFinal) tap(at);
    tap(76, 697);  // where the back button ends up
    EXPECT_FALSE(tookATap());
    EXPECT_EQ(level()->selectedActivity(), 0);
    for (int n = 1; n <= 8; ++n) {
        // The left edge of the box is tested, so the whole button is beyond the right side and no
        // part of it shows.
        EXPECT_GT(level()->activityButton(n)->boundingBox().minX(), 1024.0f) << "off screen " << n;
        EXPECT_EQ(level()->activityButton(n)->numberOfRunningActions(), 0u) << "not moving yet " << n;
    }
    EXPECT_LT(level()->backButton()->boundingBox().maxY(), 0.0f);

    // Brings the clock to about 0.55 s, just past the start, when each button should be running
    // exactly one action.
    seconds(0.1);  // 0.45 s had passed; the move starts at 0.5 s
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(level()->activityButton(n)->numberOfRunningActions(), 1u) << "on its way " << n;
}

TEST_F(Selection, ATapDuringTheWelcomeMoveHitsTheButtonWhereItIsDrawn) {
    REQUIRE_ASSETS();
    struct Case {
        const char* name;
        bool atDrawnPlace;
        bool taken;
    };
    for (const Case& c : {Case{"where drawn", true, true}, Case{"where it will be", false, false}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        open(10);
        // That is 0.3 s into a move of 1.3 s, so the drawn place and the resting place are far
        // apart.
        seconds(0.5 + 0.3);  // the toy room button (1.3 s) is on its way
        kite::Sprite* toyRoom = level()->activityButton(8);
        // Guards the second case: were the button already close to home, a tap on its resting
        // place would hit it and the test would say nothing.
        ASSERT_GT(toyRoom->position().x, kFinal[7].x + 60) << "still moving";
        tap(c.atDrawnPlace ? centre(*toyRoom) : kFinal[7]);
        EXPECT_EQ(level()->selectedActivity() == 8, c.taken);
    }
}

TEST_F(Selection, AnOpenButtonGivesFeedbackThenOpensItsActivityAfterOneSecond) {
    REQUIRE_ASSETS();
    const ScopedScreen bath("BathView", standInScreen<kBathView>);
    openSettled(10);
    tap(centre(*level()->activityButton(1)));
    EXPECT_EQ(played("Other button.mp3"), 1);
    EXPECT_EQ(played("SFX_sparcle tap.mp3"), 1);
    EXPECT_FALSE(level()->isTouchEnabled());
    const auto bursts = events("particle");
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0].str("file"), "Dirt_Clining_Particals.plist");
    // The burst has its own point, a little off the button's resting place at (176, 497), so it is
    // not derived from the button.
    EXPECT_FLOAT_EQ(bursts[0].number("x"), 177);
    EXPECT_FLOAT_EQ(bursts[0].number("y"), 491);
    EXPECT_EQ(bursts[0].integer("z"), 40);
    seconds(0.1);
    EXPECT_NE(level()->activityButton(1)->rotation(), 0.0f) << "wobbling";
    tap(centre(*level()->activityButton(2)));
    // The first tap has switched the touches off, so the choice cannot change during the second
    // before the opening.
    EXPECT_EQ(level()->selectedActivity(), 1) << "a second tap within the second is ignored";
    EXPECT_EQ(count("host", "call", "ZeltPromotion_HideMoreButton"), 0);

    // With the two waits and the frames of the taps, about 0.93 s have passed since the first tap,
    // so the picker must still be there. The next 0.1 s crosses the one-second mark.
    seconds(0.8);
    EXPECT_EQ(sceneName(), "Level_Screen");
    seconds(0.1);
    EXPECT_EQ(count("host", "call", "ZeltPromotion_HideMoreButton"), 1);
    EXPECT_EQ(sceneName(), "BathView");
    // Only painting sets this flag, so opening the bath must leave it clear.
    EXPECT_FALSE(isComeFromLevel);
}

TEST_F(Selection, AnActivityThatCannotBeOpenedGetsItsFeedbackIsReportedAndThePickerStaysUsable) {
    REQUIRE_ASSETS();
    struct Case {
        const char* name;
        SceneFactory factory;
    };
    // A missing factory and a factory that returns null must end the same way: one log line, the
    // picker still running and its touches on again.
    for (const Case& c : {Case{"not in the build", nullptr}, Case{"its build fails", failingActivity}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Declared after SetUp inside the loop, so the replaced registration ends with the case
        // and the next one can install its own.
        const ScopedScreen care("CareView_Tindlewick", c.factory);
        openSettled(10);
        tap(centre(*level()->activityButton(2)));
        EXPECT_EQ(played("SFX_sparcle tap.mp3"), 1) << "the feedback still plays";
        EXPECT_EQ(events("particle").size(), 1u);
        seconds(1.1);
        EXPECT_EQ(sceneName(), "Level_Screen");
        // The host is told to hide its button before the opening is known to have failed, so the
        // call is expected here too.
        EXPECT_EQ(count("host", "call", "ZeltPromotion_HideMoreButton"), 1);
        EXPECT_EQ(count("log", "text", "CareView_Tindlewick is not available"), 1);
        // Without the touches coming back the child would be stuck on a picker that no longer
        // reacts. The tap on the bath shows that a new choice is really accepted.
        EXPECT_TRUE(level()->isTouchEnabled());
        tap(centre(*level()->activityButton(1)));
        EXPECT_EQ(level()->selectedActivity(), 1) << "another button can be taken";
    }
}

// Activities join by registering themselves: whatever the build holds opens from its
// button under its own scene name, the rest report that they are not available.
TEST_F(Selection, EveryActivityInTheBuildOpensFromItsButton) {
    REQUIRE_ASSETS();
    for (int n = 1; n <= 8; ++n) {
        const std::string name(activityScreenName(n));
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        // Asks the registry instead of assuming a fixed set, so the test holds for a build with
        // any selection of activities. For those that are absent it expects the log line and the
        // picker.
        const bool built = isScreenRegistered(name);
        openSettled(10);
        tap(centre(*level()->activityButton(n)));
        seconds(1.1);
        EXPECT_EQ(sceneName(), built ? name : "Level_Screen");
        EXPECT_EQ(count("log", "text", name + " is not available"), built ? 0 : 1);
    }
}

TEST_F(Selection, PaintingRemembersThatItCameFromHere) {
    REQUIRE_ASSETS();
    openSettled(10);
    tap(centre(*level()->activityButton(6)));
    // No time is waited after the tap, so this shows that the flag is set when the button is taken
    // and not when the painting opens a second later.
    EXPECT_TRUE(isComeFromLevel);
    EXPECT_EQ(level()->selectedActivity(), 6);
}

TEST_F(Selection, BackKeyStopsEffectsAndBackButtonDoesNot) {
    REQUIRE_ASSETS();
    struct Case {
        const char* name;
        bool key;
    };
    // Both ways lead to the title screen, but the key stops running effects and is silent, while
    // the button plays its click and stops nothing.
    for (const Case& c : {Case{"back key", true}, Case{"back button", false}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        openSettled(1);
        if (c.key)
            kite::Director::instance().input().backKey();
        else
            touchDown(centre(*level()->backButton()).x, centre(*level()->backButton()).y);
        // A touch down alone is enough for the back button. One frame later the title runs,
        // without the one-second delay of the activities.
        frames(1);
        EXPECT_EQ(sceneName(), "Main_Screen") << "at once";
        EXPECT_EQ(count("sound", "op", "stopall"), c.key ? 1 : 0);
        EXPECT_EQ(played("Other button.mp3"), c.key ? 0 : 1);
    }
}

// Two ways back in one frame (before the replacement takes effect): only the first
// acts, so the title screen is built once and the second plays nothing.
TEST_F(Selection, OnlyTheFirstWayBackOfAFrameLeaves) {
    REQUIRE_ASSETS();
    enum Way { BackKey, BackButton };
    // The expected counts follow from the first way alone: one stop and no click after the key,
    // one click and no stop after the button.
    const struct {
        const char* name;
        Way first, second;
        int stopAlls, clicks;
    } cases[] = {
        {"back key twice", BackKey, BackKey, 1, 0},
        {"back key, then the back button", BackKey, BackButton, 1, 0},
        {"back button, then the back key", BackButton, BackKey, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        openSettled(1);
        // The centre is read once up front, and no frame passes between the two inputs, so the
        // second one reaches a screen that is already leaving but still in place.
        const kite::Vec2 button = centre(*level()->backButton());
        for (const Way way : {c.first, c.second}) {
            if (way == BackKey) kite::Director::instance().input().backKey();
            if (way == BackButton) touchDown(button.x, button.y);
        }
        EXPECT_TRUE(level()->isLeaving());
        frames(1);
        EXPECT_EQ(sceneName(), "Main_Screen");
        // The title announces its name to the host when it is built, so counting that argument
        // counts how many title screens were made.
        EXPECT_EQ(count("host", "arg", "Tindlewick_Main_Screen"), 1) << "one title screen";
        EXPECT_EQ(count("sound", "op", "stopall"), c.stopAlls);
        EXPECT_EQ(played("Other button.mp3"), c.clicks);
    }
}

// The chosen activity opens 1 s after the tap unless the screen has left by then.
TEST_F(Selection, ABackKeyBeforeTheActivityOpensWins) {
    REQUIRE_ASSETS();
    openSettled(1);
    tap(centre(*level()->activityButton(1)));
    kite::Director::instance().input().backKey();
    // Called directly, because no frame may pass between the key and the opener. The opener has to
    // notice that the screen is leaving and do nothing.
    level()->openActivity();  // as if its timer fell in the same frame
    frames(1);
    EXPECT_EQ(sceneName(), "Main_Screen");
    EXPECT_EQ(count("host", "call", "ZeltPromotion_HideMoreButton"), 0);
    // The real bath may be absent from the build, in which case an opener that went ahead would
    // leave this line in the log.
    for (const std::string& line : logLines())
        EXPECT_EQ(line.find("not available"), std::string::npos) << line;
}

TEST_F(Selection, CloudsDriftAsOnTheTitle) {
    // Needs no generated assets: only the number of clouds on the layer is looked at. The build
    // places three, and one more of each picture has joined 2.5 s later.
    open(1);
    EXPECT_EQ(pictures("cloud.png").size(), 2u);
    EXPECT_EQ(pictures("cloude2.png").size(), 1u);
    seconds(2.5);
    EXPECT_EQ(pictures("cloud.png").size(), 3u);
    EXPECT_EQ(pictures("cloude2.png").size(), 2u);
}

}  // namespace
