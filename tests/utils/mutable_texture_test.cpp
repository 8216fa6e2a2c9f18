// mutable_texture_test.cpp - texel reads and writes in the five formats, on the CPU
// and through the GPU, and the texture's copies and refusals.
#include "utils/MutableTexture.h"

#include <cmath>
#include <cstring>

#include "core/sprite.h"
#include "utils_fixture.h"

namespace utils_test {
namespace {

using kite::PixelFormat;
using kite::RefPtr;

std::shared_ptr<MutableTexture> blank(PixelFormat f, int w, int h, kite::Size content) {
    const std::vector<uint8_t> zeros(static_cast<size_t>(w * h * kite::bytesPerPixel(f)));
    return MutableTexture::create(zeros.data(), f, w, h, content);
}

uint32_t stored(MutableTexture& t, int x, int y) {
    const int bpp = t.bytesPerPixel();
    const uint8_t* p = t.getTexData() + (y * t.width + x) * bpp;
    if (bpp == 1) return *p;
    if (bpp == 2) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];  // r g b a
}

// What GL makes of an n-bit channel value.
uint8_t widened(uint32_t n, int bits) {
    return static_cast<uint8_t>(std::lround(n * 255.0 / ((1 << bits) - 1)));
}

struct FormatCase {
    PixelFormat format;
    const char* name;
    Color4B written;
    uint32_t raw;      // the stored value (RGBA8888: the bytes r g b a, high to low)
    Color4B read;      // pixelAt after the write
    Color4B drawn;     // what the GPU shows of it, drawn with blend (ONE, ZERO)
};

const std::vector<FormatCase> kFormats = {
    {PixelFormat::RGBA8888, "RGBA8888", {0x12, 0x34, 0x56, 0x78}, 0x12345678,
     {0x12, 0x34, 0x56, 0x78}, {0x12, 0x34, 0x56, 0x78}},
    {PixelFormat::RGBA4444, "RGBA4444", {0x12, 0x34, 0x56, 0x78}, 0x1357, {17, 51, 85, 119},
     {17, 51, 85, 119}},
    {PixelFormat::RGB5A1, "RGB5A1", {0x12, 0x34, 0x56, 0x78}, 0x1195, {16, 48, 80, 255},
     {widened(2, 5), widened(6, 5), widened(10, 5), 255}},
    {PixelFormat::RGB5A1, "RGB5A1 alpha 0", {0xFF, 0xFF, 0xFF, 0}, 0xFFFE, {248, 248, 248, 0},
     {255, 255, 255, 0}},
    {PixelFormat::RGB565, "RGB565", {0x12, 0x34, 0x56, 0x78}, 0x11AA, {16, 52, 80, 255},
     {widened(2, 5), widened(13, 6), widened(10, 5), 255}},
    {PixelFormat::A8, "A8", {0x12, 0x34, 0x56, 0x78}, 0x78, {255, 255, 255, 0x78},
     {0x78, 0x78, 0x78, 0x78}},  // white with that alpha, premultiplied
};

class MutableTextureTest : public UtilsRenderTest {
protected:
    // Draws `t` at 1:1 from the bottom-left corner, copying its texels to the screen.
    std::vector<uint8_t> show(const std::shared_ptr<MutableTexture>& t) {
        RefPtr<kite::Sprite> s = kite::Sprite::createWithTexture(t);
        s->setAnchorPoint({0, 0});
        s->setBlendFunc({kite::blend::kOne, kite::blend::kZero});
        return drawScene(*s);
    }
};

TEST_F(MutableTextureTest, EveryFormatStoresReadsAndUploadsItsOwnWay) {
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.name);
        auto t = blank(c.format, 4, 2, {4, 2});
        ASSERT_TRUE(t);
        t->linearFilter = false;
        EXPECT_EQ(t->bytesPerPixel(), kite::bytesPerPixel(c.format));
        ASSERT_TRUE(t->setPixelAt({2, 1}, c.written));
        EXPECT_EQ(stored(*t, 2, 1), c.raw);
        EXPECT_EQ(stored(*t, 1, 1), 0u);  // its neighbours untouched
        EXPECT_EQ(stored(*t, 3, 1), 0u);
        EXPECT_EQ(t->pixelAt({2, 1}), c.read);
        // Reading back what was read stores the same bits again.
        ASSERT_TRUE(t->setPixelAt({0, 0}, c.read));
        EXPECT_EQ(stored(*t, 0, 0), c.raw);

        t->apply();
        const auto screen = show(t);
        // Texel row 1 is the picture's lower row, screen row 0.
        EXPECT_TRUE(near(at(screen, kW, kH, 2, 0), c.drawn)) << ::testing::PrintToString(at(screen, kW, kH, 2, 0));
        EXPECT_TRUE(near(at(screen, kW, kH, 0, 1), c.drawn));
    }
}

TEST_F(MutableTextureTest, WritesReachTheGpuOnlyThroughApply) {
    auto t = blank(PixelFormat::RGBA8888, 2, 2, {2, 2});
    t->fill({10, 20, 30, 255});
    t->apply();
    EXPECT_EQ(at(show(t), kW, kH, 0, 0), (Color4B{10, 20, 30, 255}));
    t->setPixelAt({0, 1}, {200, 0, 0, 255});
    EXPECT_EQ(at(show(t), kW, kH, 0, 0), (Color4B{10, 20, 30, 255}));
    t->apply();
    EXPECT_EQ(at(show(t), kW, kH, 0, 0), (Color4B{200, 0, 0, 255}));
}

TEST_F(MutableTextureTest, TexelsAreAddressedInsideTheContentAreaOnly) {
    // 8 texels a row, of which 5 are picture: the stride is the pixel width.
    auto t = blank(PixelFormat::RGBA8888, 8, 4, {5, 3});
    for (float y = 0; y < 4; ++y)
        for (float x = 0; x < 8; ++x) t->setPixelAt({x, y}, {uint8_t(x + 1), uint8_t(y + 1), 9, 255});
    EXPECT_EQ(stored(*t, 1, 1), 0x02020900u | 255);
    struct Probe {
        kite::Vec2 p;
        Color4B expected;
    };
    const Color4B none{0, 0, 0, 0};
    for (const Probe& probe : std::vector<Probe>{
             {{0, 0}, {1, 1, 9, 255}},
             {{4.99f, 2.99f}, {5, 3, 9, 255}},  // truncated
             {{1.5f, 2}, {2, 3, 9, 255}},
             {{5, 0}, none},  // inside the stride, outside the picture
             {{0, 3}, none},
             {{-0.5f, 0}, none},
             {{0, -0.01f}, none},
             {{NAN, 0}, none},
             {{0, INFINITY}, none}}) {
        SCOPED_TRACE(testing::Message() << probe.p.x << "," << probe.p.y);
        EXPECT_EQ(t->pixelAt(probe.p), probe.expected);
        EXPECT_EQ(t->setPixelAt(probe.p, {1, 2, 3, 4}), probe.expected != none);
    }
    EXPECT_EQ(stored(*t, 5, 0), 0u);  // writes outside the content never land
    EXPECT_EQ(stored(*t, 0, 3), 0u);
}

TEST_F(MutableTextureTest, FillAndCopyWithAnOffset) {
    auto source = blank(PixelFormat::RGBA8888, 3, 2, {3, 2});
    source->fill({50, 60, 70, 255});
    EXPECT_EQ(source->pixelAt({2, 1}), (Color4B{50, 60, 70, 255}));
    source->setPixelAt({0, 0}, {1, 1, 1, 1});

    auto target = blank(PixelFormat::RGB565, 4, 4, {4, 4});
    target->fill({248, 252, 248, 255});
    target->copy(*source, {2, 1});
    // Every target texel (x, y) takes source (x, y) at (x + 2, y + 1); reads outside the
    // source are transparent black and writes outside the target are skipped.
    EXPECT_EQ(target->pixelAt({2, 1}), (Color4B{0, 0, 0, 255}));  // source (0, 0) in 565
    EXPECT_EQ(target->pixelAt({3, 1}), (Color4B{48, 60, 64, 255}));
    EXPECT_EQ(target->pixelAt({3, 3}), (Color4B{0, 0, 0, 255}));  // source (1, 2): outside it
    EXPECT_EQ(target->pixelAt({1, 1}), (Color4B{248, 252, 248, 255}));
    EXPECT_EQ(target->pixelAt({2, 0}), (Color4B{248, 252, 248, 255}));
}

TEST_F(MutableTextureTest, CopiesOwnTheirPixelsAndKnowTheirKind) {
    auto t = blank(PixelFormat::RGBA4444, 4, 2, {3, 2});
    t->fill({0xFF, 0x00, 0x88, 0xFF});
    const kite::TexturePtr twin = t->copy();
    const kite::TexturePtr plain = t->copyMutable(false);
    ASSERT_TRUE(twin);
    ASSERT_TRUE(plain);
    const std::shared_ptr<MutableTexture> mutableTwin = MutableTexture::fromTexture(twin);
    ASSERT_TRUE(mutableTwin);
    EXPECT_EQ(MutableTexture::fromTexture(plain), nullptr);
    EXPECT_EQ(MutableTexture::fromTexture(std::make_shared<kite::Texture>()), nullptr);
    EXPECT_EQ(MutableTexture::fromTexture(t), t);
    for (const kite::TexturePtr& c : {twin, plain}) {
        EXPECT_EQ(c->format, PixelFormat::RGBA4444);
        EXPECT_EQ(c->width, 4);
        EXPECT_EQ(c->height, 2);
        EXPECT_EQ(c->pixels, t->pixels);
        EXPECT_NE(c->pixels.data(), t->getTexData());
    }
    EXPECT_EQ(mutableTwin->contentSize(), (kite::Size{3, 2}));
    t->setPixelAt({0, 0}, {0, 0, 0, 0});
    EXPECT_EQ(mutableTwin->pixelAt({0, 0}), (Color4B{0xFF, 0x00, 0x88, 0xFF}));

    const std::vector<uint8_t> bytes = {1, 2, 3};
    const std::vector<uint8_t> kept = MutableTexture::keepData(bytes.data(), 2);
    EXPECT_EQ(kept, (std::vector<uint8_t>{1, 2}));
    EXPECT_NE(kept.data(), bytes.data());
}

TEST_F(MutableTextureTest, NoBufferReadsBlackAndIgnoresWritesAndUploads) {
    auto t = blank(PixelFormat::RGBA8888, 2, 2, {2, 2});
    t->fill({9, 9, 9, 9});
    t->setTexData({});
    EXPECT_EQ(t->getTexData(), nullptr);
    EXPECT_EQ(t->pixelAt({0, 0}), (Color4B{0, 0, 0, 0}));
    EXPECT_FALSE(t->setPixelAt({0, 0}, {1, 1, 1, 1}));
    const uint64_t version = t->version;
    t->apply();
    EXPECT_EQ(t->version, version);
    EXPECT_EQ(t->copyMutable(true), nullptr);
    EXPECT_EQ(t->copyMutable(false), nullptr);

    // A buffer of the wrong size is refused; one of the right size is taken.
    t->setTexData(std::vector<uint8_t>(15, 7));
    EXPECT_EQ(t->getTexData(), nullptr);
    t->setTexData(std::vector<uint8_t>(16, 7));
    EXPECT_EQ(t->pixelAt({1, 1}), (Color4B{7, 7, 7, 7}));
    EXPECT_EQ(reports(), (std::vector<std::string>{"Pixel buffer size does not match the texture|setTexData"}));
}

TEST_F(MutableTextureTest, UnsupportedFormatReadsBlackAndApplyReports) {
    auto t = blank(PixelFormat::RGBA8888, 2, 2, {2, 2});
    t->fill({9, 9, 9, 9});
    t->format = static_cast<PixelFormat>(42);  // as a compressed or 3-byte texture would be
    EXPECT_EQ(t->pixelAt({0, 0}), (Color4B{0, 0, 0, 0}));
    EXPECT_FALSE(t->setPixelAt({0, 0}, {1, 1, 1, 1}));
    const uint64_t version = t->version;
    t->apply();
    EXPECT_EQ(t->version, version);
    t->restore();
    EXPECT_EQ(reports(), (std::vector<std::string>{"NSInternalInconsistencyException|apply",
                                                   "MutableTexture restore is disabled|restore"}));
}

TEST_F(MutableTextureTest, UnusableArgumentsMakeNoTexture) {
    const std::vector<uint8_t> bytes(64, 0);
    EXPECT_EQ(MutableTexture::create(nullptr, PixelFormat::A8, 2, 2, {2, 2}), nullptr);
    EXPECT_EQ(MutableTexture::create(bytes.data(), PixelFormat::A8, 0, 2, {0, 2}), nullptr);
    EXPECT_EQ(MutableTexture::create(bytes.data(), PixelFormat::A8, 2, 2, {3, 2}), nullptr);
    EXPECT_EQ(MutableTexture::create(bytes.data(), PixelFormat::A8, 2, 2, {2, NAN}), nullptr);
    EXPECT_EQ(MutableTexture::create(bytes.data(), static_cast<PixelFormat>(42), 2, 2, {2, 2}),
              nullptr);
    auto t = MutableTexture::create(bytes.data(), PixelFormat::A8, 4, 4, {4, 4});
    ASSERT_TRUE(t);
    EXPECT_EQ(t->pixels.size(), 16u);
    EXPECT_NE(t->getTexData(), bytes.data());
}

}  // namespace
}  // namespace utils_test
