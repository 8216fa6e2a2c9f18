// pose.h - the live pose of one skeleton: bone transforms and slot looks.
//
// A Pose starts in the setup pose of its SkeletonData. applyClip() writes the
// values a clip has at a time onto the bones and slots it keys (others keep what
// they had); updateWorld() then recomputes every bone's transform in the skeleton
// node's space, parents first. Bone records never move in memory, so callers may
// keep a pointer from findBone() for the pose's lifetime.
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
};

class Pose {
public:
    // `base` places the skeleton's root in node space.
    Pose(const SkeletonData& data, Affine base);

    void bonesToSetup();
    void slotsToSetup();
    void updateWorld();
    // Values of `clip` at `time` seconds (already wrapped or clamped by the caller).
    void applyClip(const Clip& clip, float time);

    const SkeletonData& data() const { return *data_; }
    const std::vector<BoneState>& bones() const { return bones_; }
    const std::vector<SlotState>& slots() const { return slots_; }
    // nullptr when absent.
    const BoneState* findBone(std::string_view name) const;

private:
    void applyChannel(const Channel& ch, float time);

    const SkeletonData* data_;
    Affine base_;
    std::vector<BoneState> bones_;
    std::vector<SlotState> slots_;
};

}  // namespace kite
