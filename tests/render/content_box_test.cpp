// Quads of pictures with a known content box are cut to it: every pixel comes out as
// when the whole picture is drawn, under every transform and texture mapping a sprite
// uses, and the margins cost nothing; blends that would change the destination under
// transparent texels draw the whole picture. Render targets keep their box as they
// are painted.
#include <cmath>

#include "render_fixture.h"

namespace kite::test {
namespace {

constexpr int kPicW = 20, kPicH = 14;

// A soft blob with a wide transparent margin, premultiplied, linear filtering.
TexturePtr blob() {
    auto t = std::make_shared<Texture>();
    t->width = kPicW, t->height = kPicH;
    t->pixels.assign(static_cast<size_t>(kPicW * kPicH * 4), 0);
    for (int y = 5; y <= 9; ++y)
        for (int x = 7; x <= 13; ++x) {
            const auto a = static_cast<uint8_t>(60 + 25 * (x - 7) + 5 * (y - 5));
            uint8_t* p = t->pixels.data() + (y * kPicW + x) * 4;
            p[0] = a, p[1] = static_cast<uint8_t>(a / 2), p[2] = static_cast<uint8_t>(a / 3), p[3] = a;
        }
    t->content = findContentBox(*t);
    return t;
}

Vertex corner(float x, float y, float u, float v) { return {x, y, u, v, {255, 255, 255, 255}}; }

// A quad of the picture's texture coordinates [u0, u1] x [v0, v1] (v0 at the top)
// over the parallelogram with bottom-left `o`, bottom edge `a` and left edge `b`;
// `uAlongLeft` maps u along the left edge instead (a picture rotated in an atlas).
std::vector<Vertex> quad(Vec2 o, Vec2 a, Vec2 b, float u0, float u1, float v0, float v1,
                         bool uAlongLeft = false) {
    const Vec2 br{o.x + a.x, o.y + a.y}, tl{o.x + b.x, o.y + b.y}, tr{br.x + b.x, br.y + b.y};
    if (uAlongLeft)
        return {corner(o.x, o.y, u0, v1), corner(br.x, br.y, u0, v0), corner(tl.x, tl.y, u1, v1),
                corner(tr.x, tr.y, u1, v0)};
    return {corner(o.x, o.y, u0, v1), corner(br.x, br.y, u1, v1), corner(tl.x, tl.y, u0, v0),
            corner(tr.x, tr.y, u1, v0)};
}

class ContentBoxTest : public RenderTest {
protected:
    std::vector<uint8_t> drawn(const Texture& t, const std::vector<Vertex>& v, BlendFunc blend) {
        renderer->beginFrame(kW, kH);
        renderer->clear({0.2f, 0.4f, 0.6f, 1});
        renderer->drawQuads(&t, blend, v);
        renderer->flush();
        return surface->readPixels();
    }
};

TEST_F(ContentBoxTest, CutQuadsDrawTheSamePixelsAsWholeOnes) {
    struct Case {
        const char* name;
        std::vector<Vertex> quad;
    };
    const float c = std::cos(0.5f), s = std::sin(0.5f);
    const Case cases[] = {
        {"one texel a pixel", quad({10, 10}, {20, 0}, {0, 14}, 0, 1, 0, 1)},
        {"fractional place and scale", quad({3.3f, 4.7f}, {37.1f, 0}, {0, 25.9f}, 0, 1, 0, 1)},
        {"turned", quad({20, 2}, {30 * c, 30 * s}, {-21 * s, 21 * c}, 0, 1, 0, 1)},
        {"flipped both ways", quad({6, 6}, {44, 0}, {0, 30}, 1, 0, 1, 0)},
        {"a part of the picture", quad({5, 5}, {30, 0}, {0, 35}, 0.3f, 0.8f, 0.1f, 0.9f)},
        {"texture turned in its atlas", quad({8, 4}, {28, 0}, {0, 40}, 0, 1, 0, 1, true)},
    };
    const TexturePtr t = blob();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (BlendFunc blend : {kBlendPremultiplied, BlendFunc{blend::kOne, blend::kOne}}) {
            t->content = findContentBox(*t);
            const std::vector<uint8_t> cut = drawn(*t, k.quad, blend);
            t->content.version = 0;  // unknown: drawn whole
            EXPECT_EQ(cut, drawn(*t, k.quad, blend));
        }
    }
}

TEST_F(ContentBoxTest, TransparentPicturesDrawNothingUnlessTheBlendClearsWhatIsUnder) {
    auto clear = std::make_shared<Texture>();
    clear->width = 8, clear->height = 8;
    clear->pixels.assign(8 * 8 * 4, 0);
    clear->content = findContentBox(*clear);
    const auto v = rect(0, 0, kW, kH, {255, 255, 255, 255});
    renderer->resetStats();
    drawn(*clear, v, kBlendPremultiplied);
    EXPECT_EQ(renderer->stats().drawCalls, 0);
    EXPECT_EQ(pixel(30, 20), (Color4B{51, 102, 153, 255}));

    // (ZERO, ZERO) wipes what it covers, transparent texels included.
    drawn(*clear, v, BlendFunc{blend::kZero, blend::kZero});
    EXPECT_EQ(pixel(30, 20), (Color4B{0, 0, 0, 0}));

    // A picture changed since its box was found is drawn whole.
    clear->pixels[(3 * 8 + 3) * 4 + 3] = 255;
    clear->markDirty();
    renderer->resetStats();
    drawn(*clear, v, kBlendPremultiplied);
    EXPECT_EQ(renderer->stats().drawCalls, 1);
}

// A render target's box is what was drawn into it since it was cleared to transparent
// black: empty at first, the drawn quads' bounds (and the ring) after, whole after a
// clear to a colour; shown on the screen it draws the same pixels as when drawn whole.
TEST_F(ContentBoxTest, RenderTargetsKnowWhereTheyWerePaintedSinceTheirClear) {
    const TexturePtr target = Renderer::makeTargetTexture(32, 24);
    const auto shown = rect(8, 6, 48, 36, {255, 255, 255, 255});
    renderer->pushTarget(*target);
    renderer->popTarget();
    EXPECT_EQ(target->content.width * target->content.height, 0);
    renderer->resetStats();
    drawn(*target, shown, kBlendPremultiplied);
    EXPECT_EQ(renderer->stats().drawCalls, 0) << "a transparent target costs nothing";

    renderer->pushTarget(*target);
    renderer->drawQuads(nullptr, kBlendPremultiplied, rect(4.5f, 3, 6, 5, premultiply({200, 30, 90, 160})));
    renderer->popTarget();
    // x 4.5..10.5 and rows from the top 24 - 8 .. 24 - 3, one texel more on each side.
    EXPECT_EQ(target->content.x, 3);
    EXPECT_EQ(target->content.y, 15);
    EXPECT_EQ(target->content.width, 9);
    EXPECT_EQ(target->content.height, 7);
    const std::vector<uint8_t> cut = drawn(*target, shown, kBlendStraight);
    const ContentBox known = target->content;
    target->content.version = 0;
    EXPECT_EQ(cut, drawn(*target, shown, kBlendStraight));
    target->content = known;

    renderer->pushTarget(*target);
    renderer->clear({0, 0, 1, 1});
    renderer->popTarget();
    EXPECT_EQ(target->content.width, 32);
    EXPECT_EQ(target->content.height, 24);
    renderer->pushTarget(*target);
    renderer->clear({0, 0, 0, 0});
    renderer->popTarget();
    EXPECT_EQ(target->content.width, 0);
}

}  // namespace
}  // namespace kite::test
