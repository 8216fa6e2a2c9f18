// paint_panels_test.cpp - the two side panels: which thumbnails and swatches each
// panel page shows, the arrows' opacities, dimmed arrows that ignore taps, the
// click of a page turn and the reveal that brings items in.
#include <algorithm>
#include <string>
#include <vector>

#include "paint_fixture.h"

namespace {

enum Arrow { kLeftUp, kLeftDown, kRightUp, kRightDown };

struct PanelCase {
    const char* name;
    std::vector<Arrow> taps;
    int leftPage, rightPage;
    int turns;  // taps that turned a page (each clicks once)
};

void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

class PaintPanelTest : public PaintTest, public ::testing::WithParamInterface<PanelCase> {
protected:
    kite::Sprite* arrow(Arrow a) const {
        const PaintPanel& left = paint()->pagesPanel();
        const PaintPanel& right = paint()->coloursPanel();
        switch (a) {
        case kLeftUp: return left.up;
        case kLeftDown: return left.down;
        case kRightUp: return right.up;
        default: return right.down;
        }
    }
    // Items shown on a panel page: 4, 4, 2 thumbnails; 5, 5 swatches.
    static std::vector<int> shownOn(int page, int perPage) {
        std::vector<int> out;
        for (int n = (page - 1) * perPage + 1; n <= std::min(page * perPage, 10); ++n)
            out.push_back(n);
        return out;
    }
    void expectPanel(const PaintPanel& panel, int page, int perPage) {
        EXPECT_EQ(panel.page, page);
        EXPECT_EQ(panel.up->opacity(), page < panel.pages ? 255 : 100);
        EXPECT_EQ(panel.down->opacity(), page > 1 ? 255 : 100);
        const std::vector<int> shown = shownOn(page, perPage);
        for (int n = 1; n <= 10; ++n) {
            const bool on = std::find(shown.begin(), shown.end(), n) != shown.end();
            EXPECT_FLOAT_EQ(panel.items[static_cast<size_t>(n - 1)]->scaleX(), on ? 1.0f : 0.0f)
                << "item " << n << " on page " << page;
        }
    }
};

TEST_P(PaintPanelTest, ArrowsTurnPagesWithinTheirRange) {
    const PanelCase& c = GetParam();
    start(true);
    clearTrace();
    for (Arrow a : c.taps) {
        tap(middle(*arrow(a)));
        seconds(0.2);  // the reveal settles
    }
    expectPanel(paint()->pagesPanel(), c.leftPage, 4);
    expectPanel(paint()->coloursPanel(), c.rightPage, 5);
    EXPECT_EQ(played("tap button.mp3"), c.turns);
    EXPECT_EQ(count("sound", "op", "stopall"), c.turns);
}

INSTANTIATE_TEST_SUITE_P(
    Taps, PaintPanelTest,
    ::testing::Values(PanelCase{"LeftUpOnce", {kLeftUp}, 2, 1, 1},
                      PanelCase{"LeftUpTwice", {kLeftUp, kLeftUp}, 3, 1, 2},
                      PanelCase{"LeftUpPastTheLastPage", {kLeftUp, kLeftUp, kLeftUp}, 3, 1, 2},
                      PanelCase{"LeftDownOnTheFirstPage", {kLeftDown}, 1, 1, 0},
                      PanelCase{"LeftThereAndBack", {kLeftUp, kLeftUp, kLeftDown, kLeftDown}, 1, 1, 4},
                      PanelCase{"LeftDownFromThree", {kLeftUp, kLeftUp, kLeftDown}, 2, 1, 3},
                      PanelCase{"RightUpOnce", {kRightUp}, 1, 2, 1},
                      PanelCase{"RightUpPastTheLastPage", {kRightUp, kRightUp}, 1, 2, 1},
                      PanelCase{"RightDownOnTheFirstPage", {kRightDown}, 1, 1, 0},
                      PanelCase{"RightThereAndBack", {kRightUp, kRightDown}, 1, 1, 2},
                      PanelCase{"BothPanels", {kLeftUp, kRightUp, kLeftUp}, 3, 2, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaintPanelTest, RevealOvershootsThenSettlesOnTheDesignScale) {
    start(true);
    tap(middle(*arrow(kRightUp)));
    // The tap's own frame already stepped the reveal once; it peaks above 1 before the end.
    float peak = 0;
    for (int i = 0; i < 6; ++i) {
        peak = std::max(peak, paint()->swatch(6)->scaleX());
        frames(1);
    }
    EXPECT_GT(peak, 1.0f);
    EXPECT_FLOAT_EQ(paint()->swatch(6)->scaleX(), 1.0f);
}

TEST_F(PaintPanelTest, ATurnBackDuringARevealLeavesTheOtherPageHidden) {
    start(true);
    tap(middle(*arrow(kRightUp)));   // swatches 6..10 start their 0.1 s reveal
    tap(middle(*arrow(kRightDown)));  // back before it ends
    seconds(0.3);
    expectPanel(paint()->coloursPanel(), 1, 5);
}

TEST_F(PaintPanelTest, HiddenItemsCannotBeTouched) {
    start(true);
    clearTrace();
    tap(1005 - 55, 580);  // where swatch 6 would be: swatch 1 answers
    EXPECT_EQ(paint()->selectedColour(), 1);
    tap(middle(*arrow(kRightUp)));
    seconds(0.2);
    tap(1005 - 55, 580);
    EXPECT_EQ(paint()->selectedColour(), 6);
    EXPECT_EQ(played("color tap.mp3"), 2);
}

}  // namespace
