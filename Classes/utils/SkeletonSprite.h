// SkeletonSprite.h - a picture sprite that rides one bone of a skeleton node.
//
// The sprite is a child of its SkeletonNode, so every position it takes is in the
// skeleton node's space. Once a bone is attached, the per-frame step copies the
// bone's world scale, its own rotation (negated: sprites turn clockwise, bones
// counter-clockwise) and its world position plus an offset, each behind its own
// switch. With names in the excluded list (and forced visibility off) the sprite
// hides while track 0 plays one of them and shows while it plays anything else.
// The bone record is looked up once, at attach time; the per-frame step reads it
// directly. Misuse (no file, unknown bone or animation) goes to the engine's
// assertion report and the sprite carries on unattached.
// Depends on: core/sprite.h, core/texture_cache.h, core/log.h, skeleton/skeleton_node.h.
#pragma once

#include <string>
#include <vector>

#include "core/sprite.h"
#include "skeleton/skeleton_node.h"

class SkeletonSprite : public kite::Sprite {
public:
    // A sprite of `file` added to `skeleton` as a child (z 0, no tag); nullptr when
    // the picture cannot be loaded.
    static SkeletonSprite* create(const char* file, kite::SkeletonNode* skeleton);
    // The same, showing only `rect` of the picture (top-left origin, pixels).
    static SkeletonSprite* create(const char* file, kite::Rect rect, kite::SkeletonNode* skeleton);
    // An empty sprite with no texture and no skeleton, added nowhere.
    static SkeletonSprite* create();

    SkeletonSprite() = default;
    ~SkeletonSprite() override;
    const char* typeName() const override { return "SkeletonSprite"; }

    virtual bool initWithFile(const char* file, kite::SkeletonNode* skeleton);
    virtual bool initWithFile(const char* file, kite::Rect rect, kite::SkeletonNode* skeleton);

    void onEnter() override;
    void update(float dt) override;

    // Attaches to the named bone; the offsets keep their values or take the new ones.
    void AttachBone(const char* name);
    void AttachBone(const char* name, float offsetX, float offsetY);
    // The named bone's world position in the skeleton node's space; (0, 0) when absent.
    kite::Vec2 GetBonePosition(const char* name) const;

    void CanUpdateScaling(bool on) { attachedScaling = on; }
    void CanUpdateRotation(bool on) { attachedRotation = on; }
    void CanUpdatePosition(bool on) { attachedPosition = on; }
    bool GetAttachedScaling() const { return attachedScaling; }
    bool GetAttachedRotation() const { return attachedRotation; }
    bool GetAttachedPosition() const { return attachedPosition; }
    float GetOffsetX() const { return offsetX; }
    float GetOffsetY() const { return offsetY; }
    const kite::BoneState* GetBone() const { return bone; }
    // Name of the attached bone; nullptr while unattached.
    const char* GetBoneName() const { return bone ? boneName.c_str() : nullptr; }
    kite::SkeletonNode* getSkeletonNode() const { return skeleton; }

    void SetForcedVisibility(bool on) { forcedVisibility = on; }
    bool GetForcedVisibility() const { return forcedVisibility; }
    // Adds `name` to the animations that hide the sprite (reported when the skeleton
    // has no such animation; it is added anyway and then never matches).
    void ExcludedAnimationInList(const char* name);
    const std::vector<std::string>& GetExcludedAnimations() const { return excludedAnimations; }

private:
    static SkeletonSprite* attachNew(SkeletonSprite* sprite, bool ok, kite::SkeletonNode* skeleton);
    // The picture through the texture cache; nullptr when it cannot be loaded (a null
    // name is reported with `nullFileMessage`).
    static kite::TexturePtr loadPicture(const char* file, const char* nullFileMessage);
    bool initWithTexture(kite::TexturePtr texture, kite::Rect rect, kite::SkeletonNode* skeleton);
    const kite::BoneState* lookUp(const char* name, const char* function) const;
    void followBone();
    void applyExclusion();

    kite::SkeletonNode* skeleton = nullptr;  // not owned: the skeleton owns the sprite
    std::string boneName;                    // meaningful only while `bone` is set
    float offsetX = 0;
    float offsetY = 0;
    bool attachedScaling = true;
    bool attachedRotation = true;
    bool attachedPosition = true;
    bool forcedVisibility = false;
    std::vector<std::string> excludedAnimations;
    const kite::BoneState* bone = nullptr;  // cached at attach time, not owned
};
