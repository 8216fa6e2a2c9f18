// Drawing order, batching, blending and the colour mask, read back from the GPU.
#include "render_fixture.h"

namespace kite::test {
namespace {

// Submits quads and triangles to the renderer and checks the pixels read back and the draw-call
// and vertex counters. The fixture has already begun a frame and cleared it to transparent, so a
// test can draw at once and untouched pixels read as zero. Submissions gather into runs until
// pixel() or an explicit flush sends them to the GPU, so the counters are read after one of those.
// One design unit is one pixel, except in the test that sets another design size.
constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

TEST_F(RenderTest, LaterSubmissionsCoverEarlierOnesAcrossTextures) {
    auto red = solidTexture(2, 2, kRed), green = solidTexture(2, 2, kGreen);
    // red, green over its right half, red again over the middle of the green: a batcher
    // that grouped by texture would put the second red below the green.
    fill(red.get(), kBlendPremultiplied, 0, 0, 30, 10);
    fill(green.get(), kBlendPremultiplied, 15, 0, 30, 10);
    fill(red.get(), kBlendPremultiplied, 25, 0, 10, 10);
    // Red spans x 0 to 30, green 15 to 45 and the second red 25 to 35, so x = 30 tells whether the
    // last submission really ended on top.
    EXPECT_EQ(pixel(5, 5), kRed);
    EXPECT_EQ(pixel(20, 5), kGreen);
    EXPECT_EQ(pixel(30, 5), kRed);
    EXPECT_EQ(pixel(40, 5), kGreen);
    EXPECT_EQ(pixel(50, 5), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(renderer->stats().drawCalls, 3);
}

TEST_F(RenderTest, RunsOfOneTextureAndBlendAreOneDrawCall) {
    auto tex = solidTexture(1, 1, kBlue);
    struct Case {
        const char* name;
        std::vector<std::pair<const Texture*, BlendFunc>> runs;
        int drawCalls;
    } cases[] = {
        {"same texture and blend", {{tex.get(), kBlendPremultiplied}, {tex.get(), kBlendPremultiplied},
                                    {tex.get(), kBlendPremultiplied}}, 1},
        {"flat colour runs", {{nullptr, kBlendPremultiplied}, {nullptr, kBlendPremultiplied}}, 1},
        {"blend change splits", {{tex.get(), kBlendPremultiplied}, {tex.get(), kBlendStraight},
                                 {tex.get(), kBlendPremultiplied}}, 3},
        {"texture change splits", {{tex.get(), kBlendPremultiplied}, {nullptr, kBlendPremultiplied},
                                   {tex.get(), kBlendPremultiplied}}, 3},
    };
    for (const Case& c : cases) {
        // The counters run on across cases, so each case starts them from zero; the flush below is
        // needed before reading, as the runs are still pending.
        renderer->resetStats();
        for (auto [t, b] : c.runs) fill(t, b, 0, 0, 4, 4);
        renderer->flush();
        EXPECT_EQ(renderer->stats().drawCalls, c.drawCalls) << c.name;
    }
}

TEST_F(RenderTest, QuadsAndTrianglesOfOneTextureShareADrawCall) {
    const std::vector<Vertex> triangle = {{40, 0, 0, 0, kGreen}, {50, 0, 0, 0, kGreen},
                                          {40, 10, 0, 0, kGreen}};
    fill(nullptr, kBlendPremultiplied, 0, 0, 10, 10, kRed);
    renderer->drawTriangles(nullptr, kBlendPremultiplied, triangle);
    EXPECT_EQ(pixel(5, 5), kRed);
    // The slanted edge is the line x + y = 50. The centre of pixel (41, 1) sums to 43 and is
    // inside; that of (49, 9) sums to 59 and is outside.
    EXPECT_EQ(pixel(41, 1), kGreen);
    EXPECT_EQ(pixel(49, 9), (Color4B{0, 0, 0, 0}));  // outside the triangle's hypotenuse
    EXPECT_EQ(renderer->stats().drawCalls, 1);
}

TEST_F(RenderTest, SubmissionsLargerThanOneBufferAllArrive) {
    // 20,000 one-pixel quads: more vertices than 16-bit indices address in one run.
    std::vector<Vertex> quads;
    for (int i = 0; i < 20000; ++i) {
        // Quads fill the surface row by row and start again every 64 * 48 = 3072, so any 3072 in a
        // row cover each pixel once. The last 3072, from i = 16928 on, are green and must hide all
        // the red; a lost or reordered quad would leave a pixel that is not green.
        const float x = float(i % kW), y = float(i / kW % kH);
        const Color4B c = i < 20000 - kW * kH ? kRed : kGreen;  // the last layer is green
        for (const Vertex& v : rect(x, y, 1, 1, c)) quads.push_back(v);
    }
    renderer->drawQuads(nullptr, kBlendPremultiplied, quads);
    // The comma operator flushes first and then reads, so the frame holds every quad.
    const auto frame = (renderer->flush(), surface->readPixels());
    int green = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) green += at(frame, kW, kH, x, y) == kGreen;
    EXPECT_EQ(green, kW * kH);
    // 20,000 quads make 80,000 vertices. A 16-bit index reaches 65,536, so one run cannot hold
    // them and two can.
    EXPECT_EQ(renderer->stats().drawCalls, 2);
    EXPECT_EQ(renderer->stats().vertices, 80000);
}

TEST_F(RenderTest, IncompleteAndEmptySubmissionsDrawNothing) {
    auto empty = std::make_shared<Texture>();  // a picture that failed to load
    auto v = rect(0, 0, 10, 10, kRed);
    renderer->drawQuads(empty.get(), kBlendPremultiplied, v);
    // Three vertices are one short of a quad, and the two below are one short of a triangle.
    renderer->drawQuads(nullptr, kBlendPremultiplied, std::span(v).first(3));
    renderer->drawTriangles(nullptr, kBlendPremultiplied, std::span(v).first(2));
    EXPECT_EQ(pixel(2, 2), (Color4B{0, 0, 0, 0}));
    // Zero calls shows the submissions were dropped, not merely drawn invisibly.
    EXPECT_EQ(renderer->stats().drawCalls, 0);
}

TEST_F(RenderTest, DesignSpaceStretchesOverTheWholeDrawable) {
    // Design 1024 x 768 on a 64 x 48 surface: (512, 384)-(1024, 768) is the top-right
    // quarter, origin bottom-left.
    renderer->setDesignSize({1024, 768});
    renderer->beginFrame(kW, kH);
    fill(nullptr, kBlendPremultiplied, 512, 384, 512, 384, kRed);
    EXPECT_EQ(pixel(kW - 1, kH - 1), kRed);
    // One pixel is 16 design units, so (512, 384) falls on pixel (32, 24), the first one covered.
    // The two checks below sample just left of that edge and just under it.
    EXPECT_EQ(pixel(kW / 2, kH / 2), kRed);
    EXPECT_EQ(pixel(kW / 2 - 1, kH - 1), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(pixel(kW - 1, kH / 2 - 1), (Color4B{0, 0, 0, 0}));
}

TEST_F(RenderTest, OpacityAndPremultipliedAlphaOverABackground) {
    renderer->clear({0, 0, 1, 1});  // opaque blue
    auto white = solidTexture(1, 1, {255, 255, 255, 255});
    // Premultiplying gives (128, 0, 0, 128). Over blue it adds 128 red and keeps 255 * 127 / 255 =
    // 127 of the blue.
    auto halfRed = solidTexture(1, 1, premultiply({255, 0, 0, 128}));
    // Vertex colour carries opacity (premultiplied): 128 = half.
    fill(white.get(), kBlendPremultiplied, 0, 0, 10, 10, {128, 128, 128, 128});
    fill(halfRed.get(), kBlendPremultiplied, 10, 0, 10, 10);
    // Texel and vertex colour multiply: 128 * 128 / 255 is about 64 for both red and alpha, so 191
    // of the blue remains.
    fill(halfRed.get(), kBlendPremultiplied, 20, 0, 10, 10, {128, 128, 128, 128});
    fill(nullptr, kBlendPremultiplied, 30, 0, 10, 10, premultiply({0, 255, 0, 64}));
    EXPECT_TRUE(near(pixel(5, 5), {128, 128, 255, 255}));
    EXPECT_TRUE(near(pixel(15, 5), {128, 0, 127, 255}));
    EXPECT_TRUE(near(pixel(25, 5), {64, 0, 191, 255}));
    EXPECT_TRUE(near(pixel(35, 5), {0, 64, 191, 255}));
}

TEST_F(RenderTest, EachBlendFunctionPair) {
    using namespace blend;
    struct Case {
        const char* name;
        BlendFunc blend;
        Color4B source, destination, expected;
    } cases[] = {
        {"premultiplied over", {kOne, kOneMinusSrcAlpha}, {100, 50, 0, 200}, {0, 0, 255, 255},
         {100, 50, 55, 255}},
        {"straight over", {kSrcAlpha, kOneMinusSrcAlpha}, {255, 0, 0, 128}, {0, 0, 255, 255},
         {128, 0, 127, 191}},
        {"eraser, opaque brush", {kZero, kOneMinusSrcAlpha}, {9, 9, 9, 255}, {200, 100, 50, 255},
         {0, 0, 0, 0}},
        {"eraser, half brush", {kZero, kOneMinusSrcAlpha}, {9, 9, 9, 128}, {200, 100, 50, 255},
         {100, 50, 25, 127}},
        {"additive", {kOne, kOne}, {50, 50, 50, 50}, {100, 0, 0, 200}, {150, 50, 50, 250}},
        {"keep destination", {kZero, kOne}, {255, 255, 255, 255}, {10, 20, 30, 40},
         {10, 20, 30, 40}},
        {"replace", {kOne, kZero}, {10, 20, 30, 40}, {200, 200, 200, 255}, {10, 20, 30, 40}},
        {"source alpha only", {kSrcAlpha, kZero}, {255, 255, 0, 128}, {0, 0, 255, 255},
         {128, 128, 0, 64}},
    };
    float x = 0;
    for (const Case& c : cases) {
        // Factors (one, zero) write the destination exactly, whatever the earlier clear left
        // there. The tested blend then goes over the same square.
        fill(nullptr, {kOne, kZero}, x, 0, 4, 4, c.destination);
        fill(nullptr, c.blend, x, 0, 4, 4, c.source);
        // The factors act on alpha as well as colour. For "straight over", alpha is 128 * 128 /
        // 255 + 255 * 127 / 255, about 64 + 127 = 191, although the destination was opaque. The
        // tolerance of 1 allows for rounding.
        EXPECT_TRUE(near(pixel(int(x) + 2, 2), c.expected))
            << c.name << ": " << ::testing::PrintToString(pixel(int(x) + 2, 2));
        // Each case gets its own 4-pixel column, so no result blends into the next.
        x += 4;
    }
}

TEST_F(RenderTest, AlphaOnlyColourMaskCutsAlphaAndKeepsColour) {
    fill(nullptr, {blend::kOne, blend::kZero}, 0, 0, 30, 10, {200, 100, 50, 255});
    // No flush has been asked for since the opaque fill, so that fill must still be drawn with the
    // mask it was submitted under, or its colour would be missing.
    renderer->setColorMask({false, false, false, true});
    EXPECT_EQ(renderer->colorMask(), (ColorMask{false, false, false, true}));
    // The source adds nothing and the destination is scaled by 1 - source alpha: an opaque source
    // takes 255 to 0, and one of 128 leaves 127. Under the mask this reaches alpha alone.
    const BlendFunc cut{blend::kZero, blend::kOneMinusSrcAlpha};
    fill(nullptr, cut, 0, 0, 10, 10, {255, 255, 255, 255});
    fill(nullptr, cut, 10, 0, 10, 10, {128, 128, 128, 128});
    renderer->setColorMask({});
    // Same texture and blend as the masked runs: it must not join them.
    fill(nullptr, cut, 20, 0, 10, 10, {128, 128, 128, 128});
    EXPECT_EQ(pixel(5, 5), (Color4B{200, 100, 50, 0}));
    EXPECT_TRUE(near(pixel(15, 5), {200, 100, 50, 127}));
    // With all channels open again, the same cut halves the colour too: 200 * 127 / 255 is about
    // 100.
    EXPECT_TRUE(near(pixel(25, 5), {100, 50, 25, 127}));
}

TEST_F(RenderTest, ClearCoversEveryChannelWhateverTheMask) {
    renderer->setColorMask({false, false, false, true});
    // In OpenGL a clear obeys the colour mask, so the renderer has to open every channel for it
    // and then put the caller's mask back. With the mask left in force, only alpha would change
    // and the pixel would read black, not red.
    renderer->clear({1, 0, 0, 1});
    EXPECT_EQ(renderer->colorMask(), (ColorMask{false, false, false, true}));
    renderer->setColorMask({});
    EXPECT_EQ(pixel(3, 3), kRed);
}

}  // namespace
}  // namespace kite::test
