// paint_pixels_test.cpp - strokes read back from the headless surface: pencil and
// brush widths and colours, nothing shown outside the paper, the eraser back to the
// paper, a new page clearing everything, one stamp per unit in one pass, and a
// painted surface that stays whole through a context loss and the background.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/app.h"
#include "paint_fixture.h"
#include "utils/MaskNode.h"

namespace {

using kite::Color4B;

// A clear stretch of page 1 (inside the house, left of the door, under the windows).
constexpr float kRowY = 208;
constexpr kite::Vec2 kFrom{330, kRowY}, kTo{440, kRowY};
constexpr int kColumnX = 385;

bool differs(Color4B a, Color4B b, int by) {
    return std::abs(a.r - b.r) > by || std::abs(a.g - b.g) > by || std::abs(a.b - b.b) > by;
}

bool near(Color4B a, Color4B b, int by) { return !differs(a, b, by); }

// Rows of column kColumnX between y 160 and 256 where `after` differs from `before`.
int paintedRows(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) {
    int rows = 0;
    for (int y = 160; y <= 256; ++y)
        if (differs(pixelAt(before, kColumnX, y), pixelAt(after, kColumnX, y), 8)) ++rows;
    return rows;
}

bool allClear(const std::vector<uint8_t>& rgba) {
    return !rgba.empty() && std::all_of(rgba.begin(), rgba.end(), [](uint8_t v) { return v == 0; });
}

struct StrokeCase {
    const char* name;
    PaintTool tool;
    int swatch;
    Color4B colour;
    int minRows, maxRows;
};

void PrintTo(const StrokeCase& c, std::ostream* os) { *os << c.name; }

class PaintStrokeTest : public PaintPixelsTest, public ::testing::WithParamInterface<StrokeCase> {};

TEST_P(PaintStrokeTest, StrokeHasTheToolsWidthAndTheSwatchsColour) {
    const StrokeCase& c = GetParam();
    start(true);
    if (c.tool != kPencil) tapTool(c.tool);
    tapSwatch(c.swatch);
    const std::vector<uint8_t> before = frame();
    stroke(kFrom, kTo);
    const std::vector<uint8_t> after = frame();
    const int rows = paintedRows(before, after);
    EXPECT_GE(rows, c.minRows);
    EXPECT_LE(rows, c.maxRows);
    EXPECT_TRUE(near(pixelAt(after, kColumnX, static_cast<int>(kRowY)), c.colour, 4))
        << "painted " << int(pixelAt(after, kColumnX, 208).r) << ","
        << int(pixelAt(after, kColumnX, 208).g) << "," << int(pixelAt(after, kColumnX, 208).b);
    // Before the stroke's start and after its end the paper is untouched.
    EXPECT_EQ(pixelAt(after, 300, static_cast<int>(kRowY)), pixelAt(before, 300, static_cast<int>(kRowY)));
    EXPECT_EQ(pixelAt(after, 470, static_cast<int>(kRowY)), pixelAt(before, 470, static_cast<int>(kRowY)));
}

// The brush picture is 32 units wide: the pencil stamps it at 0.3, the brush at 1.
INSTANTIATE_TEST_SUITE_P(
    Tools, PaintStrokeTest,
    ::testing::Values(StrokeCase{"Pencil", kPencil, 2, {196, 12, 12, 255}, 7, 12},
                      StrokeCase{"PencilFirstColour", kPencil, 1, {33, 181, 181, 255}, 7, 12},
                      StrokeCase{"Brush", kBrush, 3, {5, 71, 194, 255}, 26, 33}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaintPixelsTest, PaintOutsideThePaperIsCoveredByTheTable) {
    start(true);
    tapTool(kBrush);
    const std::vector<uint8_t> before = frame();
    stroke({600, 150}, {600, 8});  // from the paper down over the table's edge
    const std::vector<uint8_t> after = frame();
    // The surface holds the paint everywhere along the stroke...
    EXPECT_GT(pixelAt(painting(), 600, 20).a, 200);
    EXPECT_GT(pixelAt(painting(), 600, 140).a, 200);
    // ...but only the paper shows it.
    for (int y : {8, 20, 30, 40})
        EXPECT_EQ(pixelAt(after, 600, y), pixelAt(before, 600, y)) << "y " << y;
    EXPECT_TRUE(near(pixelAt(after, 600, 140), {33, 181, 181, 255}, 4));
}

TEST_F(PaintPixelsTest, EraserClearsBackToThePaper) {
    start(true);
    const std::vector<uint8_t> before = frame();
    tapTool(kBrush);
    stroke(kFrom, kTo);
    ASSERT_GT(paintedRows(before, frame()), 20);
    // The eraser is as wide as the brush; its soft edge needs the neighbouring
    // passes of a scrub to clear the stroke's soft edge.
    tapTool(kEraser);
    for (float y : {kRowY - 12, kRowY, kRowY + 12}) stroke({kFrom.x - 10, y}, {kTo.x + 10, y});
    const std::vector<uint8_t> after = frame();
    EXPECT_EQ(paintedRows(before, after), 0);
    const std::vector<uint8_t> held = painting();
    for (int y = 180; y <= 236; ++y) EXPECT_EQ(pixelAt(held, kColumnX, y).a, 0) << "y " << y;
}

TEST_F(PaintPixelsTest, ANewPageClearsEveryStrokeAndTheSurfaceStaysInUse) {
    start(true);
    kite::RenderTexture* surface = paint()->surface();
    tapTool(kBrush);
    stroke(kFrom, kTo);
    stroke({200, 600}, {800, 100});
    tapTool(kPencil);
    stroke({700, 500}, {720, 520});
    ASSERT_FALSE(allClear(painting()));
    tapThumbnail(2);
    EXPECT_TRUE(allClear(painting()));
    EXPECT_EQ(paint()->surface(), surface);
    stroke(kFrom, kTo);  // the same surface takes new paint
    EXPECT_GT(pixelAt(painting(), kColumnX, static_cast<int>(kRowY)).a, 200);
}

TEST_F(PaintPixelsTest, ATapWithoutMovingPaintsNothing) {
    start(true);
    tap(kFrom);
    down(kTo);
    up();
    EXPECT_TRUE(allClear(painting()));
}

// Stamps of one move event: floor(distance) + 1, all drawn in one pass.
struct StampCase {
    float distance;
    int stamps;
};

void PrintTo(const StampCase& c, std::ostream* os) { *os << c.distance << " units"; }

class PaintStampTest : public PaintPixelsTest, public ::testing::WithParamInterface<StampCase> {};

TEST_P(PaintStampTest, OneStampPerUnitOfMovementInOnePass) {
    const StampCase c = GetParam();
    start(true);
    down({12, 300});
    const kite::RenderStats before = renderer->stats();
    kite::Director::instance().input().touchMoved(0, 12 + c.distance, 768 - 300);
    const kite::RenderStats after = renderer->stats();
    EXPECT_EQ(after.vertices - before.vertices, 4 * c.stamps);
    EXPECT_EQ(after.drawCalls - before.drawCalls, 1);
}

INSTANTIATE_TEST_SUITE_P(Distances, PaintStampTest,
                         ::testing::Values(StampCase{0, 1}, StampCase{0.5f, 1}, StampCase{1, 2},
                                           StampCase{2.5f, 3}, StampCase{100, 101},
                                           StampCase{1000, 1001}),
                         [](const auto& info) {  // "Units2_5" for 2.5 units
                             std::string name = "Units" + ::testing::PrintToString(info.param.distance);
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

// The painting and the masked table after a context loss or a trip to the background.
enum Interruption { kContextLoss, kBackgroundWithLoss, kBackgroundOnly };

class PaintKeepTest : public PaintPixelsTest, public ::testing::WithParamInterface<Interruption> {};

TEST_P(PaintKeepTest, PaintedSurfaceComesBackWhole) {
    REQUIRE_ASSETS();
    launch("PaintView");
    ASSERT_NE(paint(), nullptr);
    tapTool(kBrush);
    stroke(kFrom, kTo);
    tapSwatch(2);
    stroke({200, 600}, {800, 100});
    const std::vector<uint8_t> painted = painting();
    const std::vector<uint8_t> masked = paint()->mask()->getMasked()->readPixels();
    ASSERT_FALSE(allClear(painted));

    kite::App* game = kite::App::current();
    ASSERT_NE(game, nullptr);
    switch (GetParam()) {
    case kContextLoss:
        renderer->contextLost();
        surface->recreateContext();
        renderer->contextRecreated();
        break;
    case kBackgroundWithLoss:  // the host pauses while the context works, then loses it
        renderer->saveRenderTargets();
        game->enterBackground();
        frames(30);
        renderer->contextLost(false);
        surface->recreateContext();
        renderer->contextRecreated();
        game->enterForeground();
        break;
    case kBackgroundOnly:
        game->enterBackground();
        frames(30);
        game->enterForeground();
        break;
    }
    frames(1);
    EXPECT_TRUE(painting() == painted);
    EXPECT_TRUE(paint()->mask()->getMasked()->readPixels() == masked);
    const std::vector<uint8_t> shown = frame();
    EXPECT_TRUE(near(pixelAt(shown, kColumnX, static_cast<int>(kRowY)), {33, 181, 181, 255}, 4));
}

INSTANTIATE_TEST_SUITE_P(Interruptions, PaintKeepTest,
                         ::testing::Values(kContextLoss, kBackgroundWithLoss, kBackgroundOnly),
                         [](const auto& info) {
                             return std::string(info.param == kContextLoss         ? "ContextLoss"
                                                : info.param == kBackgroundWithLoss ? "BackgroundWithLoss"
                                                                                    : "BackgroundOnly");
                         });

}  // namespace
