// paint_tools_test.cpp - tool buttons (the pulsing one ignores taps, each hint only
// on its tool's first choice), swatches (a colour while erasing goes back to the
// pencil), thumbnails (a new page and the pencil), and the praise while painting.
#include <string>
#include <vector>

#include "paint_fixture.h"
#include "shell/layout.h"

namespace {

// Swatch 3 and thumbnail 2 are on the first page of their panels, so no arrow has to be tapped
// before them.
enum Tap { kPencilTap, kBrushTap, kEraserTap, kSwatch3, kThumb2 };

// One sequence of taps and the state it must end in; the effects are the whole sequence, so an
// extra sound fails a case just as a lost one does.
struct ToolCase {
    const char* name;
    std::vector<Tap> taps;
    PaintTool tool;
    int colour;
    float brushScale;  // in average design scales
    kite::BlendFunc blend;
    std::vector<std::string> effects;  // started by the taps, in order
};

// Adds nothing of the stamp and keeps 1 - alpha of what the surface holds: alpha 1 clears the
// pixel, alpha 0.5 leaves half. The stamp's colour plays no part.
constexpr kite::BlendFunc kErase{kite::blend::kZero, kite::blend::kOneMinusSrcAlpha};
const char* kTap = "tap button.mp3";
const char* kPencilHint = "choose the color pencil .mp3";
const char* kBrushHint = "choose the color brush .mp3";
const char* kEraserHint = "you canalso erase it .mp3";

void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.name; }

class PaintToolTest : public PaintTest, public ::testing::WithParamInterface<ToolCase> {
protected:
    void play(Tap t) {
        switch (t) {
        case kPencilTap: return tapTool(kPencil);
        case kBrushTap: return tapTool(kBrush);
        case kEraserTap: return tapTool(kEraser);
        case kSwatch3: return tapSwatch(3);
        case kThumb2: return tapThumbnail(2);
        }
    }
};

TEST_P(PaintToolTest, TapsSetToolColourBrushAndSounds) {
    const ToolCase& c = GetParam();
    start(true);
    clearTrace();
    for (Tap t : c.taps) play(t);
    EXPECT_EQ(paint()->tool(), c.tool);
    EXPECT_EQ(paint()->isEraserMode(), c.tool == kEraser);
    EXPECT_EQ(paint()->selectedColour(), c.colour);
    EXPECT_FLOAT_EQ(paint()->brush()->scaleX(), designScale(c.brushScale));
    EXPECT_EQ(paint()->brush()->blendFunc(), c.blend);
    EXPECT_EQ(effects(), c.effects);
}

// The first choice of a tool adds its hint to the click: brush, pencil, brush, pencil gives click
// and hint twice, then two bare clicks. A return to the pencil through a swatch or a new page
// plays just that item's own sound, without the pencil's click or hint.
INSTANTIATE_TEST_SUITE_P(
    Taps, PaintToolTest,
    ::testing::Values(
        ToolCase{"SelectedPencilIgnoresTheTap", {kPencilTap}, kPencil, 1, 0.3f,
                 kite::kBlendPremultiplied, {}},
        ToolCase{"Brush", {kBrushTap}, kBrush, 1, 1, kite::kBlendPremultiplied, {kTap, kBrushHint}},
        ToolCase{"BrushTwice", {kBrushTap, kBrushTap}, kBrush, 1, 1, kite::kBlendPremultiplied,
                 {kTap, kBrushHint}},
        ToolCase{"HintsOnlyTheFirstTime",
                 {kBrushTap, kPencilTap, kBrushTap, kPencilTap},
                 kPencil, 1, 0.3f, kite::kBlendPremultiplied,
                 {kTap, kBrushHint, kTap, kPencilHint, kTap, kTap}},
        ToolCase{"Eraser", {kEraserTap}, kEraser, 1, 1, kErase, {kTap, kEraserHint}},
        ToolCase{"ColourWhileErasingGoesBackToThePencil", {kEraserTap, kSwatch3}, kPencil, 3, 0.3f,
                 kite::kBlendPremultiplied, {kTap, kEraserHint, "color tap.mp3"}},
        ToolCase{"ColourKeepsTheBrushSize", {kBrushTap, kSwatch3}, kBrush, 3, 1,
                 kite::kBlendPremultiplied, {kTap, kBrushHint, "color tap.mp3"}},
        ToolCase{"PageBringsThePencilAndKeepsTheColour", {kSwatch3, kBrushTap, kThumb2}, kPencil, 3,
                 0.3f, kite::kBlendPremultiplied,
                 {"color tap.mp3", kTap, kBrushHint, "image select tap.mp3"}},
        ToolCase{"PageWhileErasing", {kEraserTap, kThumb2}, kPencil, 1, 0.3f,
                 kite::kBlendPremultiplied, {kTap, kEraserHint, "image select tap.mp3"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaintTest, ChosenButtonPulsesAndTheOthersStandAtScaleOne) {
    start(true);
    tapTool(kBrush);
    expectPulses(paint()->toolButton(kBrush));
    EXPECT_FLOAT_EQ(paint()->toolButton(kPencil)->scaleX(), 1.0f);
    EXPECT_FLOAT_EQ(paint()->toolButton(kEraser)->scaleX(), 1.0f);
    // Scale 1 could also be one moment of a pulse, so this checks that the pencil's pulse has
    // really been stopped.
    EXPECT_EQ(paint()->toolButton(kPencil)->numberOfRunningActions(), 0u);
    tapTool(kEraser);
    expectPulses(paint()->toolButton(kEraser));
    EXPECT_FLOAT_EQ(paint()->toolButton(kBrush)->scaleX(), 1.0f);
}

TEST_F(PaintTest, SwatchWobbleFollowsTheColourAndStopsWhileErasing) {
    start(true);
    tapSwatch(4);
    expectWobbles(paint()->swatch(4));
    // The old swatch has to end upright, not at the tilt where its wobble was cut off.
    EXPECT_FLOAT_EQ(paint()->swatch(1)->rotation(), 0);
    EXPECT_EQ(paint()->brush()->color(), (kite::Color3B{36, 197, 15}));

    tapTool(kEraser);
    seconds(0.2);
    // Includes swatch 4, which is still the selected colour: erasing stops its wobble without
    // dropping the choice.
    for (int n = 1; n <= 10; ++n) EXPECT_FLOAT_EQ(paint()->swatch(n)->rotation(), 0) << n;
    tapTool(kBrush);  // the selected colour wobbles again
    expectWobbles(paint()->swatch(4));
}

// Every swatch gives its colour.
TEST_F(PaintTest, EachSwatchSetsItsColour) {
    const kite::Color3B colours[] = {{33, 181, 181}, {196, 12, 12}, {5, 71, 194}, {36, 197, 15},
                                     {255, 255, 11}, {255, 0, 255}, {126, 28, 146}, {12, 76, 0},
                                     {64, 253, 255}, {0, 122, 255}};
    start(true);
    for (int n = 1; n <= 10; ++n) {
        // Swatches 6 to 10 are hidden until the panel turns, and a tap at swatch 6's place would
        // choose swatch 1, which shares it. One turn is enough for the rest; 0.2 s covers the 0.1
        // s reveal.
        if (n == 6) {
            tap(middle(*paint()->coloursPanel().up));
            seconds(0.2);
        }
        tapSwatch(n);
        EXPECT_EQ(paint()->selectedColour(), n);
        EXPECT_EQ(paint()->brush()->color(), colours[n - 1]) << "swatch " << n;
    }
}

TEST_F(PaintTest, ThumbnailShowsItsPageAndWobbles) {
    start(true);
    tap(middle(*paint()->pagesPanel().up));
    seconds(0.2);
    tapThumbnail(7);
    ASSERT_NE(paint()->page(), nullptr);
    EXPECT_EQ(paint()->page()->file(), "Paint_Page_7.png");
    EXPECT_EQ(paint()->page()->zOrder(), 10);
    EXPECT_EQ(paint()->page()->position(), designPoint(512, 384));
    EXPECT_EQ(pictures("Paint_Page_1.png").size(), 0u);
    EXPECT_FLOAT_EQ(paint()->thumbnail(1)->rotation(), 0);
    expectWobbles(paint()->thumbnail(7));
}

// --- praise ---

class PaintPraiseTest : public PaintTest {
protected:
    // `moves` move events, one a frame, back and forth over the paper; the praise
    // lines started, with their times since the first move.
    std::vector<std::pair<double, std::string>> paintFor(int moves) {
        std::vector<std::pair<double, std::string>> lines;
        down({300, 300});
        for (int i = 1; i <= moves; ++i) {
            // Events from this index on came with the move below, so a praise line found there
            // gets this move's time. Move 90 gives 90 / 60.0 = 1.5 s, which relies on one frame of
            // 1/60 s per move.
            const size_t seen = trace->events().size();
            move({i % 2 ? 400.0f : 300.0f, 300});
            const std::vector<kite::TraceEvent> all = trace->events();
            for (size_t k = seen; k < all.size(); ++k)
                for (const char* line : kLines)
                    if (all[k].kind == "sound" && all[k].str("file") == line)
                        lines.push_back({i / 60.0, line});
        }
        up();
        return lines;
    }
    static constexpr const char* kLines[] = {"great color combination .mp3",
                                             "he objects look so  colorful .mp3", "nice color .mp3"};
};

TEST_F(PaintPraiseTest, LinesComeInTurnAtLeastEightSecondsApart) {
    start(true);
    // 3600 moves are 60 s, room for at most 8 lines at 8 s apart. When a line comes is left to a
    // drawn number, so the test asks for no more than 4.
    const auto lines = paintFor(60 * 60);  // a minute of painting
    ASSERT_GE(lines.size(), 4u) << "a minute of moves draws the praise number several times";
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].second, kLines[i % 3]) << i;
        if (i > 0) {
            // The times are quotients by 60, so the difference of two of them may fall a rounding
            // error short of 8; the tolerance absorbs that.
            EXPECT_GE(lines[i].first - lines[i - 1].first, 8.0 - 1e-9) << i;
        }
    }
}

TEST_F(PaintPraiseTest, LockHoldsForEightSecondsAfterALine) {
    start(true);
    down({300, 300});
    // The praise depends on a drawn number, so the loop paints until the lock is set. The cap of
    // 10000 moves ends it if none comes, and the assertion after it then fails instead of the test
    // hanging.
    int moves = 0;
    while (!paint()->praiseLocked() && moves < 10000) move({++moves % 2 ? 400.0f : 300.0f, 300});
    up();
    ASSERT_TRUE(paint()->praiseLocked());
    EXPECT_EQ(paint()->praiseCounter(), 1);
    const std::vector<std::string> s = sounds();
    ASSERT_GE(s.size(), 2u);
    EXPECT_EQ(s[s.size() - 2], "stopall");  // every effect stops before the line
    EXPECT_EQ(s.back(), std::string("effect ") + kLines[0]);
    // The two waits bracket the limit: after 7.9 s the lock still holds, and 7.9 + 0.15 = 8.05 s
    // is just past 8.
    seconds(7.9);
    EXPECT_TRUE(paint()->praiseLocked());
    seconds(0.15);
    EXPECT_FALSE(paint()->praiseLocked());
}

TEST_F(PaintPraiseTest, NoneWhileErasing) {
    start(true);
    tapTool(kEraser);
    clearTrace();
    // The same minute of moves has to yield at least four lines with the pencil, so an empty list
    // here is not luck. The counter at 0 and the open lock show that erasing uses up no turn
    // either.
    EXPECT_TRUE(paintFor(60 * 60).empty());
    EXPECT_EQ(paint()->praiseCounter(), 0);
    EXPECT_FALSE(paint()->praiseLocked());
}

}  // namespace
