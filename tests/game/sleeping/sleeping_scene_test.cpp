// sleeping_scene_test.cpp - the sleeping scene as built: its elements in drawing
// order, the baby and the pieces that start put away, the build's sound, input,
// log lines and analytics report, the growing buttons and the tilt hint's rounds.
#include <algorithm>

#include "core/frame_animation.h"
#include "skeleton/skeleton_node.h"
#include "sleeping_fixture.h"

namespace {

using SleepingScene = SleepingTest;

// One row of the element table. A null picture cannot be told from a wrong place by the row alone,
// so the test compares name, position, z and both scales separately.
struct Expected {
    const char* name;  // picture, skeleton or particle file; "" for the settings panel
    float x, y;
    int z;
    float scaleX, scaleY;
};

// The layer's elements in the order they are added.
const Expected kElements[] = {
    {"Sleeping_Ipad_BG2.png", 512, 634, 0, 1, 1},
    {"", 512, 384, 250, 1, 1},
    {"Sleeping_Bg_Extra_1.png", 591, 578, 0, 1, 1},
    {"Sleeping_Bg_Extra_2.png", 735, 766, 8, 1, 1},
    {"Sleeping_Bg_Extra_3.png", 940, 536, 8, 1, 1},
    {"Sleeping_Bg_Extra_black.png", 512, 384, 10, 1, 1},
    {"Sleeping_Bed_Shadow.png", 528, 375, 5, 1, 1},
    {"Sleeping_Bed_1.png", 512, 384, 5, 1, 1},
    {"Sleeping_BedSheet_1.png", 490, 295, 5, 0.95f, 0.95f},
    {"Sleeping_Bed_3.png", 260, 468, 6, 1, 1},
    {"sleeping view.json", 334, 176, 6, 0.55f, 0.55f},
    {"sleeping.plist", 687, 619, 50, 0, 0},
    {"Sleeping_Bed_2.png", 548, 259, 7, 1, 1},
    {"Sleeping_Toy_6.png", 378, 388, 8, 1, 1},
    {"Sleeping_Panel.png", 91, 398, 15, 0, 0},
    {"Sleeping_Panel_ToyTool.png", 92, 576, 15, 0, 0},
    {"Sleeping_Panel_Toy.png", 92, 395, 15, 0, 0},
    {"Sleeping_Panel_Bed.png", 92, 216, 15, 0, 0},
    {"Sleeping_I_Pad_Rotate_01.png", 881, 221, 15, 1, 1},
};

// Sorts the table into drawing order and walks it in step with the layer's children, so a missing,
// extra or swapped element shows up as a mismatch at its index.
TEST_F(SleepingScene, ElementsAreAddedInTheirOrderWithTheirPlacesAndScales) {
    REQUIRE_ASSETS();
    auto* v = dynamic_cast<SleepingView*>(builtLayer("SleepingView"));
    ASSERT_NE(v, nullptr);
    // Children are kept in drawing order: z ascending, ties in order of addition.
    std::vector<const Expected*> order;
    for (const Expected& e : kElements) order.push_back(&e);
    // The sort must be stable, because rows of equal z keep their table order: at z 5 the shadow
    // stays before Sleeping_Bed_1.png and the sheet. An unstable sort could swap them and fail a
    // correct scene.
    std::stable_sort(order.begin(), order.end(),
                     [](const Expected* a, const Expected* b) { return a->z < b->z; });
    // Stops the test on a different count, since the loop below indexes the children by the
    // table's size.
    ASSERT_EQ(v->children().size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        const Expected& e = *order[i];
        const kite::Node* n = v->children()[i];
        SCOPED_TRACE(std::string(e.name) + " at " + std::to_string(i));
        EXPECT_EQ(n->displayName(), e.name);
        EXPECT_EQ(n->zOrder(), e.z);
        EXPECT_FLOAT_EQ(n->position().x, e.x);
        EXPECT_FLOAT_EQ(n->position().y, e.y);
        EXPECT_FLOAT_EQ(n->scaleX(), e.scaleX);
        EXPECT_FLOAT_EQ(n->scaleY(), e.scaleY);
    }
    // The settings panel is the second row of the table, but its z of 250 is the highest, so it
    // sorts to the end. Its name there is empty, so the pointer is what identifies it.
    EXPECT_EQ(v->children()[order.size() - 1], v->settingsMenu());
    EXPECT_FLOAT_EQ(v->baby()->rotation(), 50);
    EXPECT_EQ(v->baby()->currentAnimation(0), "happy_idle_eyeblink");
    EXPECT_FALSE(v->shakerToy()->isVisible());
    EXPECT_EQ(v->carousel(), nullptr);
    EXPECT_FALSE(v->asleep());
    // The panel at the right edge with 1 u items, closed: home and music disabled.
    EXPECT_FLOAT_EQ(v->gearItem()->position().x, 450);
    EXPECT_FLOAT_EQ(v->gearItem()->position().y, 325);
    EXPECT_FALSE(v->homeItem()->isEnabled());
    EXPECT_FALSE(v->musicItem()->isEnabled());

    const SleepingState& s = v->state();
    EXPECT_EQ(s.sheetIndex, 1);
    EXPECT_EQ(s.shakerIndex, 1);
    EXPECT_EQ(s.carouselIndex, 1);
    EXPECT_EQ(s.rockCount, 0);
    // Both directions start open, which is why a first downward tilt can count as a rock with no
    // upward tilt before it.
    EXPECT_TRUE(s.canRockUp);
    EXPECT_TRUE(s.canRockDown);
    EXPECT_FALSE(s.bedChanged || s.carouselChosen || s.shakerChosen || s.rockedToSleep || s.babySad);
}

// Reads what the build left in the trace right after start(), before any frames are run on
// purpose, so the single sound heard belongs to the build itself.
TEST_F(SleepingScene, TheBuildSaysTheBabyIsSleepyListensToTiltsLogsTheAnimationsAndReports) {
    start();
    SleepingView* v = view();
    const std::vector<Played> heard = played();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front().file, "SleepingView_baby is sleepy.mp3");
    EXPECT_FALSE(heard.front().loop);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_TRUE(v->isAccelerometerEnabled());
    EXPECT_DOUBLE_EQ(v->accelerometerInterval(), 0.5);
    EXPECT_TRUE(v->isTouchEnabled());
    EXPECT_TRUE(v->isBackKeyEnabled());
    EXPECT_EQ(hostCalls().back(), "sendScreen(Tindlewick_SleepingView)");

    // One line per animation of the baby, with its duration.
    std::vector<std::string> expected;
    for (const kite::AnimationInfo& a : v->baby()->animations()) {
        char line[128];
        // Wrapping the name in a std::string gives %s a terminated text, and the temporary lives
        // until the call returns. %f prints six decimals, so 3 seconds becomes 3.000000.
        std::snprintf(line, sizeof line, "Animation: %s, Duration %f", std::string(a.name).c_str(),
                      a.duration);
        expected.push_back(line);
    }
    // The expected lines come from the skeleton's own list, so two empty lists would compare
    // equal. The fixed count, and the fixed duration checked below, rule that out.
    EXPECT_EQ(expected.size(), 13u);
    std::vector<std::string> listed;
    for (const std::string& l : logLines())
        if (l.starts_with("Animation: ")) listed.push_back(l);
    EXPECT_EQ(listed, expected);
    EXPECT_NE(std::find(listed.begin(), listed.end(), "Animation: sleeping, Duration 3.000000"),
              listed.end());
}

TEST_F(SleepingScene, ThePanelAndButtonsGrowInAndCannotBePressedBefore) {
    start();
    SleepingView* v = view();
    const kite::Node* panel = picture("Sleeping_Panel.png");
    ASSERT_NE(panel, nullptr);
    struct Moment {
        double t;
        bool panelGrowing, panelGrown, buttonsGrowing, buttonsGrown;
    };
    // Times are seconds since the scene was built. At 1.05 the panel has reached full size while
    // the buttons are still on their way.
    const Moment moments[] = {
        {0.45, false, false, false, false},
        {0.75, true, false, false, false},
        {1.05, false, true, true, false},
        {kGrown + 0.05, false, true, false, true},
    };
    for (const Moment& m : moments) {
        // Waits only for what is left until the moment, so the steps do not add up: from 0.45 to
        // 0.75 it runs 0.3 s.
        seconds(m.t - now());
        SCOPED_TRACE("at " + std::to_string(m.t) + " s");
        const float p = panel->scaleX();
        EXPECT_EQ(p == 0, !m.panelGrowing && !m.panelGrown);
        EXPECT_EQ(p > 0 && p < 1, m.panelGrowing);
        EXPECT_EQ(p == 1, m.panelGrown);
        for (const kite::Sprite* b : {v->shakerButton(), v->carouselButton(), v->bedButton()}) {
            // Unlike the panel, a growing button is not required to stay below 1, because it
            // passes full size before settling.
            EXPECT_EQ(b->scaleX() == 0, !m.buttonsGrowing && !m.buttonsGrown);
            EXPECT_EQ(b->scaleX() == 1 && b->scaleY() == 1, m.buttonsGrown);
            // The one action is already running at 0.45 s, while the scale is still 0, and is gone
            // once the button has grown.
            EXPECT_EQ(b->numberOfRunningActions(), m.buttonsGrown ? 0u : 1u);
        }
    }
    // The back-out ease overshoots on its way.
    start();
    float most = 0;
    // 120 frames are 2 s, past the 1.8 s of kGrown, and looking at each frame catches the brief
    // peak.
    for (int f = 0; f < 120; ++f) {
        frames(1);
        most = std::max(most, view()->shakerButton()->scaleX());
    }
    EXPECT_GT(most, 1.05f);

    // Before they have grown a press does nothing.
    start();
    seconds(0.5);
    // Taps at x 92, the buttons' column in the element table, with the height read from each
    // button.
    for (const kite::Sprite* b : {view()->shakerButton(), view()->carouselButton(), view()->bedButton()})
        tap(92, b->position().y);
    EXPECT_FALSE(state().shakerChosen || state().carouselChosen || state().bedChanged);
    EXPECT_EQ(played("tap button.mp3"), 0);
}

TEST_F(SleepingScene, TheTiltHintRocksForSixSecondsAndReturnsEveryTwentySeconds) {
    start();
    const kite::Sprite* hint = view()->tiltHint();
    // Frames 01..04, half a second each, round and round; hidden after three rounds.
    std::vector<std::string> shown;
    // Samples fall in the middle of a half-second frame, away from the changes. A round lasts 2 s,
    // so 2.25 is 0.25 into the second round and shows 01, and 5.75 is 1.75 into the third and
    // shows 04.
    for (double t : {0.25, 0.75, 1.25, 1.75, 2.25, 5.75}) {
        seconds(t - now());
        shown.push_back(hint->file());
        EXPECT_TRUE(hint->isVisible()) << t;
    }
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "Sleeping_I_Pad_Rotate_01.png", "Sleeping_I_Pad_Rotate_02.png",
                         "Sleeping_I_Pad_Rotate_03.png", "Sleeping_I_Pad_Rotate_04.png",
                         "Sleeping_I_Pad_Rotate_01.png", "Sleeping_I_Pad_Rotate_04.png"}));
    seconds(6.1 - now());
    EXPECT_FALSE(hint->isVisible());
    // Every 20 s it shows again for 6 s, and the rounds do not pile up.
    for (double round : {20.0, 40.0, 60.0}) {
        SCOPED_TRACE("round at " + std::to_string(round));
        // Checks 0.1 s either side of both edges: for the round at 20 these are 19.9, 20.1, 25.9
        // and 26.1.
        seconds(round - 0.1 - now());
        EXPECT_FALSE(hint->isVisible());
        seconds(0.2);
        EXPECT_TRUE(hint->isVisible());
        // The count has to be the same in every round; an action left over from an earlier round
        // would raise it above two.
        EXPECT_EQ(hint->numberOfRunningActions(), 2u);
        seconds(5.8);
        EXPECT_TRUE(hint->isVisible());
        seconds(0.2);
        EXPECT_FALSE(hint->isVisible());
    }
}

}  // namespace
