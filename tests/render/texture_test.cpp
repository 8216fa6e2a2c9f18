// Texture upload in every pixel format, re-upload after edits, render targets and
// surviving a lost GL context.
#include <algorithm>
#include <cstring>

#include <cstdio>
#include <filesystem>

#include "core/png.h"
#include "core/texture_cache.h"
#include "render_fixture.h"

namespace kite::test {
namespace {

// Builds small textures byte by byte, draws them as quads through the fixture's renderer and
// compares the pixels read back, from the screen with `pixel` or from a render target with
// `texel`. Later tests edit a texture's buffer, resize it or replace the GL context, then draw
// again. The renderer uploads by the dirty mark, so each edit that should show is followed by
// markDirty before the next fill. The blend used for most fills is source times one plus
// destination times zero, so what is read back is the texel itself, alpha included.
constexpr BlendFunc kReplace{blend::kOne, blend::kZero};

// Nearest filtering keeps a 1:1 draw from mixing neighbouring texels. The size of `bytes` is not
// checked here, so the caller must supply w * h * bytesPerPixel of them.
TexturePtr rawTexture(PixelFormat format, int w, int h, std::vector<uint8_t> bytes) {
    auto t = std::make_shared<Texture>();
    t->width = w, t->height = h, t->format = format, t->linearFilter = false;
    t->pixels = std::move(bytes);
    return t;
}

std::vector<uint8_t> words(std::initializer_list<uint16_t> values) {
    std::vector<uint8_t> bytes(values.size() * 2);
    std::memcpy(bytes.data(), std::data(values), bytes.size());  // host order, as GL reads
    return bytes;
}

// Two rows of three texels, the second the first reversed: odd row lengths need the
// right unpack alignment. Drawn 1:1, then again after the rows traded places in the
// buffer.
TEST_F(RenderTest, EveryPixelFormatRoundTripsWholeAndAfterAChange) {
    struct Case {
        const char* name;
        PixelFormat format;
        std::vector<uint8_t> row;
        // The stored value widened to 8 bits. A 4-bit channel n becomes n * 17, so 0x0808 has
        // green and alpha 8 and reads back as 136; 5- and 6-bit channels at their maximum become
        // 255.
        Color4B expected[3];
    } cases[] = {
        {"RGBA8888", PixelFormat::RGBA8888, {255, 0, 0, 255, 0, 128, 0, 128, 10, 20, 30, 40},
         {{255, 0, 0, 255}, {0, 128, 0, 128}, {10, 20, 30, 40}}},
        {"RGBA4444", PixelFormat::RGBA4444, words({0xF00F, 0x0808, 0x123F}),
         {{255, 0, 0, 255}, {0, 136, 0, 136}, {17, 34, 51, 255}}},
        {"RGB5A1", PixelFormat::RGB5A1, words({0xF801, 0x07C1, 0x003E}),
         {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 0}}},
        {"RGB565", PixelFormat::RGB565, words({0xF800, 0x07E0, 0x001F}),
         {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}}},
        {"A8 (white with alpha)", PixelFormat::A8, {255, 128, 0},
         {{255, 255, 255, 255}, {128, 128, 128, 128}, {0, 0, 0, 0}}},
    };
    float y = 0;
    for (const Case& c : cases) {
        const size_t bpp = size_t(bytesPerPixel(c.format));
        std::vector<uint8_t> bytes = c.row;
        // Counts 2, 1, 0 without an unsigned index ever being used below zero. For A8 the row 255,
        // 128, 0 becomes the buffer 255, 128, 0, 0, 128, 255.
        for (size_t x = 3; x-- > 0;)
            bytes.insert(bytes.end(), c.row.begin() + long(x * bpp), c.row.begin() + long((x + 1) * bpp));
        auto t = rawTexture(c.format, 3, 2, bytes);
        // Drawn at x0; `swapped`: the rows were exchanged in the buffer since.
        auto check = [&](int x0, bool swapped, const char* when) {
            for (int x = 0; x < 3; ++x) {
                // Buffer row 0 is the top of the picture while pixel y grows upwards, so the first
                // row is read at y + 1.
                const Color4B top = pixel(x0 + x, int(y) + 1), bottom = pixel(x0 + x, int(y));
                // Unswapped, the top row is the case's own order and the bottom row its mirror;
                // after the swap the two trade. Texel 0 on top is thus expected[0] first and
                // expected[2] later.
                EXPECT_TRUE(near(top, c.expected[swapped ? 2 - x : x]))
                    << c.name << " " << when << ", top row, texel " << x << ": "
                    << ::testing::PrintToString(top);
                EXPECT_TRUE(near(bottom, c.expected[swapped ? x : 2 - x]))
                    << c.name << " " << when << ", bottom row, texel " << x << ": "
                    << ::testing::PrintToString(bottom);
            }
        };
        fill(t.get(), kReplace, 0, y, 3, 2);
        check(0, false, "first upload");
        // The buffer changes in place (as a flood fill does) and goes up again.
        std::swap_ranges(t->pixels.begin(), t->pixels.begin() + long(3 * bpp),
                         t->pixels.begin() + long(3 * bpp));
        // Without the mark the renderer would go on drawing the copy it has already uploaded.
        t->markDirty();
        // Ten pixels to the right, so the quad from before the change stays on screen for the last
        // check.
        fill(t.get(), kReplace, 10, y, 3, 2);
        check(10, true, "after the change");
        check(0, false, "drawn before the change");
        // Two rows for the quad and an empty one before the next format's.
        y += 3;
    }
}

TEST_F(RenderTest, UploadsOnceAndAgainAfterMarkDirty) {
    auto t = solidTexture(5, 3, {255, 0, 0, 255});  // 15-byte rows
    fill(t.get(), kReplace, 0, 0, 5, 3);
    fill(t.get(), kReplace, 10, 0, 5, 3);
    // The second quad reuses the first one's upload.
    EXPECT_EQ(renderer->stats().uploads, 1);
    // A flood fill edits the top-left texel and marks the texture dirty.
    t->pixels[0] = 0, t->pixels[2] = 255;
    // Runs between the edit and markDirty: a changed buffer alone must not alter quads queued
    // earlier.
    renderer->flush();
    EXPECT_EQ(pixel(0, 2), (Color4B{255, 0, 0, 255}));  // drawn before the edit
    t->markDirty();
    fill(t.get(), kReplace, 20, 0, 5, 3);
    EXPECT_EQ(renderer->stats().uploads, 2);
    EXPECT_EQ(pixel(20, 2), (Color4B{0, 0, 255, 255}));  // texel row 0 is the top
    // The neighbour of the edited texel keeps its colour.
    EXPECT_EQ(pixel(21, 2), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(pixel(0, 2), (Color4B{255, 0, 0, 255}));  // earlier quads keep their pixels
}

// Nothing between the two fills flushes or reads pixels, so the renderer itself has to draw the
// first quad with the old texel before the new one replaces it.
TEST_F(RenderTest, EditsQueuedInTheSameRunStayInOrder) {
    auto t = solidTexture(1, 1, {255, 0, 0, 255});
    fill(t.get(), kReplace, 0, 0, 4, 4);
    t->pixels = {0, 255, 0, 255};
    t->markDirty();
    fill(t.get(), kReplace, 4, 0, 4, 4);
    EXPECT_EQ(pixel(1, 1), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(pixel(5, 1), (Color4B{0, 255, 0, 255}));
}

// The same Texture object goes from 2x2 to 3x1, so storage kept from the first upload no longer
// fits. Pixel 12 is the third column, which the old width did not have.
TEST_F(RenderTest, ResizedTextureUploadsWhole) {
    auto t = solidTexture(2, 2, {255, 0, 0, 255});
    fill(t.get(), kReplace, 0, 0, 4, 4);
    *t = *solidTexture(3, 1, {0, 0, 255, 255});
    t->markDirty();
    fill(t.get(), kReplace, 10, 0, 3, 1);
    EXPECT_EQ(pixel(12, 0), (Color4B{0, 0, 255, 255}));
}

TEST_F(RenderTest, TooFewPixelsIsAnErrorNotAnOverread) {
    auto t = solidTexture(4, 4, {255, 0, 0, 255});
    // Sixteen texels need at least 16 bytes in the smallest format, so 10 are too few. The quad
    // must be dropped whole: no pixel changes and no draw call is counted.
    t->pixels.resize(10);
    fill(t.get(), kReplace, 0, 0, 4, 4, {255, 255, 255, 255});
    EXPECT_EQ(pixel(1, 1), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(renderer->stats().drawCalls, 0);
}

// Adds a 16 by 8 render target to the fixture. It is made after the base has set up and released
// before the base tears down, so it does not outlive what the base provides.
class TargetTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        target = Renderer::makeTargetTexture(16, 8);
    }
    void TearDown() override {
        target.reset();
        RenderTest::TearDown();
    }
    // Reads the whole target back on each call and picks one texel. The 16 and 8 must match the
    // size given to makeTargetTexture in SetUp.
    Color4B texel(int x, int y) { return at(renderer->readTarget(*target), 16, 8, x, y); }
    TexturePtr target;
};

TEST_F(TargetTest, StartsTransparentAndKeepsWhatItHadWithoutClear) {
    EXPECT_EQ(texel(3, 3), (Color4B{0, 0, 0, 0}));
    renderer->pushTarget(*target);
    renderer->clear({1, 0, 0, 1});
    renderer->popTarget();
    // Pushing again must neither clear nor discard: the red outside the 4x4 green square has to
    // survive, which the texel at (10, 5) shows.
    renderer->pushTarget(*target);  // no clear
    fill(nullptr, kBlendPremultiplied, 0, 0, 4, 4, {0, 255, 0, 255});
    renderer->popTarget();
    EXPECT_EQ(texel(1, 1), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(texel(10, 5), (Color4B{255, 0, 0, 255}));
}

TEST_F(TargetTest, BrushStampsPaintAndEraserClearsToTransparent) {
    renderer->pushTarget(*target);
    renderer->clear({0, 0, 0, 0});
    const Color4B paint = premultiply({33, 181, 181, 255});
    fill(nullptr, kBlendPremultiplied, 0, 0, 8, 8, paint);
    fill(nullptr, kBlendPremultiplied, 8, 0, 8, 8, premultiply({196, 12, 12, 128}));
    renderer->popTarget();
    EXPECT_EQ(texel(2, 2), paint);
    // Half-transparent paint over nothing leaves its premultiplied value: 196 * 128 / 255 is about
    // 98 and 12 * 128 / 255 about 6.
    EXPECT_TRUE(near(texel(10, 2), {98, 6, 6, 128}));

    renderer->pushTarget(*target);
    // The brush colour is multiplied by zero and what lies below by one minus the brush's alpha.
    // With alpha 255 that is zero too, so colour and alpha both vanish.
    const BlendFunc eraser{blend::kZero, blend::kOneMinusSrcAlpha};
    fill(nullptr, eraser, 0, 0, 16, 8, premultiply({33, 181, 181, 255}));
    renderer->popTarget();
    for (int x : {2, 10}) EXPECT_EQ(texel(x, 2), (Color4B{0, 0, 0, 0})) << x;
}

TEST_F(TargetTest, ShownRightWayUpAndInDrawingOrderWithTheScreen) {
    // Still waiting when the target is pushed, this quad must land on the screen and not in the
    // target.
    fill(nullptr, kBlendPremultiplied, 0, 0, 32, 16, {0, 0, 255, 255});  // queued before
    renderer->pushTarget(*target);
    fill(nullptr, kBlendPremultiplied, 0, 4, 16, 4, {255, 0, 0, 255});  // upper half
    renderer->popTarget();
    // The target as a picture, scaled 2x, over the blue.
    fill(target.get(), kBlendPremultiplied, 0, 0, 32, 16);
    // At scale 2, screen row 12 shows target row 6, inside the red rows 4 to 7. Row 3 shows target
    // row 1, which is transparent and lets the blue through.
    EXPECT_EQ(pixel(5, 12), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(pixel(5, 3), (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(pixel(40, 3), (Color4B{0, 0, 0, 0}));
}

TEST_F(TargetTest, DrawsOutsideAnyFrameAndNests) {
    renderer = std::make_unique<Renderer>();  // never began a frame
    renderer->setDesignSize({float(kW), float(kH)});
    auto inner = Renderer::makeTargetTexture(4, 4);
    renderer->pushTarget(*target);
    fill(nullptr, kReplace, 0, 0, 16, 8, {0, 0, 255, 255});
    renderer->pushTarget(*inner);
    fill(nullptr, kReplace, 0, 0, 4, 4, {0, 255, 0, 255});
    renderer->popTarget();
    // Lands in the outer target only if popTarget went back to it rather than to the screen.
    fill(inner.get(), kReplace, 0, 0, 4, 4);  // back in the outer target
    renderer->popTarget();
    EXPECT_EQ(texel(1, 1), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(texel(8, 1), (Color4B{0, 0, 255, 255}));
    renderer->beginFrame(kW, kH);
    fill(target.get(), kReplace, 0, 0, 16, 8);
    EXPECT_EQ(pixel(8, 1), (Color4B{0, 0, 255, 255}));
}

// A frame that uses a cached picture, a generated texture and a render target.
void drawScene(Renderer& r, const Texture& cached, const Texture& generated, Texture& target,
               bool paint) {
    // The second call skips this step, so the frame can match only if the target kept its painting
    // through the context loss.
    if (paint) {
        r.pushTarget(target);
        r.clear({0, 0, 0, 0});
        auto v = rect(2, 2, 8, 4, premultiply({196, 12, 12, 200}));
        r.drawQuads(nullptr, kBlendPremultiplied, v);
        r.popTarget();
    }
    r.beginFrame(kW, kH);
    r.clear({0.2f, 0.4f, 0.6f, 1});
    r.drawQuads(&cached, kBlendPremultiplied, rect(0, 0, 30, 20, {255, 255, 255, 255}));
    r.drawQuads(&generated, kBlendPremultiplied, rect(20, 10, 30, 30, {200, 200, 200, 200}));
    r.drawQuads(&target, kBlendStraight, rect(10, 20, 48, 24, {255, 255, 255, 255}));
    r.endFrame();
}

TEST_F(TargetTest, FrameAfterAContextLossEqualsTheFrameBefore) {
    auto cached = rawTexture(PixelFormat::RGBA4444, 2, 2, words({0xF00F, 0x0F0F, 0x00FF, 0xFFF8}));
    // Only this picture goes into the cache; the generated texture is known to the renderer just
    // through the draws.
    TextureCache::instance().add("render-test-cached.png", cached);
    auto generated = solidTexture(3, 3, premultiply({10, 200, 90, 180}));
    drawScene(*renderer, *cached, *generated, *target, true);
    const auto before = surface->readPixels();

    // The order matters: the renderer hears of the loss while the old context still exists, and of
    // the new one only after it has been made.
    renderer->contextLost();
    surface->recreateContext();
    renderer->contextRecreated();
    EXPECT_GE(renderer->stats().uploads, 1);  // the cached picture went up again at once
    drawScene(*renderer, *cached, *generated, *target, false);
    const auto after = surface->readPixels();
    // The cache is shared by the whole process, and it is emptied before the ASSERT below can
    // leave the test early.
    TextureCache::instance().clear();
    ASSERT_EQ(before.size(), after.size());
    EXPECT_TRUE(before == after);
    EXPECT_NE(at(after, kW, kH, 30, 30), (Color4B{51, 102, 153, 255}));  // the target shows
}

TEST_F(TargetTest, ContextGoneWithoutWarningRestoresTheLastSavedTargets) {
    renderer->pushTarget(*target);
    renderer->clear({0, 1, 0, 1});
    renderer->popTarget();
    renderer->saveRenderTargets();  // going to the background
    // With false, the copy taken by saveRenderTargets is what the target has to come back from.
    renderer->contextLost(false);
    surface->recreateContext();
    renderer->contextRecreated();
    EXPECT_EQ(texel(5, 5), (Color4B{0, 255, 0, 255}));
    EXPECT_TRUE(target->pixels.empty());  // the saved copy is not kept around
}

TEST(FramePng, IsTheWholeSurfaceTopRowFirst) {
    HeadlessSurface surface;  // the window's size
    Renderer renderer;
    renderer.beginFrame(surface.width(), surface.height());
    renderer.clear({0, 0, 1, 1});
    // Design y grows upwards, so 668 + 100 = 768 is the top edge. In the file the red square takes
    // rows 0 to 99.
    auto v = rect(0, 668, 100, 100, {255, 0, 0, 255});  // design top-left corner
    renderer.drawQuads(nullptr, kBlendPremultiplied, v);
    renderer.endFrame();
    const auto path = std::filesystem::temp_directory_path() / "render-test-frame.png";
    ASSERT_TRUE(surface.writePng(path.string()));
    PngImage png;
    ASSERT_TRUE(readPng(path.string(), png));
    // Removed before the checks that could end the test early.
    std::filesystem::remove(path);
    ASSERT_EQ(png.width, 1024);
    ASSERT_EQ(png.height, 768);
    EXPECT_TRUE(png.rgba == surface.readPixels());
    auto texel = [&](int x, int y) {  // y from the top, as in the file
        // Four bytes a pixel, rows without padding: (10, 10) starts at (10 * 1024 + 10) * 4 =
        // 41000.
        const uint8_t* p = &png.rgba[(size_t(y) * 1024 + x) * 4];
        return Color4B{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(texel(10, 10), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(texel(10, 700), (Color4B{0, 0, 255, 255}));
    EXPECT_FALSE(surface.writePng("/nonexistent-folder/frame.png"));
}

}  // namespace
}  // namespace kite::test
