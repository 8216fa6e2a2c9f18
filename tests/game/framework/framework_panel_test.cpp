// framework_panel_test.cpp - the activities' settings panel: build per side and
// music state, open and close moves with reversal, hiding while a tool is dragged,
// the music switch across scenes, home and the back key, the analytics report.
#include "audio/audio.h"
#include "core/actions.h"
#include "framework_fixture.h"
#include "shell/globals.h"

namespace {

using kite::Vec2;

// Drives the settings panel with taps, drags and the back key on a probe activity and checks item
// positions, enabled flags, sounds and host calls. The gear toggles the panel state at once, while
// the home and music items take about a second to move. Tests therefore wait 1.1 s before they
// rely on final positions. Globals such as music and isComeFromLevel, and the parameters in
// ProbeActivity::next, are set before run() because the build reads them. Clearing the trace marks
// the point from which clicks and sounds are counted.
constexpr float kMenuY = 384;

// Compares with a small tolerance because positions pass through float transforms and moves; the
// label tells which item failed.
void expectAt(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

using Panel = ActivityTest;

TEST_F(Panel, BuildsClosedOnItsSideWithTheMusicStateAndReportsTheScreen) {
    struct Case {
        float side;
        int music;
        float gearX;
        const char* musicPicture;
    };
    // The two sides mirror each other in the 1024 wide design: 1024 - 62 = 962.
    const Case cases[] = {
        {kPanelRight, 1, 962, "Setting_sound-on.png"},
        {kPanelLeft, 0, 62, "Setting_sound-off.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gearX);
        kite::Director::instance().reset();
        trace->clear();
        music = c.music;
        ProbeActivity::next.panelSide = c.side;
        ProbeActivity::next.screenName = "Tindlewick_CareView_Tindlewick";
        run();
        ProbeActivity* a = activity();
        kite::Menu* menu = a->settingsMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->parent(), a);
        EXPECT_EQ(menu->zOrder(), kPanelZ);
        // Items in drawing order music, home, gear, all stacked under the gear.
        ASSERT_EQ(menu->children().size(), 3u);
        EXPECT_EQ(menu->children()[0], a->musicItem());
        EXPECT_EQ(menu->children()[1], a->homeItem());
        EXPECT_EQ(menu->children()[2], a->gearItem());
        EXPECT_EQ(a->gearItem()->tag(), kGearTag);
        EXPECT_EQ(a->homeItem()->tag(), kHomeTag);
        EXPECT_EQ(a->musicItem()->tag(), kMusicTag);
        for (const kite::Node* item : menu->children()) {
            expectAt(drawnAt(item), {c.gearX, 709}, "closed item");
            EXPECT_FLOAT_EQ(item->scale(), 1.0f);
        }
        EXPECT_EQ(a->gearItem()->normalFile(), "Setting_setting.png");
        EXPECT_EQ(a->homeItem()->normalFile(), "Setting_Menu.png");
        EXPECT_EQ(a->musicItem()->normalFile(), c.musicPicture);
        EXPECT_EQ(a->panelState(), PanelState::Closed);
        EXPECT_TRUE(a->gearItem()->isEnabled());
        EXPECT_FALSE(a->homeItem()->isEnabled());
        EXPECT_FALSE(a->musicItem()->isEnabled());
        // Only a screen with the music on sets the volume (to 0.5).
        const std::vector<std::string> volumes = [&] {
            std::vector<std::string> v;
            for (const std::string& s : sounds())
                if (s.starts_with("music_volume")) v.push_back(s);
            return v;
        }();
        EXPECT_EQ(volumes, c.music == 1 ? std::vector<std::string>{"music_volume 0.5"}
                                        : std::vector<std::string>{});
        // The screen report has to be the last host call of the build, hence back() and not a
        // search.
        EXPECT_EQ(hostCalls().back(), "sendScreen(Tindlewick_CareView_Tindlewick)");
    }
}

TEST_F(Panel, EachActivityHasItsSideScreenNameAndPanelRule) {
    struct Case {
        int activity;
        float gearX;
        const char* screenName;
        bool panelFromPlayroom;  // built when not opened from the selection screen
        int closeClicks;         // dress-up clicks a second time on closing
    };
    const Case cases[] = {
        {1, 962, "Tindlewick_BathView", true, 1},
        {2, 62, "Tindlewick_CareView_Tindlewick", true, 1},
        {3, 962, "Tindlewick_CareView_DressupView", true, 2},
        {4, 962, "Tindlewick_FoodView", true, 1},
        {5, 62, "Tindlewick_GardenView", true, 1},
        {6, 962, "Tindlewick_PaintView", false, 1},
        {7, 962, "Tindlewick_SleepingView", true, 1},
        {8, 962, "Tindlewick_ToyView", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenName);
        kite::Director::instance().reset();
        trace->clear();
        // Coming from the selection screen, activity 6 gets its panel too, so the gear can be
        // checked for all eight rows.
        isComeFromLevel = true;
        ProbeActivity::next = activityParams(c.activity);
        EXPECT_EQ(ProbeActivity::next.activity, c.activity);
        run();
        EXPECT_EQ(hostCalls().back(), std::string("sendScreen(") + c.screenName + ")");
        expectAt(drawnAt(activity()->gearItem()), {c.gearX, 709}, "gear");
        tapGear();
        seconds(1.1);
        // Drops the click of the opening tap, so closeClicks counts the closing tap alone.
        trace->clear();
        tapGear();
        EXPECT_EQ(clicks(), c.closeClicks);

        kite::Director::instance().reset();
        // The second run keeps the same parameters and changes only the way in; now activity 6 is
        // the one without a panel.
        isComeFromLevel = false;
        run();
        EXPECT_EQ(activity()->hasSettingPanel(), c.panelFromPlayroom);
    }
    // Other numbers give the defaults: no place in the progress chain.
    EXPECT_EQ(activityParams(0).activity, 0);
    EXPECT_EQ(activityParams(9).activity, 0);
}

TEST_F(Panel, WithoutAPanelEveryPanelCallIsHarmless) {
    ProbeActivity::next.panelBuilt = false;
    run();
    ProbeActivity* a = activity();
    EXPECT_EQ(a->settingsMenu(), nullptr);
    a->openSettingPanel();
    a->hideSettingPanel();
    a->showSettingPanel();
    a->closeSettingPanel();
    // The finale also touches the panel items, so it has to cope with a menu that was not built.
    a->playFinale();
    EXPECT_EQ(a->panelState(), PanelState::Closed);
    // This is the place where the gear would be on the right side; the touch must reach the scene.
    tap(962, 709);  // nothing there but the scene
    EXPECT_EQ(a->sceneTouches, 1);
}

TEST_F(Panel, APanelOnlyFromTheSelectionScreenFollowsIsComeFromLevel) {
    for (const bool fromSelection : {true, false}) {
        SCOPED_TRACE(fromSelection);
        kite::Director::instance().reset();
        isComeFromLevel = fromSelection;
        ProbeActivity::next.panelOnlyFromSelection = true;
        run();
        EXPECT_EQ(activity()->hasSettingPanel(), fromSelection);
    }
}

TEST_F(Panel, ItemsAreScaleOneAbsoluteOrInDesignUnits) {
    // A window twice as wide as the design: one design unit is 1.5.
    for (const bool designScale : {false, true}) {
        SCOPED_TRACE(designScale);
        kite::Director::instance().reset();
        kite::Director::instance().setDesignResolution(2048, 768);
        ProbeActivity::next.panelInDesignScale = designScale;
        // Selects the closing variant that restores the home item's scale, which the end of this
        // test relies on.
        ProbeActivity::next.homePulses = true;
        run();
        ProbeActivity* a = activity();
        const float expected = designScale ? 1.5f : 1.0f;
        for (const kite::Node* item : a->settingsMenu()->children())
            EXPECT_FLOAT_EQ(item->scale(), expected);
        // The dress-up close puts the home item back to the same scale.
        a->openSettingPanel();
        // Stands for a pulse caught at its smallest. Closing must restore the scale the panel was
        // built with, 1.5 in design units, and not a fixed 1.
        a->homeItem()->setScale(0.9f);
        a->closeSettingPanel();
        EXPECT_FLOAT_EQ(a->homeItem()->scale(), expected);
    }
}

TEST_F(Panel, GearOpensAndClosesWithBounceMovesAndEnablesTheItems) {
    run();
    ProbeActivity* a = activity();
    kite::MenuItemImage* home = a->homeItem();
    kite::MenuItemImage* musicItem = a->musicItem();

    tapGear();
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(a->panelState(), PanelState::Open);
    EXPECT_TRUE(home->isEnabled());
    EXPECT_TRUE(musicItem->isEnabled());
    EXPECT_EQ(a->sceneTouches, 0);  // the menu took the tap
    seconds(0.5);
    // Half way in time the bounce-out has covered more than half of the way.
    const float homeY = drawnAt(home).y;
    // The home item travels 709 - 614 = 95, so after half the time it must be below 709 - 47.5 =
    // 661.5 but not yet at 614.
    EXPECT_LT(homeY, 709 - 95 * 0.5f);
    EXPECT_GT(homeY, 614);
    seconds(0.6);
    expectAt(drawnAt(home), {962, 614}, "home open");
    // The music item goes twice as far as home, 190 instead of 95, in the same time, so the open
    // items are evenly spaced.
    expectAt(drawnAt(musicItem), {962, 519}, "music open");
    expectAt(drawnAt(a->gearItem()), {962, 709}, "gear stays");

    tapGear();
    EXPECT_EQ(clicks(), 2);
    // State and enabled flags change with the tap itself; the items are already disabled while
    // they still move back.
    EXPECT_EQ(a->panelState(), PanelState::Closed);
    EXPECT_FALSE(home->isEnabled());
    EXPECT_FALSE(musicItem->isEnabled());
    seconds(1.1);
    expectAt(drawnAt(home), {962, 709}, "home closed");
    expectAt(drawnAt(musicItem), {962, 709}, "music closed");
}

TEST_F(Panel, ASecondTapWhileMovingTurnsTheItemsBackFromWhereTheyAre) {
    run();
    ProbeActivity* a = activity();
    kite::MenuItemImage* home = a->homeItem();
    tapGear();
    seconds(0.3);
    const float turnedAt = drawnAt(home).y;
    // Makes sure the item is really between its two ends; otherwise the second tap would not test
    // a reversal.
    ASSERT_LT(turnedAt, 700);
    ASSERT_GT(turnedAt, 614);
    tapGear();
    EXPECT_EQ(a->panelState(), PanelState::Closed);
    // One frame later the item is still near where it turned, not at either end.
    EXPECT_NEAR(drawnAt(home).y, turnedAt, 10);
    // A single action means the opening move was stopped before the closing one began. Two moves
    // running together would fight over the position.
    EXPECT_EQ(home->numberOfRunningActions(), 1u);
    seconds(1.0);
    expectAt(drawnAt(home), {962, 709}, "home back under the gear");
    expectAt(drawnAt(a->musicItem()), {962, 709}, "music back under the gear");
    EXPECT_FALSE(home->isEnabled());

    // Open fully, start closing, and open again while closing: it opens fully.
    tapGear();
    seconds(1.1);
    tapGear();
    seconds(0.2);
    // The item has left the gear's position, so this tap again interrupts a move and does not
    // start from rest.
    ASSERT_LT(drawnAt(home).y, 709);
    tapGear();
    EXPECT_EQ(a->panelState(), PanelState::Open);
    seconds(1.1);
    expectAt(drawnAt(home), {962, 614}, "home open");
}

TEST_F(Panel, ADragHidesThePanelAndShowsItAgainInTheStateItHad) {
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "open" : "closed");
        kite::Director::instance().reset();
        trace->clear();
        run();
        ProbeActivity* a = activity();
        if (open) {
            tapGear();
            seconds(1.1);
        }
        // Position, state and touch count are taken before the drag, since they differ between the
        // open and closed runs and are compared afterwards.
        const Vec2 home = drawnAt(a->homeItem());
        const PanelState state = a->panelState();
        const int touches = a->sceneTouches;

        touchDown(300, 300);  // picks the tool up
        frames(1);
        ASSERT_TRUE(a->dragging);
        EXPECT_FALSE(a->settingsMenu()->isVisible());
        EXPECT_FALSE(a->settingsMenu()->isEnabled());
        // A second finger on the hidden gear reaches the scene, not the panel.
        kite::Director::instance().input().touchBegan(1, 962, 768 - 709);
        kite::Director::instance().input().touchEnded(1, 962, 768 - 709);
        frames(1);
        // One touch comes from the finger that picked up the tool and one from the second finger.
        EXPECT_EQ(a->sceneTouches, touches + 2);
        EXPECT_EQ(a->panelState(), state);
        // The trace was not cleared after opening, so the open run still holds that one click; the
        // tap on the hidden gear adds none.
        EXPECT_EQ(clicks(), open ? 1 : 0);

        touchUp(300, 300);
        frames(1);
        EXPECT_TRUE(a->settingsMenu()->isVisible());
        EXPECT_TRUE(a->settingsMenu()->isEnabled());
        EXPECT_EQ(a->panelState(), state);
        expectAt(drawnAt(a->homeItem()), home, "home where it was");
        EXPECT_EQ(a->homeItem()->isEnabled(), open);
        EXPECT_EQ(a->musicItem()->isEnabled(), open);
        // Shown again, the gear works.
        tapGear();
        // The gear toggles from the state kept during the drag, so the open run closes and the
        // closed run opens.
        EXPECT_EQ(a->panelState(), open ? PanelState::Closed : PanelState::Open);
    }
}

TEST_F(Panel, AnOpenPanelLetsTouchesThatMissItsItemsThrough) {
    run();
    ProbeActivity* a = activity();
    tapGear();
    seconds(1.1);
    // The middle of the screen, far from the items. The second tap is in the panel's own column,
    // 119 below the open music item at 519, so the menu must test item boxes and not its whole
    // column.
    tap(512, kMenuY);
    tap(962, 400);  // below the music item
    EXPECT_EQ(a->sceneTouches, 2);
    EXPECT_EQ(sceneName(), "ProbeActivity");
}

TEST_F(Panel, MusicSwitchIsGlobalAndTheNextSceneShowsIt) {
    struct Case {
        int before;
        const char* shownAfter;
        float volumeAfter;
        int clicksForSwitch;
    };
    // Switching off is silent, while switching on clicks once and sets the volume to 0.5.
    const Case cases[] = {
        {1, "Setting_sound-off.png", 0.0f, 0},
        {0, "Setting_sound-on.png", 0.5f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        kite::Director::instance().reset();
        music = c.before;
        // Brings the volume in line with the flag, so the switch starts from a consistent state
        // and the check after it shows a real change.
        kite::audio().setBackgroundMusicVolume(c.before == 1 ? 0.5f : 0.0f);
        run();
        ProbeActivity* a = activity();
        tapGear();
        seconds(1.1);
        trace->clear();
        tapItem(a->musicItem());
        EXPECT_EQ(music, 1 - c.before);
        EXPECT_EQ(a->musicItem()->normalFile(), c.shownAfter);
        // The pressed picture must change too, or the item would show the old state while a finger
        // is on it.
        EXPECT_EQ(a->musicItem()->pressedFile(), c.shownAfter);
        EXPECT_FLOAT_EQ(kite::audio().backgroundMusicVolume(), c.volumeAfter);
        EXPECT_EQ(clicks(), c.clicksForSwitch);
        EXPECT_EQ(a->panelState(), PanelState::Open);

        // The next activity scene builds with the new state.
        enterAgain();
        ProbeActivity* next = activity();
        // The new activity is created while the old scene still exists, so the pointers must
        // differ; equal ones would mean the scene was not replaced.
        ASSERT_NE(next, a);
        EXPECT_EQ(next->musicItem()->normalFile(), c.shownAfter);
        EXPECT_FLOAT_EQ(kite::audio().backgroundMusicVolume(), c.volumeAfter);
    }
}

TEST_F(Panel, HomeAndTheBackKeyStopEffectsAndOpenTheSelectionScreen) {
    enum class Leave { Home, BackKey, BackKeyWithPanelOpen };
    for (const Leave how : {Leave::Home, Leave::BackKey, Leave::BackKeyWithPanelOpen}) {
        SCOPED_TRACE(static_cast<int>(how));
        kite::Director::instance().reset();
        run();
        ProbeActivity* a = activity();
        // Home can be tapped only when the panel is open: closed, it is disabled and lies under
        // the gear. The back key is tried both ways.
        if (how != Leave::BackKey) {
            tapGear();
            seconds(1.1);
        }
        // A looping voice would go on by itself, so its silence afterwards proves that leaving
        // stopped it.
        const uint32_t voice = a->playVoice("crying anidk.m4a");
        trace->clear();
        if (how == Leave::Home)
            tapItem(a->homeItem());
        else
            kite::Director::instance().input().backKey();
        frames(1);
        expectLeftForSelection(voice);
        // The stop of all effects has to be the first sound, so the home click comes after it and
        // is not cut off.
        EXPECT_EQ(clicks(), how == Leave::Home ? 1 : 0);
    }
}

// Two ways out arriving in one frame (before the replacement takes effect): only the
// first acts, so the selection screen is built once (one full-screen advert, one
// analytics report) and the second way out plays nothing.
TEST_F(Panel, OnlyTheFirstWayOutOfAFrameLeaves) {
    enum Way { BackKey, Home, LevelComplete };
    const struct {
        const char* name;
        Way first, second;
        int clicks;
    } cases[] = {
        {"back key twice", BackKey, BackKey, 0},
        {"home, then the back key", Home, BackKey, 1},
        {"back key, then home", BackKey, Home, 0},
        {"back key, then the finale's end", BackKey, LevelComplete, 0},
        {"the finale's end, then the back key", LevelComplete, BackKey, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kite::Director::instance().reset();
        run();
        ProbeActivity* a = activity();
        tapGear();
        seconds(1.1);
        // Home acts when the finger lifts: it is already down on the item.
        const Vec2 home = drawnAt(a->homeItem());
        touchDown(home.x, home.y);
        frames(1);
        trace->clear();
        // No frame runs between the two ways out, so the second one meets the old activity, which
        // is still on screen but already leaving.
        for (const Way way : {c.first, c.second}) {
            if (way == BackKey) kite::Director::instance().input().backKey();
            if (way == Home) touchUp(home.x, home.y);
            // Called directly, without playFinale(), so that it falls into the same frame as the
            // back key and no 3 s wait is needed.
            if (way == LevelComplete) a->Level_Complete();
        }
        // The flag is set before the scene changes; that is how a later way out in the same frame
        // can be turned away.
        EXPECT_TRUE(a->isLeaving());
        frames(1);
        EXPECT_EQ(sceneName(), "Level_Screen");
        EXPECT_EQ(count("host", "call", "ShowFullScreenAd"), 1);
        EXPECT_EQ(count("host", "arg", "Tindlewick_Level_Screen"), 1);
        EXPECT_EQ(count("sound", "op", "stopall"), 1);
        EXPECT_EQ(clicks(), c.clicks);
    }
}

TEST_F(Panel, DressUpVariantEndsTheHomePulseAndClicksTwiceOnClosing) {
    ProbeActivity::next.homePulses = true;
    run();
    ProbeActivity* a = activity();
    kite::MenuItemImage* home = a->homeItem();
    // The activity opens the panel by itself and makes home pulse.
    a->openSettingPanel();
    // One pulse lasts 0.3 s, so 1.1 s is three pulses and 0.2 s. That is 0.05 s into the way back
    // up, with the scale near 0.93, so the check below finds it under 1.
    home->runAction(kite::RepeatForever::create(kite::Sequence::create(
        kite::ScaleTo::create(0.15f, 0.9f), kite::ScaleTo::create(0.15f, 1.0f))));
    seconds(1.1);
    ASSERT_LT(home->scale(), 1.0f);
    trace->clear();
    tapGear();
    EXPECT_EQ(clicks(), 2);
    EXPECT_FLOAT_EQ(home->scale(), 1.0f);
    seconds(1.1);
    // Checked again after the move because a pulse that was only reset, not stopped, would have
    // shrunk the item again by now.
    EXPECT_FLOAT_EQ(home->scale(), 1.0f);
    expectAt(drawnAt(home), {962, 709}, "home closed");

    // Opening clicks once, as everywhere.
    trace->clear();
    tapGear();
    EXPECT_EQ(clicks(), 1);
}

}  // namespace
