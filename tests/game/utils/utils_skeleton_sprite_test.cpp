// utils_skeleton_sprite_test.cpp - SkeletonSprite on the three-bone fixture skeleton.
//
// The skeleton "chain" has bones root -> arm -> hand and the clips "wave" (turns
// and scales the arm chain, moves the hand) and "nod"; the sprite shows "spark.png"
// from the same folder. Frames run on the virtual clock through the director.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../utils/assertion_reports.h"
#include "utils/SkeletonSprite.h"
#include "core/texture_cache.h"
#include "shell_fixture.h"

namespace {

// The macro is wrapped in std::string because two C strings cannot be joined with +.
const std::string kFixtures = std::string(TW_SOURCE_DIR) + "/tests/fixtures/anim";

// Builds the scene and the skeleton but does not start them. Each test picks the moment to call
// run(): sprites made before it are armed ahead of the skeleton, sprites made after it join a
// scene that is already running.
class SkeletonSpriteTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The root must be set before the skeleton is created, because the skeleton files and
        // "spark.png" are all given by bare name.
        kite::TextureCache::instance().setAssetRoot(kFixtures);
        kite::Scene* scene = kite::Scene::create("skeleton sprites");
        skeleton = kite::SkeletonNode::create("chain.json", "chain.atlas");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // `skeleton` without checking it.
        ASSERT_NE(skeleton, nullptr);
        ASSERT_FALSE(skeleton->empty());
        skeleton->setPosition(400, 300);
        scene->addChild(skeleton);
        this->scene = scene;
    }

    // Runs the scene; sprites made before this are armed before the skeleton, as
    // when a screen builds its baby and spots and then enters.
    void run() {
        kite::Director::instance().runWithScene(scene);
        frames(1);
    }

    SkeletonSprite* spot() {
        SkeletonSprite* s = SkeletonSprite::create("spark.png", skeleton);
        // EXPECT rather than ASSERT, since the ASSERT macros return no value and cannot be used in
        // a function that returns a pointer. A caller can therefore still receive null.
        EXPECT_NE(s, nullptr);
        return s;
    }

    // Assertion reports seen so far, as "message|function".
    std::vector<std::string> reports() const { return assertionReports(events("error")); }

    kite::Scene* scene = nullptr;
    kite::SkeletonNode* skeleton = nullptr;
};

TEST_F(SkeletonSpriteTest, FactoriesAddTheSpriteToTheSkeletonOrGiveNull) {
    run();
    // The later counts are relative to this one, so the test does not depend on how many children
    // the skeleton starts with.
    const size_t before = skeleton->childCount();
    SkeletonSprite* whole = spot();
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->parent(), skeleton);
    EXPECT_EQ(whole->zOrder(), 0);
    EXPECT_EQ(whole->tag(), kite::kNoTag);
    EXPECT_EQ(whole->getSkeletonNode(), skeleton);
    const kite::TexturePtr tex = kite::TextureCache::instance().get("spark.png");
    EXPECT_EQ(whole->contentSize(), (kite::Size{float(tex->width), float(tex->height)}));

    SkeletonSprite* part = SkeletonSprite::create("spark.png", kite::Rect{{1, 2}, {3, 4}}, skeleton);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->textureRect(), (kite::Rect{{1, 2}, {3, 4}}));
    EXPECT_EQ(part->contentSize(), (kite::Size{3, 4}));
    EXPECT_EQ(skeleton->childCount(), before + 2);

    // Three refused creations leave the child count as it was but give only two reports, so one of
    // them returns null without reporting.
    EXPECT_EQ(SkeletonSprite::create("no-such-picture.png", skeleton), nullptr);
    EXPECT_EQ(SkeletonSprite::create(nullptr, skeleton), nullptr);
    EXPECT_EQ(SkeletonSprite::create(nullptr, kite::Rect{{0, 0}, {1, 1}}, skeleton), nullptr);
    EXPECT_EQ(skeleton->childCount(), before + 2);
    EXPECT_EQ(reports(), (std::vector<std::string>{"Invalid filename for sprite|initWithFile",
                                                   "|initWithFile"}));

    // Without arguments the factory attaches nothing: the sprite has no parent, picture or
    // skeleton.
    SkeletonSprite* bare = SkeletonSprite::create();
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->parent(), nullptr);
    EXPECT_EQ(bare->texture(), nullptr);
    EXPECT_EQ(bare->getSkeletonNode(), nullptr);
}

// The sprite is made and attached before run(), so it is armed ahead of the skeleton, the order in
// which a plain per-frame copy would show the previous pose. The scale of 3 and the rotation of 45
// must be overwritten, as following is on for scale, rotation and position unless switched off.
TEST_F(SkeletonSpriteTest, AttachedSpriteCopiesTheBoneEveryFrameWhateverTheCallerSet) {
    SkeletonSprite* s = spot();
    s->AttachBone("hand", 5, -3);
    s->setScale(3);
    s->setRotation(45);
    skeleton->setAnimation(0, "wave", true);
    run();
    // Only the first and last samples are compared at the end. If the frame count changes, keep it
    // off whole lengths of the looping clip, or both could fall on the same pose.
    std::vector<float> handX;
    for (int i = 0; i < 50; ++i) {
        frames(1);
        const kite::BoneState* b = skeleton->findBone("hand");
        ASSERT_EQ(s->GetBone(), b);
        // Compared with the pose of this very frame: the sprite must not lag behind.
        EXPECT_FLOAT_EQ(s->scaleX(), b->worldScaleX());
        EXPECT_FLOAT_EQ(s->scaleY(), b->worldScaleY());
        // The sign is turned: a bone `rotation` of 30 gives the sprite -30.
        EXPECT_FLOAT_EQ(s->rotation(), -b->rotation);
        // The offset is added to the bone's world position as it stands, not turned or scaled with
        // the bone: a hand at (100, 40) puts the sprite at (105, 37).
        EXPECT_FLOAT_EQ(s->position().x, b->worldX() + 5);
        EXPECT_FLOAT_EQ(s->position().y, b->worldY() - 3);
        handX.push_back(s->position().x);
    }
    // The hand really moved, so the copies above were not of a still pose.
    EXPECT_NE(handX.front(), handX.back());
    EXPECT_STREQ(s->GetBoneName(), "hand");

    // Re-attaching keeps the offsets when none are given.
    s->AttachBone("arm");
    frames(1);
    const kite::BoneState* arm = skeleton->findBone("arm");
    // AttachBone("arm") passed no offsets, so the 5 given with "hand" still applies to the new
    // bone.
    EXPECT_EQ(s->GetOffsetX(), 5);
    EXPECT_FLOAT_EQ(s->position().x, arm->worldX() + 5);
    EXPECT_FLOAT_EQ(s->rotation(), -arm->rotation);
}

TEST_F(SkeletonSpriteTest, FollowSwitchesLeaveTheCallersValues) {
    run();
    struct Case {
        bool scaling, rotation, position;
    };
    // Each switch is turned off alone, then all together, which shows that they do not affect one
    // another. The case with all three on is the test above.
    for (const Case c : {Case{false, true, true}, Case{true, false, true}, Case{true, true, false},
                         Case{false, false, false}}) {
        SkeletonSprite* s = spot();
        s->CanUpdateScaling(c.scaling);
        s->CanUpdateRotation(c.rotation);
        s->CanUpdatePosition(c.position);
        s->AttachBone("hand", 2, 2);
        // These values differ from the bone's pose on purpose: a property whose switch is off must
        // still hold them after 20 frames. With position off, x stays -7; with it on, x is the
        // bone's world x plus 2.
        s->setScale(1.5f);
        s->setRotation(10);
        s->setPosition(-7, 8);
        skeleton->setAnimation(0, "wave", true);
        frames(20);
        const kite::BoneState* b = skeleton->findBone("hand");
        SCOPED_TRACE(testing::Message() << c.scaling << c.rotation << c.position);
        EXPECT_EQ(s->GetAttachedScaling(), c.scaling);
        EXPECT_FLOAT_EQ(s->scaleX(), c.scaling ? b->worldScaleX() : 1.5f);
        EXPECT_FLOAT_EQ(s->rotation(), c.rotation ? -b->rotation : 10.0f);
        EXPECT_FLOAT_EQ(s->position().x, c.position ? b->worldX() + 2 : -7.0f);
        // Takes the sprite off the shared skeleton, so that each case runs with its own sprite
        // alone.
        s->removeFromParent();
    }
}

TEST_F(SkeletonSpriteTest, UnattachedAndMissingBonesNeverMoveTheSprite) {
    SkeletonSprite* loose = spot();
    SkeletonSprite* lost = spot();
    // A valid attachment comes first, so the failed one after it has something to drop. If a
    // missing bone left the old attachment in place, the sprite would go on following "arm" and
    // lose the values set below.
    lost->AttachBone("arm");
    lost->AttachBone("nose", 4, 4);  // replaces the attachment: the sprite is unattached
    for (SkeletonSprite* s : {loose, lost}) {
        s->setPosition(-7, 8);
        s->setScale(1.5f);
        s->setRotation(10);
    }
    skeleton->setAnimation(0, "wave", true);
    run();
    frames(30);
    for (SkeletonSprite* s : {loose, lost}) {
        EXPECT_EQ(s->position(), (kite::Vec2{-7, 8}));
        EXPECT_EQ(s->scaleX(), 1.5f);
        EXPECT_EQ(s->rotation(), 10.0f);
        EXPECT_EQ(s->GetBone(), nullptr);
        EXPECT_EQ(s->GetBoneName(), nullptr);
    }
    // GetBonePosition looks the bone up by name and needs no attachment. A missing bone gives (0,
    // 0) and a report, a known one its plain world position without any offset.
    EXPECT_EQ(lost->GetBonePosition("nose"), (kite::Vec2{0, 0}));
    const kite::BoneState* hand = skeleton->findBone("hand");
    EXPECT_EQ(lost->GetBonePosition("hand"), (kite::Vec2{hand->worldX(), hand->worldY()}));
    EXPECT_EQ(reports(),
              (std::vector<std::string>{"Argument must be non-NULL, Can not find Bone|AttachBone",
                                        "Argument must be non-NULL, Can not find Bone|GetBonePosition"}));
}

// With a list and no forcing, visibility is decided by whether the current clip on track 0 is in
// the list, whatever the caller set. An empty list, forced visibility or an empty track each leave
// the flag as it was.
TEST_F(SkeletonSpriteTest, ExcludedAnimationsDecideVisibility) {
    struct Step {
        const char* play;  // nullptr: clear track 0
        bool visible;
    };
    struct Case {
        const char* name;
        std::vector<const char*> excluded;
        bool forced;
        bool callerVisible;
        std::vector<Step> steps;
    };
    run();
    // In the case without a current clip, "wave" hides the sprite, clearing the track keeps it
    // hidden, "nod" shows it, and clearing again keeps it shown. In the case of two entries the
    // playing clip is the second, so a check of the first alone would fail. In the last case the
    // caller's hidden sprite becomes visible, because "wave" is not in the list.
    const std::vector<Case> cases = {
        {"empty list keeps the caller's hidden sprite hidden", {}, false, false,
         {{"wave", false}, {"nod", false}}},
        {"empty list keeps a shown sprite shown", {}, false, true, {{"wave", true}}},
        {"hides during an excluded clip, shows on another", {"wave"}, false, true,
         {{"wave", false}, {"nod", true}, {"wave", false}}},
        {"every entry is compared", {"nod", "wave"}, false, true, {{"wave", false}}},
        {"no current clip leaves visibility alone", {"wave"}, false, true,
         {{"wave", false}, {nullptr, false}, {"nod", true}, {nullptr, true}}},
        {"forced visibility is never changed", {"wave"}, true, true, {{"wave", true}, {"nod", true}}},
        {"forced visibility keeps a hidden sprite hidden", {"wave"}, true, false, {{"nod", false}}},
        {"an unknown name never matches", {"sleep"}, false, false, {{"wave", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the track so that the clip left by the case before cannot act on the new sprite.
        skeleton->clearTrack(0);
        SkeletonSprite* s = spot();
        s->SetForcedVisibility(c.forced);
        EXPECT_EQ(s->GetForcedVisibility(), c.forced);
        for (const char* name : c.excluded) s->ExcludedAnimationInList(name);
        EXPECT_EQ(s->GetExcludedAnimations().size(), c.excluded.size());
        s->setVisible(c.callerVisible);
        for (const Step& step : c.steps) {
            if (step.play) skeleton->setAnimation(0, step.play, true);
            else skeleton->clearTrack(0);
            frames(2);
            EXPECT_EQ(s->isVisible(), step.visible) << (step.play ? step.play : "(none)");
        }
        s->removeFromParent();
    }
}

// The report is only a notice: the unknown name is still stored, in the order of the calls, and
// "Wave" is not folded into "wave".
TEST_F(SkeletonSpriteTest, UnknownExcludedNameIsReportedAndKept) {
    run();
    SkeletonSprite* s = spot();
    s->ExcludedAnimationInList("wave");
    s->ExcludedAnimationInList("Wave");  // byte comparison: case matters
    EXPECT_EQ(s->GetExcludedAnimations(), (std::vector<std::string>{"wave", "Wave"}));
    EXPECT_EQ(reports(), (std::vector<std::string>{"Invalid Animation Name|ExcludedAnimationInList"}));
}

}  // namespace
