// skeleton_data.h - a skeleton as loaded: bones, slots, picture attachments, clips.
//
// Plain data, shared read-only by every node that shows the same file. Bones are
// stored parents first; slots in drawing order; each picture attachment already
// carries its four corners in its bone's space and its texture coordinates, so
// drawing is one transform per corner. Clips hold keyed channels per bone or slot.
// parseSkeletonJson() reads the skeleton JSON layout described in
// tests/fixtures/anim/FORMAT.md against an already parsed atlas.
// Depends on: core/types.h, skeleton/atlas.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/types.h"
#include "skeleton/atlas.h"

namespace kite {

struct BoneSetup {
    std::string name;
    int parent = -1;  // index of an earlier bone; -1 for a root
    float length = 0;
    float x = 0, y = 0;
    float rotation = 0;  // degrees, counter-clockwise
    float scaleX = 1, scaleY = 1;
};

struct SlotSetup {
    std::string name;
    int bone = 0;
    Color4F color;
    int attachment = -1;  // index into SkeletonData::pictures, -1 = none
};

// A picture shown by a slot. Other attachment kinds (meshes and the like) are kept
// as entries with page -1 so that their names resolve, but they draw nothing.
struct SkinPicture {
    std::string name;  // key in the skin
    int slot = 0;
    int page = -1;                 // atlas page, -1 = not drawable
    std::array<Vec2, 4> corners;   // bone space: bottom-left, bottom-right, top-left, top-right
    std::array<Vec2, 4> uvs;       // same order; (0, 0) = page top-left
    Color4F color;
};

enum class CurveKind : uint8_t { Linear, Stepped, Bezier };

struct Curve {
    CurveKind kind = CurveKind::Linear;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;  // bezier control points, unit square
};

// Eased fraction for a span of the curve at time fraction t in [0, 1].
float curveFraction(const Curve& curve, float t);

enum class ChannelKind : uint8_t { Rotate, Translate, Scale, Attachment, Color };

struct Key {
    float time = 0;
    std::array<float, 4> value{};  // angle | x, y | x, y | attachment index | r, g, b, a
    Curve curve;                   // from this key to the next
};

struct Channel {
    ChannelKind kind = ChannelKind::Rotate;
    int target = 0;  // bone index, or slot index for Attachment and Color
    std::vector<Key> keys;
};

// A bone's (or picture's) transform from its parent: translate, rotate, scale.
inline Affine boneLocal(float x, float y, float rotationCCW, float scaleX, float scaleY) {
    return Affine::translation(x, y) * Affine::rotationCW(-rotationCCW) *
           Affine::scaling(scaleX, scaleY);
}

struct Clip {
    std::string name;
    float duration = 0;
    std::vector<Channel> channels;
};

struct SkeletonData {
    std::vector<BoneSetup> bones;
    std::vector<SlotSetup> slots;
    std::vector<SkinPicture> pictures;
    std::vector<Clip> clips;
    Rect setupBounds;  // of the drawable attachments in the setup pose, skeleton space

    int findBone(std::string_view name) const;
    int findSlot(std::string_view name) const;
    int findClip(std::string_view name) const;
    // Picture `name` of slot `slot`, or -1.
    int findPicture(int slot, std::string_view name) const;
};

// Limits that keep a hostile file from allocating without bound.
constexpr size_t kMaxSkeletonBones = 4096;
constexpr size_t kMaxSkeletonSlots = 4096;
constexpr size_t kMaxSkeletonClips = 4096;
constexpr size_t kMaxAttachments = 65536;
constexpr size_t kMaxKeysPerChannel = 65536;
constexpr size_t kMaxSkeletonFileBytes = 64u << 20;

// Parses skeleton JSON. `pageSizes` gives each atlas page's picture size in pixels
// (for texture coordinates). `scale` multiplies positions, lengths and sizes.
// On failure returns false and sets `error` to the field path and the problem.
bool parseSkeletonJson(std::string_view text, const Atlas& atlas,
                       const std::vector<Size>& pageSizes, float scale, SkeletonData& out,
                       std::string& error);

}  // namespace kite
