// Nodes: bounding boxes after scale and rotation, layer anchors, space conversion,
// drawing order, sprite quads and ownership.
#include <string>
#include <vector>

#include "core/sprite.h"
#include "scene_fixture.h"

namespace {

using namespace kite;
using scenetest::RecordingCanvas;
using scenetest::SceneTest;

// Checks node geometry, drawing and lifetime against numbers worked out by hand. The box cases set
// up a bare node from a table and need no director. The other tests use the scene fixture, and
// those about drawing or ownership put nodes under a running layer, draw a frame into a recording
// canvas or step the director, then read back quads or live object counts. Pictures are registered
// in memory before a sprite names them.
struct BoxCase {
    // Becomes part of the generated test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    Size size;
    Vec2 anchor, position;
    // Rotation is in degrees, clockwise when positive.
    float sx, sy, rotation;
    Rect expected;
};
// Listings show the case's name for its value, not its bytes (which vary run to run).
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class BoundingBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(BoundingBox, IsTheAxisAlignedBoxInTheParent) {
    const BoxCase& c = GetParam();
    Node n;
    n.setContentSize(c.size);
    n.setAnchorPoint(c.anchor);
    n.setPosition(c.position);
    n.setScale(c.sx, c.sy);
    n.setRotation(c.rotation);
    const Rect r = n.boundingBox();
    EXPECT_NEAR(r.origin.x, c.expected.origin.x, 1e-3);
    EXPECT_NEAR(r.origin.y, c.expected.origin.y, 1e-3);
    EXPECT_NEAR(r.size.width, c.expected.size.width, 1e-3);
    EXPECT_NEAR(r.size.height, c.expected.size.height, 1e-3);
}

// In quarter_turn the half sizes 50 and 25 swap about (200, 200), so the box starts at (175, 150)
// and measures 50 by 100. In eighth_turn a side of 100 grows to 100 * sqrt(2) = 141.421. A zero
// scale on one axis alone must still give an empty box at the position, although the remaining
// line, turned by 45 degrees, would span some 35 units each way. A negative scale moves the origin
// to -100 and keeps the width positive.
const BoxCase kBoxes[] = {
    {"plain_centre_anchor", {100, 50}, {0.5f, 0.5f}, {200, 200}, 1, 1, 0, {{150, 175}, {100, 50}}},
    {"lower_left_anchor_scaled", {100, 50}, {0, 0}, {10, 20}, 2, 0.5f, 0, {{10, 20}, {200, 25}}},
    {"quarter_turn", {100, 50}, {0.5f, 0.5f}, {200, 200}, 1, 1, 90, {{175, 150}, {50, 100}}},
    {"eighth_turn", {100, 100}, {0.5f, 0.5f}, {0, 0}, 1, 1, 45, {{-70.7107f, -70.7107f}, {141.421f, 141.421f}}},
    {"scale_zero_is_empty", {100, 50}, {0.5f, 0.5f}, {200, 200}, 0, 0, 30, {{200, 200}, {0, 0}}},
    {"one_axis_zero_is_empty", {100, 50}, {0.5f, 0.5f}, {200, 200}, 0, 1, 45, {{200, 200}, {0, 0}}},
    {"negative_scale_mirrors", {100, 50}, {0, 0}, {0, 0}, -1, 1, 0, {{-100, 0}, {100, 50}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, BoundingBox, ::testing::ValuesIn(kBoxes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneTest, RotationIsClockwise) {
    Node n;
    n.setRotation(90);
    // With y pointing up, a clockwise quarter turn takes the x axis to (0, -1).
    const Vec2 p = n.nodeToParentTransform().apply({1, 0});
    EXPECT_NEAR(p.x, 0, 1e-6);
    EXPECT_NEAR(p.y, -1, 1e-6);
}

// Hit tests: a point on the box's edge is inside; a box at scale 0 holds nothing, not
// even the point it shrank to.
TEST_F(SceneTest, BoxContainsItsEdgesAndAnEmptyBoxNothing) {
    Node n;
    n.setContentSize({10, 10});
    n.setAnchorPoint({0.5f, 0.5f});
    n.setPosition(5, 5);  // box (0, 0) to (10, 10)
    const struct {
        Vec2 point;
        bool inside;
    } cases[] = {{{5, 5}, true},   {{0, 0}, true},    {{10, 10}, true},   {{0, 7}, true},
                 {{7, 10}, true},  {{-0.01f, 5}, false}, {{5, 10.01f}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(n.boundingBox().contains(c.point), c.inside) << c.point.x << "," << c.point.y;
    n.setScale(0);
    EXPECT_FALSE(n.boundingBox().contains({5, 5}));
}

TEST_F(SceneTest, LayerZoomKeepsItsTopEdgeAndTouchesFollow) {
    Layer* layer = runLayer();
    // The anchor is only the pivot of the scaling here and does not shift the layer: y = 768 stays
    // put, and the bottom edge rises from 0 to 768 * 0.2 = 153.6.
    layer->setAnchorPoint({0.5f, 1.0f});
    layer->setScale(1.0f, 0.8f);
    const Rect box = layer->boundingBox();
    EXPECT_FLOAT_EQ(box.maxY(), 768);
    EXPECT_NEAR(box.minY(), 768 * 0.2f, 1e-3);
    EXPECT_FLOAT_EQ(box.size.width, 1024);
    // A point drawn at layer (100, 100) is at design y = 768 - 0.8 * 668.
    const Vec2 world = layer->convertToWorldSpace({100, 100});
    EXPECT_NEAR(world.y, 768 - 0.8f * 668, 1e-3);
    // Touches go the opposite way, from design space at y = 233.6 back to 100 in the layer.
    const Vec2 back = layer->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 100, 1e-3);
    EXPECT_NEAR(back.y, 100, 1e-3);
}

TEST_F(SceneTest, SpaceConversionRoundTripsThroughNestedTransforms) {
    Node* parent = Node::create();
    Node* child = Node::create();
    runLayer()->addChild(parent);
    parent->addChild(child);
    parent->setPosition(300, 200);
    parent->setRotation(30);
    parent->setScale(2, 1.5f);
    child->setPosition(-40, 25);
    child->setRotation(-75);
    child->setContentSize({10, 10});
    child->setAnchorPoint({0.5f, 0.5f});
    const Vec2 world = child->convertToWorldSpace({3, 4});
    const Vec2 back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 3, 1e-3);
    EXPECT_NEAR(back.y, 4, 1e-3);
    // The child's anchor sits at its position in the parent's space.
    const Vec2 anchorInParent = parent->convertToNodeSpace(child->convertToWorldSpace({5, 5}));
    EXPECT_NEAR(anchorInParent.x, -40, 1e-3);
    EXPECT_NEAR(anchorInParent.y, 25, 1e-3);
}

TEST_F(SceneTest, DrawOrderIsZThenAdditionAndSkipsHiddenSubtrees) {
    for (const char* n : {"back.png", "a.png", "b.png", "c.png", "front.png", "self.png", "hidden.png"})
        scenetest::addPicture(n, 4, 4);
    Sprite* root = Sprite::create("self.png");
    runLayer()->addChild(root);
    // Children are added out of z order on purpose. Those below 0 come before the parent's own
    // quad, the rest after it.
    root->addChild(Sprite::create("front.png"), 5);
    root->addChild(Sprite::create("a.png"));
    root->addChild(Sprite::create("back.png"), -1);
    Sprite* b = Sprite::create("b.png");
    root->addChild(b);
    root->addChild(Sprite::create("c.png"));
    Sprite* hidden = Sprite::create("hidden.png");
    // This second a.png would appear in the list if hiding a node did not also hide its children.
    hidden->addChild(Sprite::create("a.png"));
    hidden->setVisible(false);
    root->addChild(hidden, 2);
    RecordingCanvas canvas;
    ASSERT_TRUE(director.drawFrame(canvas));
    EXPECT_EQ(canvas.textureNames(),
              (std::vector<std::string>{"back.png", "self.png", "a.png", "b.png", "c.png", "front.png"}));
    // Re-sorting b puts it behind the others of its new z.
    b->setZOrder(5);
    // The canvas appends to its list, so the first frame's quads must go before the next
    // comparison.
    canvas.quads.clear();
    director.drawFrame(canvas);
    EXPECT_EQ(canvas.textureNames(),
              (std::vector<std::string>{"back.png", "self.png", "a.png", "c.png", "front.png", "b.png"}));
}

TEST_F(SceneTest, SpriteQuadHasCornersUvsAndPremultipliedColour) {
    scenetest::addPicture("sheet.png", 200, 100);
    scenetest::addPicture("straight.png", 10, 10, false);
    Sprite* s = Sprite::create("sheet.png", Rect{{50, 20}, {100, 40}});
    Layer* layer = runLayer();
    layer->addChild(s);
    s->setPosition(500, 400);
    s->setColor({255, 0, 100});
    s->setOpacity(128);
    s->setFlippedX(true);
    EXPECT_EQ(s->contentSize(), (Size{100, 40}));
    EXPECT_EQ(s->blendFunc(), kBlendPremultiplied);
    EXPECT_EQ(Sprite::create("straight.png")->blendFunc(), kBlendStraight);
    RecordingCanvas canvas;
    director.drawFrame(canvas);
    ASSERT_EQ(canvas.quads.size(), 1u);
    const auto& v = canvas.quads[0].v;
    // bottom-left, bottom-right, top-left, top-right
    EXPECT_FLOAT_EQ(v[0].x, 450);
    // The 100 by 40 sprite is centred on (500, 400), giving x from 450 to 550 and y from 380 to
    // 420.
    EXPECT_FLOAT_EQ(v[0].y, 380);
    EXPECT_FLOAT_EQ(v[3].x, 550);
    EXPECT_FLOAT_EQ(v[3].y, 420);
    // Mirrored: the left edge shows the right edge of the rectangle; bottom shows its bottom row.
    EXPECT_FLOAT_EQ(v[0].u, 150.0f / 200);
    EXPECT_FLOAT_EQ(v[1].u, 50.0f / 200);
    // Texture rows count from the top, so the bottom edge takes the larger v: (20 + 40) / 100.
    EXPECT_FLOAT_EQ(v[0].v, 60.0f / 100);
    EXPECT_FLOAT_EQ(v[2].v, 20.0f / 100);
    // Each colour channel is multiplied by opacity / 255: 255 becomes 128, and 100 becomes 50.2,
    // stored as 50.
    EXPECT_EQ(v[0].color, (Color4B{128, 0, 50, 128}));
}

// Swapping a sprite's picture (a button's on and off look, a face) takes the new
// picture's size for hit tests, its blend and all of its texels.
TEST_F(SceneTest, ANewTextureBringsItsSizeBlendAndTexels) {
    scenetest::addPicture("small.png", 10, 20);
    scenetest::addPicture("wide.png", 60, 30, false);
    Sprite* s = Sprite::create("small.png");
    runLayer()->addChild(s);
    s->setPosition(100, 100);
    s->setTexture("wide.png");
    EXPECT_EQ(s->contentSize(), (Size{60, 30}));
    const Rect box = s->boundingBox();
    EXPECT_FLOAT_EQ(box.minX(), 70);
    EXPECT_FLOAT_EQ(box.minY(), 85);
    EXPECT_FLOAT_EQ(box.size.width, 60);
    EXPECT_EQ(s->blendFunc(), kBlendStraight);
    RecordingCanvas canvas;
    director.drawFrame(canvas);
    ASSERT_EQ(canvas.textureNames(), (std::vector<std::string>{"wide.png"}));
    const auto& v = canvas.quads[0].v;
    EXPECT_FLOAT_EQ(v[0].x, 70);
    EXPECT_FLOAT_EQ(v[3].y, 115);
    // Reaching 1 in both u and v shows that the rectangle grew with the picture; one kept from the
    // 10 by 20 picture would stop at u = 10 / 60.
    EXPECT_FLOAT_EQ(v[3].u, 1);
    EXPECT_FLOAT_EQ(v[0].v, 1);
}

TEST_F(SceneTest, MissingPictureGivesAnEmptySpriteThatDrawsNothing) {
    // A failed load still returns a usable sprite, so callers can add and position it as usual.
    Sprite* s = Sprite::create("no such file.png");
    runLayer()->addChild(s);
    EXPECT_EQ(s->contentSize(), (Size{0, 0}));
    RecordingCanvas canvas;
    director.drawFrame(canvas);
    EXPECT_TRUE(canvas.quads.empty());
}

TEST_F(SceneTest, TagsNamesAndRemovalFreeNodes) {
    Layer* layer = runLayer();
    // Counted after the layer is running, so the differences below come only from the three nodes
    // made here.
    const int64_t before = liveRefCountedObjects();
    Node* kept = Node::create();
    layer->addChild(kept, 0, 7);
    layer->addChild(Node::create(), 0, 8);
    Node* grand = Node::create();
    kept->addChild(grand);
    director.step(0);  // the frame pool lets go; the tree is the only owner
    EXPECT_EQ(layer->childByTag(7), kept);
    EXPECT_EQ(grand->scene(), director.runningScene());
    layer->removeChildByTag(8);
    EXPECT_EQ(layer->childByTag(8), nullptr);
    // Three nodes were made and one is gone, which leaves kept and grand.
    EXPECT_EQ(liveRefCountedObjects(), before + 2);
    // The tree holds the last reference, so this frees kept and, with it, grand; neither pointer
    // may be used afterwards.
    kept->removeFromParent();
    EXPECT_EQ(liveRefCountedObjects(), before);
    EXPECT_STREQ(layer->typeName(), "Layer");
    EXPECT_STREQ(director.runningScene()->typeName(), "Scene");
}

}  // namespace
