// mask_node_test.cpp - MaskNode's image: holes where the mask is opaque, alpha scaled
// where it is partly transparent, and no change until a rendering request.
#include "utils/MaskNode.h"

#include "core/sprite.h"
#include "utils_fixture.h"

namespace utils_test {
namespace {

using kite::RefPtr;
using kite::Sprite;

constexpr Color4B kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kClear{0, 0, 0, 0};

// A flat premultiplied sprite covering (x, y, w, h) in its parent's space.
Sprite* block(Color4B c, float x, float y, float w, float h) {
    auto t = std::make_shared<kite::Texture>();
    t->width = t->height = 1;
    t->linearFilter = false;
    t->pixels = {c.r, c.g, c.b, c.a};
    Sprite* s = Sprite::createWithTexture(t);
    s->setScale(w, h);
    s->setPosition(x + w / 2, y + h / 2);
    return s;
}

class MaskNodeTest : public UtilsRenderTest {
protected:
    void SetUp() override {
        UtilsRenderTest::SetUp();
        object = block({255, 255, 255, 255}, 0, 0, 64, 48);
        object->setColor({255, 0, 0});
        hole = block({255, 255, 255, 255}, 8, 8, 16, 16);
        node = MaskNode::createMaskForObject(object.get(), hole.get());
        ASSERT_TRUE(node);
    }
    std::vector<uint8_t> image() { return node->getMasked()->readPixels(); }
    Color4B texel(int x, int y) {
        if (texels.empty()) texels = image();
        return at(texels, kW, kH, x, y);
    }

    RefPtr<Sprite> object, hole;
    RefPtr<MaskNode> node;
    std::vector<uint8_t> texels;
};

TEST_F(MaskNodeTest, SetUpIsAWindowSizedTextureAtTheCentreWithTheTwoBlends) {
    kite::RenderTexture* masked = node->getMasked();
    ASSERT_NE(masked, nullptr);
    EXPECT_EQ(masked->parent(), node.get());
    EXPECT_EQ(masked->pixelWidth(), kW);
    EXPECT_EQ(masked->pixelHeight(), kH);
    EXPECT_EQ(masked->position(), (kite::Vec2{kW / 2.0f, kH / 2.0f}));
    EXPECT_EQ(masked->getSprite()->blendFunc(), kite::kBlendStraight);
    EXPECT_EQ(hole->blendFunc(), (kite::BlendFunc{kite::blend::kZero, kite::blend::kOneMinusSrcAlpha}));
    EXPECT_EQ(object->blendFunc(), kite::kBlendPremultiplied);  // the object keeps its own
    EXPECT_EQ(node->maskSprite(), hole.get());
    // Nothing is drawn before the first request.
    EXPECT_EQ(texel(30, 30), kClear);
}

TEST_F(MaskNodeTest, OpaqueMaskCutsATransparentHoleAndHalfAlphaHalvesIt) {
    RefPtr<Sprite> half = block({128, 128, 128, 128}, 40, 8, 8, 8);
    RefPtr<MaskNode> both = MaskNode::createMaskForObject(object.get(), half.get());
    node->mask();
    EXPECT_EQ(texel(16, 16), (Color4B{255, 0, 0, 0}));  // colours untouched, alpha cut
    EXPECT_EQ(texel(8, 8), (Color4B{255, 0, 0, 0}));    // the hole's corners are in it
    EXPECT_EQ(texel(23, 23), (Color4B{255, 0, 0, 0}));
    EXPECT_EQ(texel(7, 16), kRed);
    EXPECT_EQ(texel(24, 16), kRed);
    EXPECT_EQ(texel(50, 40), kRed);

    both->mask();
    const auto halved = both->getMasked()->readPixels();
    EXPECT_TRUE(near(at(halved, kW, kH, 44, 12), {255, 0, 0, 127}));
    EXPECT_EQ(at(halved, kW, kH, 16, 16), kRed);  // its own mask only

    // Shown over a blue screen: blue through the hole, red elsewhere.
    RefPtr<kite::Node> root = kite::Node::create();
    root->addChild(block(kBlue, 0, 0, 64, 48));
    root->addChild(node.get());
    const auto screen = drawScene(*root);
    EXPECT_EQ(at(screen, kW, kH, 16, 16), kBlue);
    EXPECT_EQ(at(screen, kW, kH, 40, 30), kRed);
}

TEST_F(MaskNodeTest, MovingTheMaskChangesNothingUntilMaskRunsAgain) {
    node->mask();
    hole->setPosition(48, 32);  // now covers (40, 24)-(56, 40)
    object->setColor({0, 255, 0});
    texels = image();
    EXPECT_EQ(texel(16, 16), (Color4B{255, 0, 0, 0}));
    EXPECT_EQ(texel(48, 32), kRed);

    node->mask();
    texels = image();
    EXPECT_EQ(texel(16, 16), (Color4B{0, 255, 0, 255}));  // cleared and drawn afresh
    EXPECT_EQ(texel(48, 32), (Color4B{0, 255, 0, 0}));
}

TEST_F(MaskNodeTest, RequestsWithAndWithoutClearAndTheMaskAlone) {
    node->maskWithClear(0, 0, 1, 1);
    texels = image();
    EXPECT_EQ(texel(40, 40), kRed);
    EXPECT_EQ(texel(16, 16), (Color4B{255, 0, 0, 0}));

    // reDrawMask cuts a second hole and leaves the first; the object is not drawn.
    hole->setPosition(48, 32);
    object->setColor({0, 255, 0});
    node->reDrawMask();
    texels = image();
    EXPECT_EQ(texel(16, 16), (Color4B{255, 0, 0, 0}));
    EXPECT_EQ(texel(48, 32), (Color4B{255, 0, 0, 0}));
    EXPECT_EQ(texel(5, 40), kRed);

    // maskWithoutClear draws the object over what is there, then the hole again.
    node->maskWithoutClear();
    texels = image();
    EXPECT_EQ(texel(16, 16), (Color4B{0, 255, 0, 255}));  // the old hole filled in
    EXPECT_EQ(texel(48, 32), (Color4B{0, 255, 0, 0}));
    EXPECT_EQ(renderer->colorMask(), kite::ColorMask{});  // every channel writes again
}

TEST_F(MaskNodeTest, ObjectOutsideTheWindowIsCutOff) {
    object->setPosition(object->position().x + 40, object->position().y);  // (40, 0)-(104, 48)
    node->mask();
    texels = image();
    EXPECT_EQ(texel(20, 40), kClear);
    EXPECT_EQ(texel(63, 40), kRed);
}

TEST_F(MaskNodeTest, MissingObjectOrMaskIsReportedAndNoNodeIsMade) {
    EXPECT_EQ(MaskNode::createMaskForObject(nullptr, hole.get()), nullptr);
    EXPECT_EQ(MaskNode::createMaskForObject(object.get(), nullptr), nullptr);
    EXPECT_EQ(reports(), (std::vector<std::string>{"Invalid sprite for object|initWithObject",
                                                   "Invalid sprite for mask|initWithObject"}));
}

TEST_F(MaskNodeTest, SetMaskedSwapsTheTextureDrawnInto) {
    kite::RenderTexture* first = node->getMasked();
    node->setMasked(first);
    EXPECT_EQ(node->getMasked(), first);
    RefPtr<kite::RenderTexture> other = kite::RenderTexture::create(kW, kH);
    kite::drainReleasePool();
    EXPECT_EQ(other->refCount(), 1);
    node->setMasked(other.get());
    EXPECT_EQ(node->getMasked(), other.get());
    EXPECT_EQ(other->refCount(), 2);
    node->mask();
    EXPECT_EQ(at(other->readPixels(), kW, kH, 40, 40), kRed);
    EXPECT_EQ(at(first->readPixels(), kW, kH, 40, 40), kClear);
}

}  // namespace
}  // namespace utils_test
