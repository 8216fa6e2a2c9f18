// SkeletonSprite.cpp - bone following and animation-driven hiding.
#include "utils/SkeletonSprite.h"

#include <algorithm>

#include "core/log.h"
#include "core/texture_cache.h"

namespace {
// Updates of equal priority run in the order they were armed; skeletons arm theirs
// at priority 0 when they enter, so a higher number makes sprites read this
// frame's pose rather than the last one.
constexpr int kAfterSkeletons = 1;
// Reported alike for a null name, a missing skeleton and an unknown bone, since lookUp() folds the
// three into one null result.
constexpr const char* kNoBone = "Argument must be non-NULL, Can not find Bone";
}  // namespace

SkeletonSprite* SkeletonSprite::create(const char* file, kite::SkeletonNode* skeleton) {
    auto* sprite = new SkeletonSprite;
    return attachNew(sprite, sprite->initWithFile(file, skeleton), skeleton);
}

SkeletonSprite* SkeletonSprite::create(const char* file, kite::Rect rect,
                                       kite::SkeletonNode* skeleton) {
    auto* sprite = new SkeletonSprite;
    return attachNew(sprite, sprite->initWithFile(file, rect, skeleton), skeleton);
}

// Makes a bare sprite with no skeleton and no parent; until it gets a skeleton, bone lookups fail
// and hiding does nothing.
SkeletonSprite* SkeletonSprite::create() { return kite::make<SkeletonSprite>(); }

// A failed sprite is released at once and never reaches the skeleton. On success the skeleton
// takes its reference before the creator's is handed back with releaseLater(), so the sprite stays
// alive as its child. A null skeleton is not dereferenced here, because initWithTexture() has
// already refused it.
SkeletonSprite* SkeletonSprite::attachNew(SkeletonSprite* sprite, bool ok,
                                          kite::SkeletonNode* skeleton) {
    if (!ok) {
        sprite->release();
        return nullptr;
    }
    skeleton->addChild(sprite);
    sprite->releaseLater();
    return sprite;
}

SkeletonSprite::~SkeletonSprite() = default;

// A null name and a picture that loads empty both end as nullptr, but just the null name is
// reported here.
kite::TexturePtr SkeletonSprite::loadPicture(const char* file, const char* nullFileMessage) {
    if (!file) {
        kite::reportAssert(nullFileMessage, "initWithFile", __LINE__);
        return nullptr;
    }
    kite::TexturePtr texture = kite::TextureCache::instance().get(file);
    return texture->empty() ? nullptr : texture;
}

bool SkeletonSprite::initWithFile(const char* file, kite::SkeletonNode* skeleton) {
    kite::TexturePtr texture = loadPicture(file, "Invalid filename for sprite");
    if (!texture) return false;
    const kite::Rect whole{{0, 0},
                           {static_cast<float>(texture->width), static_cast<float>(texture->height)}};
    // The rectangle was computed above because the texture pointer is given away by this move.
    return initWithTexture(std::move(texture), whole, skeleton);
}

bool SkeletonSprite::initWithFile(const char* file, kite::Rect rect, kite::SkeletonNode* skeleton) {
    kite::TexturePtr texture = loadPicture(file, "");
    if (!texture) return false;
    return initWithTexture(std::move(texture), rect, skeleton);
}

bool SkeletonSprite::initWithTexture(kite::TexturePtr texture, kite::Rect rect,
                                     kite::SkeletonNode* skeleton) {
    // The sprite lives as the skeleton's child; without one there is nowhere to put it.
    if (!skeleton) {
        kite::reportAssert("Invalid skeleton for sprite", "initWithFile", __LINE__);
        return false;
    }
    this->skeleton = skeleton;
    setFrame({std::move(texture), rect});
    scheduleUpdate(kAfterSkeletons);
    return true;
}

void SkeletonSprite::onEnter() {
    kite::Sprite::onEnter();
    // A removal with cleanup ends the update; a sprite put back follows its bone again.
    if (skeleton) scheduleUpdate(kAfterSkeletons);
}

// The caller passes its own name so that the report points at the public method, not at this
// helper.
const kite::BoneState* SkeletonSprite::lookUp(const char* name, const char* function) const {
    const kite::BoneState* found = skeleton && name ? skeleton->findBone(name) : nullptr;
    if (!found) kite::reportAssert(kNoBone, function, __LINE__);
    return found;
}

// The bone found here is kept and read on each update, so it must stay valid as long as the sprite
// follows it.
void SkeletonSprite::AttachBone(const char* name) {
    bone = lookUp(name, "AttachBone");
    // An unknown bone leaves the sprite unattached: the per-frame step then never reads it.
    boneName = bone ? name : "";
}

// The offsets are stored even when the bone is unknown, and the one-argument form leaves earlier
// offsets in force.
void SkeletonSprite::AttachBone(const char* name, float x, float y) {
    AttachBone(name);
    offsetX = x;
    offsetY = y;
}

// Gives the bone's place without this sprite's offsets. An unknown bone yields (0, 0), which a
// real bone can also have, so the result cannot serve as an existence test.
kite::Vec2 SkeletonSprite::GetBonePosition(const char* name) const {
    const kite::BoneState* b = lookUp(name, "GetBonePosition");
    return b ? kite::Vec2{b->worldX(), b->worldY()} : kite::Vec2{};
}

void SkeletonSprite::ExcludedAnimationInList(const char* name) {
    const std::string_view wanted = name ? name : "";
    bool known = false;
    if (skeleton)
        for (const kite::AnimationInfo& a : skeleton->animations())
            if (a.name == wanted) {
                known = true;
                break;
            }
    if (!known) kite::reportAssert("Invalid Animation Name", "ExcludedAnimationInList", __LINE__);
    // An unknown name is reported and still listed. A null name is listed as an empty string,
    // which never hides the sprite because applyExclusion() returns before searching when no
    // animation plays.
    excludedAnimations.emplace_back(wanted);
}

void SkeletonSprite::update(float dt) {
    (void)dt;
    if (bone) followBone();
    applyExclusion();
}

// Each switch works alone, so a sprite may follow position without turning. Rotation is negated
// because bones turn counter-clockwise and nodes clockwise: 30 becomes -30. Offsets are added
// along the skeleton's axes, not the bone's: a bone at (100, 50) with offset (5, -10) puts the
// sprite at (105, 40).
void SkeletonSprite::followBone() {
    if (attachedScaling) setScale(bone->worldScaleX(), bone->worldScaleY());
    if (attachedRotation) setRotation(-bone->rotation);
    if (attachedPosition) setPosition(bone->worldX() + offsetX, bone->worldY() + offsetY);
}

// Looks at track 0 alone. Once a name is listed, visibility is rewritten on each update while an
// animation plays, so a setVisible() from outside lasts until the next one unless forcedVisibility
// is set. With no current animation the last state stays.
void SkeletonSprite::applyExclusion() {
    if (forcedVisibility || excludedAnimations.empty() || !skeleton) return;
    const std::string_view current = skeleton->currentAnimation(0);
    if (current.empty()) return;
    const bool excluded = std::find(excludedAnimations.begin(), excludedAnimations.end(),
                                    current) != excludedAnimations.end();
    setVisible(!excluded);
}
