// SkeletonNode in a running scene: placement, per-frame advance and pausing,
// drawing order, colours, children above, and an empty node for a bad file.
#include <gtest/gtest.h>

#include <cmath>

#include "anim_fixtures.h"
#include "core/director.h"
#include "core/layer.h"
#include "core/texture_cache.h"
#include "skeleton/skeleton_node.h"

using namespace kite;

namespace {

// Marks where it is drawn with an untextured empty call.
class Marker : public Node {
public:
    void draw(Canvas& canvas, const Affine&) override { canvas.drawQuads(nullptr, {}, {}); }
};

class SkeletonNodeTest : public animtest::RunningScene {
protected:
    SkeletonNodeTest() : RunningScene(clearSkeletonCache) {}
    SkeletonNode* addChain(Vec2 at) {
        SkeletonNode* node = SkeletonNode::create("chain.json", "chain.atlas");
        node->setPosition(at);
        scene_->addChild(node);
        return node;
    }
};

}  // namespace

TEST_F(SkeletonNodeTest, PositionPlacesTheRootAndBonesAreInNodeSpace) {
    SkeletonNode* node = addChain({100, 50});
    EXPECT_STREQ(node->typeName(), "Skeleton");
    EXPECT_EQ(node->displayName(), "chain.json");
    const Rect bounds = node->asset()->data.setupBounds;
    EXPECT_EQ(node->contentSize(), bounds.size);
    // The root bone sits at (10, 20) from the skeleton origin, which is the node's position.
    const BoneState* root = node->findBone("root");
    const BoneState* hand = node->findBone("hand");
    const Vec2 rootWorld = node->convertToWorldSpace({root->worldX(), root->worldY()});
    const Vec2 handWorld = node->convertToWorldSpace({hand->worldX(), hand->worldY()});
    EXPECT_NEAR(rootWorld.x, 110, 1e-3);
    EXPECT_NEAR(rootWorld.y, 70, 1e-3);
    EXPECT_NEAR(handWorld.x, 115, 1e-3);
    EXPECT_NEAR(handWorld.y, 138, 1e-3);
    // The box covers what the setup pose draws.
    EXPECT_NEAR(node->boundingBox().minX(), 100 + bounds.minX(), 1e-3);
    EXPECT_NEAR(node->boundingBox().minY(), 50 + bounds.minY(), 1e-3);
}

TEST_F(SkeletonNodeTest, AdvancesWithTheEngineAndStopsWhenPaused) {
    SkeletonNode* node = addChain({0, 0});
    node->setAnimation(0, "wave", true);
    const BoneState* arm = node->findBone("arm");
    frames(15);  // 0.25 s: half way to the 90 degree key
    EXPECT_NEAR(arm->rotation, -45, 0.5);
    node->pause();
    frames(30);
    EXPECT_NEAR(arm->rotation, -45, 0.5);
    node->resume();
    node->setTimeScale(2);
    frames(3);  // 0.1 s of clip time
    EXPECT_NEAR(arm->rotation, -27, 0.5);
}

TEST_F(SkeletonNodeTest, DrawsSlotsInOrderWithChildrenAbove) {
    SkeletonNode* node = addChain({100, 50});
    node->setOpacity(128);
    node->addChild(make<Marker>());
    animtest::RecordingCanvas canvas;
    ASSERT_TRUE(Director::instance().drawFrame(canvas));
    const SkeletonAsset& a = *node->asset();
    // body (page 0), arm (page 1), hand (page 0): three batches, then the child.
    ASSERT_EQ(canvas.calls.size(), 4u);
    const Texture* expected[] = {a.pages[0].get(), a.pages[1].get(), a.pages[0].get(), nullptr};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(canvas.calls[i].texture, expected[i]) << i;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(canvas.calls[i].vertices.size(), 4u);
        EXPECT_EQ(canvas.calls[i].blend, kBlendPremultiplied);
    }
    // body's bottom-left corner (-15, -10) through the root bone: scale, turn 90, move.
    const Vertex& bl = canvas.calls[0].vertices[0];
    EXPECT_NEAR(bl.x, 115, 1e-3);
    EXPECT_NEAR(bl.y, 40, 1e-3);
    // Colours are premultiplied: white body at half opacity; arm slot alpha 128 on top of that;
    // hand slot ff8040 at half opacity.
    struct Want {
        size_t call;
        Color4B color;
    } want[] = {{0, {128, 128, 128, 128}}, {1, {64, 64, 64, 64}}, {2, {128, 64, 32, 128}}};
    for (const Want& w : want) {
        const Color4B c = canvas.calls[w.call].vertices[0].color;
        EXPECT_NEAR(c.r, w.color.r, 1) << w.call;
        EXPECT_NEAR(c.g, w.color.g, 1) << w.call;
        EXPECT_NEAR(c.b, w.color.b, 1) << w.call;
        EXPECT_NEAR(c.a, w.color.a, 1) << w.call;
    }
}

TEST_F(SkeletonNodeTest, AClipCanHideAndSwapPictures) {
    SkeletonNode* node = addChain({0, 0});
    node->setAnimation(0, "nod", false);  // hides the arm from 0.2 s
    frames(18);
    animtest::RecordingCanvas canvas;
    Director::instance().drawFrame(canvas);
    ASSERT_EQ(canvas.calls.size(), 1u);  // body and hand share page 0 and batch together
    EXPECT_EQ(canvas.calls[0].vertices.size(), 8u);
}

TEST_F(SkeletonNodeTest, ABadFileMakesAnEmptyNode) {
    animtest::ErrorLines errors;
    SkeletonNode* node = SkeletonNode::create("chain.json", "missing.atlas");
    ASSERT_NE(node, nullptr);
    scene_->addChild(node);
    node->setAnimation(0, "wave", true);
    frames(2);
    EXPECT_TRUE(node->empty());
    EXPECT_EQ(node->findBone("root"), nullptr);
    EXPECT_EQ(node->contentSize(), Size{});
    animtest::RecordingCanvas canvas;
    Director::instance().drawFrame(canvas);
    EXPECT_TRUE(canvas.calls.empty());
    ASSERT_EQ(errors.lines().size(), 1u);
    EXPECT_NE(errors.lines()[0].find("missing.atlas"), std::string::npos);
}
