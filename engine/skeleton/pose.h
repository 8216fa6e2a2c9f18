// pose.h - the live pose of one skeleton: bone transforms, slot looks, the skin,
// the draw order and the constraints' mixes.
//
// A Pose starts in the setup pose of its SkeletonData. applyClip() writes the
// values a clip has at a time onto the bones, slots and constraints it keys (others
// keep what they had); updateWorld() then recomputes every bone's transform in the
// skeleton node's space, parents first, each bone taking on as much of its parent
// as its inheritance mode says, and then runs the IK and transform constraints in
// their order (a constrained bone's children follow it). Attachments are looked up
// by name in the current skin, then in the default one; bones and constraints that
// need a skin are active only while the current skin lists them. Bone records never move in
// memory, so callers may keep a pointer from findBone() for the pose's lifetime.
// Depends on: skeleton/skeleton_data.h.
#pragma once

#include <cmath>
#include <string_view>
#include <vector>

#include "skeleton/skeleton_data.h"

namespace kite {

struct BoneState {
    float x = 0, y = 0;
    float rotation = 0;  // own rotation: degrees, counter-clockwise, relative to the parent
    float scaleX = 1, scaleY = 1;
    float shearX = 0, shearY = 0;  // degrees
    Affine world;        // bone space to skeleton node space

    float worldX() const { return world.tx; }
    float worldY() const { return world.ty; }
    // Lengths of the bone's x and y axes in node space.
    float worldScaleX() const { return std::hypot(world.a, world.b); }
    float worldScaleY() const { return std::hypot(world.c, world.d); }
};

struct SlotState {
    Color4F color;
    int attachment = -1;  // index into SkeletonData::pictures, -1 = none
    int name = -1;        // index into SkeletonData::attachmentNames, -1 = none
    std::vector<float> deform;  // offsets of the shown mesh's vertices; empty = none
};

struct IkState {
    float mix = 1, softness = 0;
    bool bendPositive = true, compress = false, stretch = false;
};

struct TransformMixState {
    float rotate = 1, translate = 1, scale = 1, shear = 1;
};

class Pose {
public:
    // `base` places the skeleton's root in node space.
    Pose(const SkeletonData& data, Affine base);

    // Bones and the constraints' mixes to their setup values.
    void bonesToSetup();
    // Slot colours, attachments (through the current skin) and the draw order.
    void slotsToSetup();
    void updateWorld();
    // Values of `clip` at `time` seconds (already wrapped or clamped by the caller).
    void applyClip(const Clip& clip, float time);

    // Skin index into SkeletonData::skins (0 = only the default skin). Each slot's
    // attachment is looked up again by its name in the new skin.
    void setSkin(int skin);
    int skin() const { return skin_; }

    const SkeletonData& data() const { return *data_; }
    const std::vector<BoneState>& bones() const { return bones_; }
    const std::vector<SlotState>& slots() const { return slots_; }
    // Slot indices, back to front.
    const std::vector<int>& drawOrder() const { return drawOrder_; }
    const std::vector<IkState>& ik() const { return ik_; }
    const std::vector<TransformMixState>& transformMixes() const { return mixes_; }
    // nullptr when absent.
    const BoneState* findBone(std::string_view name) const;
    // False for a skin-required bone (or one below it) that the current skin does not
    // bring: its slots are not drawn and constraints on it do not run.
    bool boneActive(size_t bone) const { return active_[bone] != 0; }

    // The vertices of mesh attachment `pic` shown by `slot`, deformed, through `world`
    // (node space to the target), one point per mesh vertex.
    void meshPoints(int slot, const SkinPicture& pic, const Affine& world, std::vector<Vec2>& out) const;

private:
    struct Local {  // a bone's transform from its parent, as the constraints leave it
        float x, y, rotation, scaleX, scaleY, shearX, shearY;
    };

    void applyChannel(const Clip& clip, const Channel& ch, float time);
    void updateActive();
    void showAttachment(size_t slot, int name);
    Affine worldOf(size_t bone, const Local& l) const;
    // Recomputes `bone` (unless only its children) and everything below it.
    void refresh(size_t bone, bool childrenOnly);
    // +1 or -1: which way the bone turns on screen when its rotation grows.
    float turnSign(size_t bone) const;
    void applyIk(const IkSetup& c, const IkState& s);
    void applyTransform(const TransformSetup& c, const TransformMixState& m);

    const SkeletonData* data_;
    Affine base_;
    int skin_ = 0;
    std::vector<BoneState> bones_;
    std::vector<SlotState> slots_;
    std::vector<int> drawOrder_;
    std::vector<IkState> ik_;
    std::vector<TransformMixState> mixes_;
    std::vector<uint8_t> active_;            // per bone
    std::vector<uint8_t> constraintActive_;  // per entry of SkeletonData::constraintOrder
    std::vector<Local> applied_;   // used only when there are constraints
    std::vector<uint8_t> dirty_;
};

}  // namespace kite
