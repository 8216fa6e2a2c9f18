// paint_scene_test.cpp - PaintView as it is built: the layout table in drawing order,
// the brush and indicators it starts with, the build's sounds and report, and the
// progress step from 6 to 7 that only the selection screen's way in makes.
#include <string>
#include <vector>

#include "paint_fixture.h"
#include "render/render_texture.h"
#include "store/key_value_store.h"
#include "utils/MaskNode.h"

namespace {

// Builds the expected rows in drawing order, with an empty name for the surface, the mask node and
// the settings menu. There are 17 fixed rows, 10 thumbnails, 10 swatches and one last row that
// depends on the way in, 38 in all. A node added to PaintView needs its row at the same place in
// this sequence.
std::vector<Placed> layoutTable(bool fromSelection) {
    std::vector<Placed> t = {
        {"Pencil_Brush.png", 5454, 456645, 0.3f},
        {"Paint_Ipad_Bg.png", 512, 384, 1},
        {"Paint_paper.png", 512, 384, 1},  // the mask
        {"Paint_paper.png", 512, 384, 1},  // the visible paper
        {"", 512, 384, 1},                 // the painting surface
        {"", 0, 0, 1},                     // the mask node
        {"Paint_paper_Uper.png", 512, 384, 1},
        {"Paint_Page_1.png", 512, 384, 1},
        {"Paint_Button_Empty.png", 342, 726, 0.7f},
        {"Paint_Button_Empty.png", 512, 726, 0.7f},
        {"Paint_Button_Empty.png", 682, 726, 0.7f},
        {"Paint_Panel.png", 70, 385, 1},
        {"Paint_Panel.png", 955, 385, 1},
        {"Paint_Panel_UpperPart.png", 70, 645, 1},
        {"Paint_Panel_UpperPart.png", 70, 121, 1},
        {"Paint_Panel_UpperPart.png", 955, 645, 1},
        {"Paint_Panel_UpperPart.png", 955, 121, 1},
    };
    // Thumbnails share four slots, so number 5 gives (5 - 1) % 4 = 0 and stands at 634 like number
    // 1. Numbers past 4 belong to later panel pages and start at scale 0, which is how the panel
    // hides them.
    const float thumbY[] = {634, 504, 374, 244};
    for (int n = 1; n <= 10; ++n)
        t.push_back({"Paint_Thumb_Page_" + std::to_string(n) + ".png", 70, thumbY[(n - 1) % 4],
                     n <= 4 ? 1.0f : 0.0f});
    // Five slots here, so swatch 6 lands on 580 with swatch 1 and waits there at scale 0.
    const float swatchY[] = {580, 480, 380, 280, 180};
    for (int n = 1; n <= 10; ++n)
        t.push_back({"Paint_Panel_Brush_" + std::to_string(n) + ".png", 1005, swatchY[(n - 1) % 5],
                     n <= 5 ? 1.0f : 0.0f});
    if (fromSelection)
        t.push_back({"", 512, 384, 1});  // the settings panel's menu
    else
        t.push_back({"Setting_close.png", 962, 714, 1});
    return t;
}

class PaintSceneTest : public PaintTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PaintSceneTest, LayoutTableInDrawingOrderWithThePanelOrTheCloseButton) {
    REQUIRE_ASSETS();
    // The flag has to be set before the layer is built, because the build picks the settings panel
    // or the close button from it.
    isComeFromLevel = GetParam();
    auto* layer = dynamic_cast<PaintView*>(builtLayer("PaintView"));
    ASSERT_NE(layer, nullptr);
    expectPlaced(*layer, layoutTable(GetParam()));
    EXPECT_EQ(layer->hasSettingPanel(), GetParam());
    EXPECT_EQ(layer->closeButton() != nullptr, !GetParam());
}

INSTANTIATE_TEST_SUITE_P(Ways, PaintSceneTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "FromSelection" : "Pushed"; });

TEST_F(PaintTest, ElementsStartWithTheirZAnchorsOpacitiesAndThePencilBrush) {
    start(true);
    PaintView* p = paint();
    struct Z {
        const kite::Node* node;
        int z;
    };
    // A higher z is drawn later. The painting surface at 3 lies under the mask node at 6, which
    // covers paint outside the paper, and the page picture at 10 stays above both.
    for (const Z& e : {Z{p->brush(), -1}, Z{p->surface(), 3}, Z{p->mask(), 6}, Z{p->page(), 10},
                       Z{p->toolButton(kEraser), 10}, Z{p->thumbnail(10), 10}, Z{p->swatch(7), 10}})
        EXPECT_EQ(e.node->zOrder(), e.z) << e.node->displayName();

    EXPECT_EQ(p->surface()->pixelWidth(), 1024);
    EXPECT_EQ(p->surface()->pixelHeight(), 768);
    EXPECT_EQ(p->mask()->getMasked()->pixelWidth(), 1024);
    EXPECT_EQ(p->mask()->maskSprite()->file(), "Paint_paper.png");

    EXPECT_EQ(p->brush()->blendFunc(), kite::kBlendPremultiplied);
    EXPECT_EQ(p->brush()->color(), (kite::Color3B{33, 181, 181}));
    EXPECT_FLOAT_EQ(p->brush()->scaleX(), 0.3f);
    EXPECT_EQ(p->selectedColour(), 1);
    EXPECT_EQ(p->tool(), kPencil);

    // On page 1 the up arrow has full opacity because a later page exists, and the down arrow is
    // dimmed to 100 because there is none before it. Both use the same picture, so the down arrow
    // is the flipped one.
    const PaintPanel* panels[] = {&p->pagesPanel(), &p->coloursPanel()};
    for (const PaintPanel* panel : panels) {
        EXPECT_EQ(panel->page, 1);
        EXPECT_EQ(panel->up->opacity(), 255);
        EXPECT_EQ(panel->down->opacity(), 100);
        EXPECT_FALSE(panel->up->isFlippedY());
        EXPECT_TRUE(panel->down->isFlippedY());
    }
    // The anchors give the table's coordinates their meaning: a thumbnail's y is its top edge, and
    // a swatch's x of 1005 is its right edge, so the swatch extends to the left of it.
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(p->thumbnail(n)->anchorPoint(), (kite::Vec2{0.5f, 1}));
        EXPECT_EQ(p->swatch(n)->anchorPoint(), (kite::Vec2{1, 0.5f}));
    }
    // Each tool button carries its icon at its centre.
    const char* icons[] = {"Paint_Button_Pencil.png", "Paint_Button_Brush.png",
                           "Paint_Button_Eraser.png"};
    for (int t = 0; t < 3; ++t) {
        const kite::Node* button = p->toolButton(static_cast<PaintTool>(t));
        ASSERT_EQ(button->childCount(), 1u);
        const kite::Node* icon = button->children().front();
        EXPECT_EQ(icon->displayName(), icons[t]);
        EXPECT_EQ(icon->position(), (kite::Vec2{65, 55}));
    }
}

// Unchosen tool buttons still have their built scale of 0.7 here; after the first tool choice they
// stand at 1 instead, as ChosenButtonPulsesAndTheOthersStandAtScaleOne expects.
TEST_F(PaintTest, IndicatorsRunFromTheStartOnSwatchOneThumbnailOneAndThePencil) {
    start(true);
    expectWobbles(paint()->swatch(1));
    expectWobbles(paint()->thumbnail(1));
    expectPulses(paint()->toolButton(kPencil));
    EXPECT_FLOAT_EQ(paint()->swatch(2)->rotation(), 0);
    EXPECT_FLOAT_EQ(paint()->thumbnail(2)->rotation(), 0);
    EXPECT_FLOAT_EQ(paint()->toolButton(kBrush)->scaleX(), 0.7f);
    EXPECT_FLOAT_EQ(paint()->toolButton(kEraser)->scaleX(), 0.7f);
}

TEST_F(PaintTest, BuildStopsEffectsSpeaksAndReportsTheScreen) {
    start(false);
    const std::vector<std::string> s = sounds();
    ASSERT_GE(s.size(), 2u);
    // The order matters: a stop after the spoken line would cut it off.
    EXPECT_EQ(s[0], "stopall");
    EXPECT_EQ(s[1], "effect it's painting time.mp3");
    EXPECT_EQ(hostCalls().back(), "sendScreen(Tindlewick_PaintView)");
}

// "openLevelNo" before and after the build, by way in.
struct ProgressCase {
    bool fromSelection;
    int before, after;
};

void PrintTo(const ProgressCase& c, std::ostream* os) {
    *os << (c.fromSelection ? "from the selection screen, " : "pushed, ") << c.before << " -> " << c.after;
}

class PaintProgressTest : public PaintTest, public ::testing::WithParamInterface<ProgressCase> {};

// The step needs both the selection screen's way in and a stored value of exactly 6: a pushed
// scene leaves 6 alone, and 5 and 8 stay as they are.
TEST_P(PaintProgressTest, SixBecomesSevenOnlyFromTheSelectionScreen) {
    const ProgressCase c = GetParam();
    // Stored before the build, since the build reads the value and moves it on.
    kite::KeyValueStore::instance().setInt(kKeyOpenLevelNo, c.before);
    start(c.fromSelection);
    EXPECT_EQ(kite::KeyValueStore::instance().getInt(kKeyOpenLevelNo), c.after);
    // Entering again never moves it further.
    kite::Director::instance().replaceScene(createScreen("PaintView"));
    frames(1);
    EXPECT_EQ(kite::KeyValueStore::instance().getInt(kKeyOpenLevelNo), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, PaintProgressTest,
                         ::testing::Values(ProgressCase{true, 6, 7}, ProgressCase{false, 6, 6},
                                           ProgressCase{true, 5, 5}, ProgressCase{true, 8, 8}),
                         [](const auto& info) {  // "FromSelection6To7"
                             const ProgressCase& c = info.param;
                             return std::string(c.fromSelection ? "FromSelection" : "Pushed") +
                                    std::to_string(c.before) + "To" + std::to_string(c.after);
                         });

TEST_F(PaintTest, TheSelectionScreenOpensPaintAsActivitySix) {
    REQUIRE_ASSETS();
    kite::KeyValueStore::instance().setBool(kKeyIsOpenLevelNoSet, true);
    kite::KeyValueStore::instance().setInt(kKeyOpenLevelNo, 6);
    show("Level_Screen");
    seconds(2.5);  // the buttons' welcome move
    tap(408, 253);
    seconds(1.1);
    EXPECT_EQ(sceneName(), "PaintView");
    // Here the flag comes from the tap on the selection screen rather than from the test, so the
    // step to 7 is checked along the way a player takes.
    EXPECT_TRUE(isComeFromLevel);
    ASSERT_NE(paint(), nullptr);
    EXPECT_TRUE(paint()->hasSettingPanel());
    EXPECT_EQ(kite::KeyValueStore::instance().getInt(kKeyOpenLevelNo), 7);
}

TEST_F(PaintTest, ATouchEndOnlyLogsWhereItWas) {
    start(true);
    // Drops the build's stop and spoken line from the trace; without this the empty sound list
    // below would not hold.
    clearTrace();
    tap(300, 300);
    EXPECT_EQ(logLines(), std::vector<std::string>{"PaintView touch ended at (300.0, 300.0)"});
    EXPECT_TRUE(sounds().empty());
}

}  // namespace
