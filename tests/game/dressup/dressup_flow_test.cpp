// The dress-up from its build to leaving: the start, the sliding column, the
// sparkle and the compliments, the panel that opens by itself once every category
// was tried (and the progress step 3 -> 4), home and the back key.
#include <algorithm>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "dressup_fixture.h"

namespace {

using DressupFlow = DressupTest;

constexpr DressCategory kAll[] = {kHair, kCap, kGlasses, kDress, kShoes};

TEST_F(DressupFlow, BuildSwitchesMultiTouchOnAndGreets) {
    start(3, false);
    const std::vector<std::string> calls = hostCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "setMultiTouchOn(true)");
    EXPECT_EQ(calls[1], "sendScreen(Tindlewick_CareView_DressupView)");
    const std::vector<std::string> s = sounds();
    const auto stop = std::find(s.begin(), s.end(), "stopall");
    ASSERT_NE(stop, s.end());
    ASSERT_NE(stop + 1, s.end());
    EXPECT_EQ(*(stop + 1), "effect let's dress up the baby.mp3");
    EXPECT_EQ(dress, view()->face());
    EXPECT_TRUE(events("error").empty()) << events("error").front().str("text");
}

// Everything in its place once the column has slid in, in drawing order.
TEST_F(DressupFlow, TheRoomTheColumnAndTheBabyStandWhereTheyBelong) {
    start();
    // Stop the breathing at its start so the places read exactly.
    view()->body()->stopAllActions();
    view()->body()->setPosition(404, 132);
    view()->worn(kDress)->stopAllActions();
    view()->worn(kDress)->setPosition(401, 127);
    expectPlaced(*view(), {
        {"Dressup_ipad-size.png", 512, 384, 1},
        {"Dressup_Extra_toy-box.png", 734, 323, 1},
        {"Dressup_Extra_3.png", 769, 106, 1},
        {"Dressup_Panel.png", 80, 401, 1},
        {"Dressup_Panel_Hair.png", 73, 607, 1},
        {"Dressup_Panel_Cap.png", 73, 525, 1},
        {"Dressup_Panel_Glass.png", 73, 434, 1},
        {"Dressup_Panel_Dress.png", 73, 316, 1},
        {"Dressup_Panel_Shoes.png", 73, 191, 1},
        {"Baby_dressup_Body.png", 404, 132, 1},
        {"Dressup_Dress_1.png", 401, 127, 1},
        {"", -26, -150, 0.7f},  // the face overlay
        {"Dressup_Hair_1.png", 387, 537, 1},
        {"Dressup_Default_Hair.png", 411, 565, 1},
        {"Dressup_Glass_11.png", 406, 463, 1},
        {"Dressup_Shoes_11.png", 400, 162, 1},
        {"Dressup_Cap_14.png", 407, 545, 1},
        {"", 512, 384, 1},  // the settings panel
    });
    EXPECT_EQ(view()->face()->zOrder(), 6);
    EXPECT_EQ(view()->body()->anchorPoint().y, 0);
    EXPECT_EQ(view()->worn(kDress)->anchorPoint().y, 0);
}

// The panel and the buttons wait 0.6 s 250 units to the left, then slide in over
// 0.5 s, overshooting a little.
TEST_F(DressupFlow, TheColumnSlidesInFromTheLeft) {
    start(3, false);
    kite::Sprite* hair = view()->button(kHair);
    EXPECT_FLOAT_EQ(hair->position().x, 73 - 250);
    EXPECT_FLOAT_EQ(view()->panel()->position().x, 80 - 250);
    seconds(0.55);
    EXPECT_FLOAT_EQ(hair->position().x, 73 - 250);
    float furthest = -1000;
    for (int i = 0; i < 36; ++i) {
        frames(1);
        furthest = std::max(furthest, hair->position().x);
    }
    EXPECT_GT(furthest, 73.5f);
    EXPECT_FLOAT_EQ(hair->position().x, 73);
    EXPECT_FLOAT_EQ(view()->panel()->position().x, 80);
}

// A button tapped while it slides still ends in its place.
TEST_F(DressupFlow, ATapDuringTheSlideLeavesTheButtonInPlace) {
    start(3, false);
    seconds(0.95);
    kite::Sprite* b = view()->button(kShoes);
    tapButton(kShoes);
    ASSERT_EQ(wornFile(kShoes), "Dressup_Shoes_2.png");
    seconds(0.5);
    EXPECT_FLOAT_EQ(b->position().x, 73);
    EXPECT_FLOAT_EQ(b->scale(), 1);
}

TEST_F(DressupFlow, EveryTapSparklesAtTheBaby) {
    start();
    tapButton(kGlasses);
    const std::vector<kite::TraceEvent> p = events("particle");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].str("file"), "clean.plist");
    EXPECT_NEAR(p[0].number("x"), 355, 1e-3);
    EXPECT_NEAR(p[0].number("y"), 384, 1e-3);
    EXPECT_EQ(p[0].integer("z"), 50);
    EXPECT_FLOAT_EQ(view()->sparkle()->scale(), 1.25f);
    EXPECT_EQ(played("SFX_sparcle tap.mp3"), 1);
}

// Of quick taps only the last speaks, 0.3 s after it; then 3 s of quiet.
TEST_F(DressupFlow, QuickTapsGiveOneCompliment) {
    start();
    tapButton(kDress);
    tapButton(kCap);
    tapButton(kShoes);
    EXPECT_EQ(played("SFX_sparcle tap.mp3"), 3);
    seconds(0.25);
    EXPECT_TRUE(effectsStarting("Dressup_Appreciation_").empty());
    seconds(0.1);
    const std::vector<std::string> spoken = effectsStarting("Dressup_Appreciation_");
    ASSERT_EQ(spoken.size(), 1u);
    const int n = std::stoi(spoken[0].substr(std::string("Dressup_Appreciation_").size()));
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 16);
    EXPECT_FALSE(state().complimentAllowed);
    tapButton(kDress);  // within the 3 s: no compliment
    seconds(1);
    EXPECT_EQ(effectsStarting("Dressup_Appreciation_").size(), 1u);
}

// A sparkle during the 3 s of quiet (which stops the layer's actions) must not
// cancel the end of the quiet: compliments come back.
TEST_F(DressupFlow, ComplimentsComeBackAfterTheQuiet) {
    start();
    tapButton(kDress);
    seconds(0.4);
    ASSERT_EQ(effectsStarting("Dressup_Appreciation_").size(), 1u);
    for (int i = 0; i < 4; ++i) {
        tapButton(kHair);
        seconds(0.5);
    }
    seconds(1);
    EXPECT_TRUE(state().complimentAllowed);
    tapButton(kGlasses);
    seconds(0.4);
    EXPECT_EQ(effectsStarting("Dressup_Appreciation_").size(), 2u);
}

// Whichever category is tried last, the touch that completes the five opens the
// panel with home pulsing and moves the progress from 3 to 4.
TEST_F(DressupFlow, TheTouchThatCompletesTheFiveOpensThePanel) {
    for (DressCategory last : kAll) {
        SCOPED_TRACE(::testing::Message() << "last category " << last);
        start();
        for (DressCategory c : kAll)
            if (c != last) tapButton(c, 2);
        EXPECT_EQ(view()->panelState(), PanelState::Closed);
        EXPECT_EQ(storedLevel(), 3);
        tapButton(last);
        EXPECT_EQ(view()->panelState(), PanelState::Open);
        EXPECT_EQ(storedLevel(), 4);
        EXPECT_TRUE(view()->homeItem()->isEnabled());
        seconds(1.1);
        const kite::Vec2 home = drawnAt(view()->homeItem());
        EXPECT_NEAR(home.x, 962, 1e-3);
        EXPECT_NEAR(home.y, 614, 1e-3);
        EXPECT_NEAR(drawnAt(view()->musicItem()).y, 519, 1e-3);
        float smallest = 1;
        for (int i = 0; i < 20; ++i) {
            frames(1);
            smallest = std::min(smallest, view()->homeItem()->scale());
        }
        EXPECT_NEAR(smallest, 0.9f, 0.01);
    }
}

// The progress moves only from 3; every later touch opens the panel again, the
// pulse with it, and closing with the gear ends the pulse with a second click.
TEST_F(DressupFlow, LaterTouchesReopenThePanelAndTheCounterMovesOnce) {
    for (int level : {2, 3, 4, 9}) {
        SCOPED_TRACE(::testing::Message() << "openLevelNo " << level);
        start(level);
        for (DressCategory c : kAll) tapButton(c);
        EXPECT_EQ(storedLevel(), level == 3 ? 4 : level);
        EXPECT_EQ(view()->panelState(), PanelState::Open);

        seconds(1.2);
        trace->clear();
        tapAt(drawnAt(view()->gearItem()));
        EXPECT_EQ(view()->panelState(), PanelState::Closed);
        EXPECT_EQ(played("Other button.mp3"), 2);
        EXPECT_FLOAT_EQ(view()->homeItem()->scale(), 1);
        seconds(0.5);
        EXPECT_FLOAT_EQ(view()->homeItem()->scale(), 1);

        seconds(1);
        down(0, {900, 650});  // the wall: matches nothing, opens again
        up(0, {900, 650});
        EXPECT_EQ(view()->panelState(), PanelState::Open);
        seconds(0.1);
        EXPECT_LT(view()->homeItem()->scale(), 1);
        EXPECT_EQ(storedLevel(), level == 3 ? 4 : level);
    }
}

TEST_F(DressupFlow, FourCategoriesKeepThePanelShut) {
    start();
    for (DressCategory c : {kHair, kCap, kGlasses, kDress}) tapButton(c, 3);
    down(0, {900, 650});
    up(0, {900, 650});
    EXPECT_EQ(view()->panelState(), PanelState::Closed);
    EXPECT_EQ(storedLevel(), 3);
}

// It never leaves by itself; home and the back key go to the selection screen.
TEST_F(DressupFlow, OnlyHomeOrTheBackKeyLeave) {
    start();
    for (DressCategory c : kAll) tapButton(c);
    seconds(60);
    EXPECT_EQ(sceneName(), "DressupView");
    trace->clear();
    tapAt(drawnAt(view()->homeItem()));
    frames(1);
    EXPECT_EQ(sceneName(), "Level_Screen");
    ASSERT_FALSE(sounds().empty());
    EXPECT_EQ(sounds().front(), "stopall");

    start();
    trace->clear();
    back();
    frames(1);
    EXPECT_EQ(sceneName(), "Level_Screen");
    ASSERT_FALSE(sounds().empty());
    EXPECT_EQ(sounds().front(), "stopall");
    kite::drainReleasePool();
    EXPECT_EQ(dress, nullptr);
}

}  // namespace
