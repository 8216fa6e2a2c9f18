// paint_exits_test.cpp - leaving PaintView by the close button, the back key and the
// settings panel's home, from each way in: opened from the selection screen, pushed
// by the garden or the toy room (a stand-in playroom below), and run by itself with
// nothing below it.
#include <string>

#include "audio/audio.h"
#include "paint_fixture.h"

namespace {

enum Way { kFromSelection, kPushedByGarden, kPushedByToyRoom, kAlone };
enum Leave { kCloseButton, kBackKey, kHome };

struct ExitCase {
    const char* name;
    Way way;
    Leave leave;
    const char* sceneAfter;
    bool gardenPaint, toyPaint;
    bool stopsEffects;
};

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class PaintExitTest : public PaintTest, public ::testing::WithParamInterface<ExitCase> {
protected:
    // Where a settings panel item is drawn, in design units.
    static kite::Vec2 drawnAt(const kite::Node* item) {
        return item->parent()->convertToWorldSpace(item->position());
    }
};

TEST_P(PaintExitTest, LeavesToTheRightSceneWithTheRightFlag) {
    const ExitCase& c = GetParam();
    switch (c.way) {
    case kFromSelection: start(true); break;
    case kPushedByGarden: startPushed(true); break;
    case kPushedByToyRoom: startPushed(false); break;
    case kAlone: start(false); break;
    }
    const uint32_t voice = kite::audio().playEffect("nice color .mp3", true);
    clearTrace();
    switch (c.leave) {
    case kCloseButton: tapOn(paint()->closeButton()); break;
    case kBackKey: back(); break;
    case kHome:
        tap(drawnAt(paint()->gearItem()));
        seconds(1.1);
        tap(drawnAt(paint()->homeItem()));
        frames(1);
        break;
    }
    EXPECT_EQ(sceneName(), c.sceneAfter);
    EXPECT_EQ(kite::Director::instance().sceneCount(), 1u);
    EXPECT_EQ(GardenViewPaint, c.gardenPaint);
    EXPECT_EQ(ToyViewPaint, c.toyPaint);
    EXPECT_EQ(kite::audio().isEffectPlaying(voice), !c.stopsEffects);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PaintExitTest,
    ::testing::Values(
        ExitCase{"SelectionBack", kFromSelection, kBackKey, "Level_Screen", false, false, true},
        ExitCase{"SelectionHome", kFromSelection, kHome, "Level_Screen", false, false, true},
        ExitCase{"GardenClose", kPushedByGarden, kCloseButton, kPlayroom, true, false, false},
        ExitCase{"GardenBack", kPushedByGarden, kBackKey, kPlayroom, true, false, false},
        ExitCase{"ToyRoomClose", kPushedByToyRoom, kCloseButton, kPlayroom, false, true, false},
        ExitCase{"ToyRoomBack", kPushedByToyRoom, kBackKey, kPlayroom, false, true, false},
        // Nothing below to pop back to: the selection screen, not an empty director.
        ExitCase{"AloneClose", kAlone, kCloseButton, "Level_Screen", false, false, true},
        ExitCase{"AloneBack", kAlone, kBackKey, "Level_Screen", false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaintTest, PushedSceneLeavesThePlayroomRunningBelowIt) {
    startPushed(true);
    EXPECT_EQ(kite::Director::instance().sceneCount(), 2u);
    EXPECT_EQ(count("scene", "op", "push"), 1);
    EXPECT_EQ(paint()->closeButton()->zOrder(), 100);
    EXPECT_FALSE(paint()->hasSettingPanel());
}

TEST_F(PaintTest, CloseAndBackInOneFramePopOnlyThePaintScene) {
    startPushed(false);
    touchDown(962, 714);  // the close button
    kite::Director::instance().input().backKey();
    frames(2);
    EXPECT_EQ(sceneName(), kPlayroom);
    EXPECT_EQ(kite::Director::instance().sceneCount(), 1u);
    EXPECT_EQ(count("scene", "op", "pop"), 1);
}

}  // namespace
