// Scene-graph nodes drawn through the renderer, and RenderTexture nodes: painting,
// erasing, masking and drawing outside any frame.
#include "core/layer.h"
#include "core/ref.h"
#include "core/sprite.h"
#include "render/render_texture.h"
#include "render_fixture.h"

namespace kite::test {
namespace {

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};
constexpr Color4B kClear{0, 0, 0, 0};

class NodeRenderTest : public RenderTest {
protected:
    void TearDown() override {
        drainReleasePool();
        RenderTest::TearDown();
    }
    // A sprite of one flat colour covering (x, y, w, h) in its parent's space.
    static Sprite* block(Color4B c, float x, float y, float w, float h) {
        Sprite* s = Sprite::createWithTexture(solidTexture(1, 1, c));
        s->setScale(w, h);
        s->setPosition(x + w / 2, y + h / 2);
        return s;
    }
    void drawScene(Node& root) {
        renderer->beginFrame(kW, kH);
        renderer->clear({0, 0, 0, 0});
        root.visit(*renderer, Affine{});
        renderer->endFrame();
    }
};

TEST_F(NodeRenderTest, ZOrderThenOrderOfAddition) {
    RefPtr<Node> root = Node::create();
    root->addChild(block(kRed, 10, 0, 30, 10), 1);    // z 1, first
    root->addChild(block(kGreen, 0, 0, 30, 10), 0);   // z 0: below both z 1 ones
    root->addChild(block(kBlue, 20, 0, 30, 10), 1);   // z 1, later: above red
    Sprite* behind = block(kGreen, 0, 20, 20, 10);
    behind->addChild(block(kBlue, 0, 0, 1, 1), -1);  // below its parent's own picture
    behind->addChild(block(kRed, 0.5f, 0, 0.5f, 1), 0);
    root->addChild(behind);
    drawScene(*root);
    EXPECT_EQ(pixel(5, 5), kGreen);
    EXPECT_EQ(pixel(15, 5), kRed);
    EXPECT_EQ(pixel(25, 5), kBlue);
    EXPECT_EQ(pixel(45, 5), kBlue);
    EXPECT_EQ(pixel(5, 25), kGreen);
    EXPECT_EQ(pixel(15, 25), kRed);
}

// A 2 x 2 picture (red, green over blue, white) shown 8x: which colour lands in each
// quarter, and where the anchor puts it.
TEST_F(NodeRenderTest, FlipsAndAnchorsOnScreen) {
    auto quarters = std::make_shared<Texture>();
    quarters->width = quarters->height = 2;
    quarters->linearFilter = false;
    quarters->pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    constexpr Color4B kWhite{255, 255, 255, 255};
    struct Case {
        const char* name;
        bool flipX, flipY;
        Vec2 anchor;
        Color4B topLeft, topRight, bottomLeft, bottomRight;
        int left, bottom;  // where the 16 x 16 picture lands for position (24, 16)
    } cases[] = {
        {"plain, centred", false, false, {0.5f, 0.5f}, kRed, kGreen, kBlue, kWhite, 16, 8},
        {"flipped x", true, false, {0.5f, 0.5f}, kGreen, kRed, kWhite, kBlue, 16, 8},
        {"flipped y", false, true, {0.5f, 0.5f}, kBlue, kWhite, kRed, kGreen, 16, 8},
        {"both", true, true, {0.5f, 0.5f}, kWhite, kBlue, kGreen, kRed, 16, 8},
        {"anchor bottom-left", false, false, {0, 0}, kRed, kGreen, kBlue, kWhite, 24, 16},
        {"anchor top-right, flipped x", true, false, {1, 1}, kGreen, kRed, kWhite, kBlue, 8, 0},
    };
    for (const Case& c : cases) {
        RefPtr<Node> root = Node::create();
        Sprite* s = Sprite::createWithTexture(quarters);
        s->setScale(8);
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        s->setAnchorPoint(c.anchor);
        s->setPosition(24, 16);
        root->addChild(s);
        drawScene(*root);
        EXPECT_EQ(pixel(c.left + 4, c.bottom + 12), c.topLeft) << c.name;
        EXPECT_EQ(pixel(c.left + 12, c.bottom + 12), c.topRight) << c.name;
        EXPECT_EQ(pixel(c.left + 4, c.bottom + 4), c.bottomLeft) << c.name;
        EXPECT_EQ(pixel(c.left + 12, c.bottom + 4), c.bottomRight) << c.name;
        EXPECT_EQ(pixel(c.left - 1, c.bottom + 4), kClear) << c.name;
        EXPECT_EQ(pixel(c.left + 16, c.bottom + 4), kClear) << c.name;
    }
}

TEST_F(NodeRenderTest, ColourLayerCoversItsBoxWithItsOpacity) {
    RefPtr<Node> root = Node::create();
    root->addChild(block(kBlue, 0, 0, 64, 48));
    ColorLayer* layer = ColorLayer::create({255, 0, 0, 128}, 20, 10);
    layer->setPosition(10, 20);
    root->addChild(layer);
    drawScene(*root);
    EXPECT_TRUE(near(pixel(11, 21), {128, 0, 127, 255}));
    EXPECT_TRUE(near(pixel(29, 29), {128, 0, 127, 255}));
    EXPECT_EQ(pixel(31, 25), kBlue);
    EXPECT_EQ(pixel(15, 31), kBlue);
}

TEST_F(NodeRenderTest, OpacityAndColourOverABackground) {
    RefPtr<Node> root = Node::create();
    root->addChild(block(kBlue, 0, 0, 64, 48));
    Sprite* half = block({255, 255, 255, 255}, 0, 0, 10, 10);
    half->setOpacity(128);
    half->setColor({255, 0, 0});
    root->addChild(half);
    drawScene(*root);
    EXPECT_TRUE(near(pixel(5, 5), {128, 0, 127, 255}));
    EXPECT_EQ(pixel(20, 5), kBlue);
}

// A picture kept with straight alpha (a flood-fill page) blends by its own alpha, so
// the sprite's opacity and colour must act on it once, as on a premultiplied one: half
// opaque red over blue is half red, half blue.
// A straight-alpha picture (the flood-fill pages) under half opacity: the blend
// applies the opacity once; scaling the vertex colour too gave (64, 0, 127, 191).
TEST_F(NodeRenderTest, StraightAlphaSpriteTakesOpacityAndColourOnce) {
    auto straight = solidTexture(1, 1, {255, 255, 255, 255});
    straight->premultiplied = false;
    RefPtr<Node> root = Node::create();
    root->addChild(block(kBlue, 0, 0, 64, 48));
    Sprite* half = Sprite::createWithTexture(straight);
    half->setScale(10);
    half->setPosition(5, 5);
    half->setOpacity(128);
    half->setColor({255, 0, 0});
    root->addChild(half);
    drawScene(*root);
    EXPECT_EQ(half->blendFunc(), kBlendStraight);
    // (SRC_ALPHA, ONE_MINUS_SRC_ALPHA) on every channel: alpha 0.5 * 0.5 + 1 * 0.5.
    EXPECT_TRUE(near(pixel(5, 5), {128, 0, 127, 191})) << ::testing::PrintToString(pixel(5, 5));
}

TEST_F(NodeRenderTest, PaintStampsAndEraserOutsideTheFrame) {
    RefPtr<RenderTexture> canvas = RenderTexture::create(kW, kH);
    ASSERT_TRUE(canvas);
    canvas->setPosition(kW / 2.0f, kH / 2.0f);
    RefPtr<Node> root = Node::create();
    root->addChild(block(kBlue, 0, 0, 64, 48));
    root->addChild(canvas.get());
    renderer->endFrame();

    // A touch handler: stamps between frames, at the brush's place in the world.
    RefPtr<Sprite> brush = block({255, 255, 255, 255}, 0, 0, 4, 4);
    brush->setColor({33, 181, 181});
    canvas->begin();
    for (float x : {4.0f, 8.0f, 12.0f}) {
        brush->setPosition(x, 40);
        canvas->drawNode(*brush);
    }
    canvas->end();
    drawScene(*root);
    EXPECT_EQ(pixel(10, 40), (Color4B{33, 181, 181, 255}));  // the top stays the top
    EXPECT_EQ(pixel(10, 8), kBlue);

    brush->setBlendFunc({blend::kZero, blend::kOneMinusSrcAlpha});
    canvas->begin();
    brush->setPosition(8, 40);
    canvas->drawNode(*brush);
    canvas->end();
    drawScene(*root);
    EXPECT_EQ(pixel(8, 40), kBlue);  // erased to transparent: the background shows
    EXPECT_EQ(pixel(12, 40), (Color4B{33, 181, 181, 255}));
    EXPECT_EQ(at(canvas->readPixels(), kW, kH, 8, 40), kClear);
}

TEST_F(NodeRenderTest, DrawNodeUsesTheWorldTransformWithChildren) {
    RefPtr<RenderTexture> target = RenderTexture::create(32, 32);
    RefPtr<Node> parent = Node::create();
    parent->setPosition(10, 4);
    parent->setScale(2);
    Node* group = Node::create();
    group->setPosition(1, 1);
    group->addChild(block(kRed, 0, 0, 2, 2));
    group->addChild(block(kGreen, 2, 0, 2, 2));
    parent->addChild(group);
    target->beginWithClear(0, 0, 1, 1);
    target->drawNode(*group);
    target->end();
    const auto texels = target->readPixels();
    // group's (0, 0) lands at (10 + 2, 4 + 2); each unit is 2 texels.
    EXPECT_EQ(at(texels, 32, 32, 13, 7), kRed);
    EXPECT_EQ(at(texels, 32, 32, 17, 7), kGreen);
    EXPECT_EQ(at(texels, 32, 32, 11, 7), kBlue);
    EXPECT_EQ(at(texels, 32, 32, 13, 11), kBlue);
}

TEST_F(NodeRenderTest, BeginKeepsBeginWithClearAndClearReplace) {
    RefPtr<RenderTexture> t = RenderTexture::create(8, 8);
    RefPtr<Sprite> dot = block(kGreen, 0, 0, 2, 2);
    t->clear(1, 0, 0, 1);
    t->begin();
    t->drawNode(*dot);
    t->end();
    auto texels = t->readPixels();
    EXPECT_EQ(at(texels, 8, 8, 1, 1), kGreen);
    EXPECT_EQ(at(texels, 8, 8, 5, 5), kRed);
    t->beginWithClear(0, 0, 1, 1);
    t->clear(0, 0, 0, 0);  // inside begin/end too
    t->end();
    texels = t->readPixels();
    EXPECT_EQ(at(texels, 8, 8, 1, 1), kClear);
    EXPECT_EQ(at(texels, 8, 8, 5, 5), kClear);
}

// An image of an object with a hole cut by an opaque mask sprite, drawn through the
// alpha-only colour mask, then shown with (SRC_ALPHA, ONE_MINUS_SRC_ALPHA).
TEST_F(NodeRenderTest, AlphaMaskCutsAHoleShownOverTheBackground) {
    RefPtr<RenderTexture> image = RenderTexture::create(kW, kH);
    image->setPosition(kW / 2.0f, kH / 2.0f);
    image->getSprite()->setBlendFunc(kBlendStraight);
    RefPtr<Sprite> object = block(kRed, 0, 0, 64, 48);
    RefPtr<Sprite> mask = block({255, 255, 255, 255}, 16, 16, 16, 16);
    mask->setBlendFunc({blend::kZero, blend::kOneMinusSrcAlpha});
    RefPtr<Sprite> halfMask = block({128, 128, 128, 128}, 40, 16, 8, 8);
    halfMask->setBlendFunc({blend::kZero, blend::kOneMinusSrcAlpha});

    image->beginWithClear(0, 0, 0, 0);
    image->drawNode(*object);
    image->canvas().setColorMask({false, false, false, true});
    image->drawNode(*mask);
    image->drawNode(*halfMask);
    image->canvas().setColorMask({});
    image->end();
    EXPECT_EQ(renderer->colorMask(), ColorMask{});

    const auto texels = image->readPixels();
    EXPECT_EQ(at(texels, kW, kH, 20, 20), (Color4B{255, 0, 0, 0}));  // colour kept, alpha cut
    EXPECT_TRUE(near(at(texels, kW, kH, 42, 18), {255, 0, 0, 127}));
    RefPtr<Node> root = Node::create();
    root->addChild(block(kBlue, 0, 0, 64, 48));
    root->addChild(image.get());
    drawScene(*root);
    EXPECT_EQ(pixel(20, 20), kBlue);
    EXPECT_EQ(pixel(5, 5), kRed);
    EXPECT_TRUE(near(pixel(42, 18), {127, 0, 128, 191}));  // alpha blends by SRC_ALPHA too
}

TEST_F(NodeRenderTest, UnbalancedEndLeavesTheScreenAlone) {
    RefPtr<RenderTexture> t = RenderTexture::create(8, 8);
    t->end();  // reported, ignored
    RefPtr<Sprite> dot = block(kGreen, 0, 0, 4, 4);
    t->drawNode(*dot);  // outside begin/end: reported, nothing drawn
    dot->visit(*renderer, Affine{});
    EXPECT_EQ(pixel(1, 1), kGreen);
    EXPECT_EQ(at(t->readPixels(), 8, 8, 1, 1), kClear);
    EXPECT_EQ(RenderTexture::create(0, 5), nullptr);
}

TEST(RenderTextureWithoutRenderer, DrawsNothingAndKeepsGoing) {
    ASSERT_EQ(Renderer::active(), nullptr);
    RefPtr<RenderTexture> t = RenderTexture::create(16, 16);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->getSprite()->contentSize(), (Size{16, 16}));
    RefPtr<Sprite> dot = Sprite::createWithTexture(solidTexture(1, 1, kRed));
    t->beginWithClear(1, 1, 1, 1);
    EXPECT_TRUE(t->isDrawing());
    t->drawNode(*dot);
    t->canvas().setColorMask({false, false, false, true});
    EXPECT_EQ(t->canvas().colorMask(), (ColorMask{false, false, false, true}));
    t->end();
    EXPECT_FALSE(t->isDrawing());
    EXPECT_TRUE(t->readPixels().empty());
    drainReleasePool();
}

}  // namespace
}  // namespace kite::test
