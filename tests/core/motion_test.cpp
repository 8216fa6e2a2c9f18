// Moves and jumps on one node add up: a button hops while it slides in, and a move
// carries on from wherever something else put the node.
#include <cmath>

#include "core/actions.h"
#include "core/node.h"
#include "scene_fixture.h"

namespace {

using namespace kite;
using scenetest::SceneTest;

class MotionTest : public SceneTest {
protected:
    Node* node = nullptr;
    void SetUp() override {
        SceneTest::SetUp();
        node = make<Node>();
        runLayer()->addChild(node);
        node->setPosition({100, 100});
    }
};

TEST_F(MotionTest, AJumpDuringAMoveAddsItsLiftToTheSlide) {
    node->runAction(MoveBy::create(4, {400, 0}));
    node->runAction(JumpBy::create(2, {0, 0}, 30, 1));
    run(1);  // half the jump: its peak; a quarter of the slide
    EXPECT_NEAR(node->position().x, 200, 1e-3);
    EXPECT_NEAR(node->position().y, 130, 1e-3);
    run(1);  // the jump has landed
    EXPECT_NEAR(node->position().x, 300, 1e-3);
    EXPECT_NEAR(node->position().y, 100, 1e-3);
    run(2);
    EXPECT_EQ(node->position(), (Vec2{500, 100}));
}

TEST_F(MotionTest, TwoMovesSumAndAMoveToEndsWhereItWasSent) {
    node->runAction(MoveBy::create(2, {0, 50}));
    node->runAction(MoveBy::create(2, {40, 0}));
    run(2);
    EXPECT_NEAR(node->position().x, 140, 1e-3);
    EXPECT_NEAR(node->position().y, 150, 1e-3);

    node->runAction(MoveTo::create(1, {10, 20}));
    run(1);
    EXPECT_EQ(node->position(), (Vec2{10, 20}));  // alone it lands exactly
}

TEST_F(MotionTest, AMoveCarriesOnFromWhereTheNodeWasPut) {
    node->runAction(MoveBy::create(2, {100, 0}));
    run(1);
    node->setPosition({0, 0});
    run(1);
    EXPECT_NEAR(node->position().x, 50, 1e-3);
    EXPECT_NEAR(node->position().y, 0, 1e-3);
}

}  // namespace
