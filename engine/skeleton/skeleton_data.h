// skeleton_data.h - a skeleton as loaded: bones, slots, skins, attachments,
// constraints, clips.
//
// Plain data, shared read-only by every node that shows the same file. Bones are
// stored parents first; slots in their setup drawing order; each picture attachment
// already carries its four corners in its bone's space and its texture coordinates,
// so drawing is one transform per corner; meshes carry their vertices, page
// coordinates and triangles. Attachments belong to a skin (0 is the default one)
// and are found by (skin, slot, name). Clips hold keyed channels per bone, slot or
// constraint, and the draw orders their draw-order keys switch to.
// parseSkeletonJson() reads the skeleton JSON layout described in
// tests/fixtures/anim/FORMAT.md against an already parsed atlas.
// Depends on: core/types.h, skeleton/atlas.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/types.h"
#include "skeleton/atlas.h"

namespace kite {

// How much of its parent's transform a bone takes on (its position always follows).
enum class Inherit : uint8_t {
    Normal,                  // everything
    OnlyTranslation,         // nothing but the position
    NoRotationOrReflection,  // the parent's scale, not its rotation or mirroring
    NoScale,                 // the parent's rotation (and mirroring), not its scale
    NoScaleOrReflection,     // the parent's rotation only
};

struct BoneSetup {
    std::string name;
    int parent = -1;  // index of an earlier bone; -1 for a root
    float length = 0;
    float x = 0, y = 0;
    float rotation = 0;  // degrees, counter-clockwise
    float scaleX = 1, scaleY = 1;
    float shearX = 0, shearY = 0;  // degrees: extra turn of the bone's x and y axes
    Inherit inherit = Inherit::Normal;
    bool skinRequired = false;  // active only while a skin that lists it is shown
};

// How a slot's pictures mix with what is below them (colours are premultiplied).
enum class SlotBlend : uint8_t { Normal, Additive, Multiply, Screen };

struct SlotSetup {
    std::string name;
    int bone = 0;
    Color4F color;
    int attachment = -1;      // index into SkeletonData::pictures in the default skin, -1 = none
    int attachmentName = -1;  // index into SkeletonData::attachmentNames, -1 = none
    SlotBlend blend = SlotBlend::Normal;
};

enum class AttachmentKind : uint8_t { Region, Mesh, Hidden };

// An attachment of a slot in a skin: a picture (region), a mesh, or a kind that is
// never drawn (bounding boxes, points, paths, clipping), kept so that its name
// resolves. Regions carry their four corners; meshes point into SkeletonData::meshes.
struct SkinPicture {
    std::string name;  // key in the skin
    int slot = 0;
    int skin = 0;                  // index into SkeletonData::skins; 0 = the default skin
    AttachmentKind kind = AttachmentKind::Region;
    int page = -1;                 // atlas page, -1 = not drawable
    std::array<Vec2, 4> corners;   // bone space: bottom-left, bottom-right, top-left, top-right
    std::array<Vec2, 4> uvs;       // same order; (0, 0) = page top-left
    Color4F color;
    int mesh = -1;                 // index into SkeletonData::meshes for meshes
};

// A mesh's geometry. Unweighted vertices are x, y pairs in the slot bone's space.
// Weighted ones are sums over bones: `influences` holds, per vertex, the count n
// then n bone indices, and `vertices` x, y, weight for each of them (bone space).
// A deform key holds offsets for every x, y pair in `vertices` (deformSize floats).
struct MeshShape {
    int vertexCount = 0;
    std::vector<float> vertices;
    std::vector<int> influences;  // empty for unweighted meshes
    std::vector<Vec2> uvs;        // page coordinates, one per vertex
    std::vector<uint16_t> triangles;
    int deformSize = 0;
    int deformOf = -1;  // picture whose deform keys move this mesh: itself or a linked mesh's parent
    bool weighted() const { return !influences.empty(); }
};

// Points a chain of one or two bones at a target bone.
struct IkSetup {
    std::string name;
    int order = 0;
    std::vector<int> bones;  // one bone, or a parent and its child
    int target = 0;
    float mix = 1;
    float softness = 0;
    bool bendPositive = true;
    bool compress = false, stretch = false, uniform = false;
    bool skinRequired = false;
};

// Moves bones towards a target bone's rotation, position, scale and shear.
struct TransformSetup {
    std::string name;
    int order = 0;
    std::vector<int> bones;
    int target = 0;
    float offsetRotation = 0, offsetX = 0, offsetY = 0;
    float offsetScaleX = 0, offsetScaleY = 0, offsetShearY = 0;
    float rotateMix = 1, translateMix = 1, scaleMix = 1, shearMix = 1;
    bool local = false, relative = false;
    bool skinRequired = false;
};

enum class ConstraintKind : uint8_t { Ik, Transform };

struct ConstraintRef {
    ConstraintKind kind;
    int index;  // into SkeletonData::ik or ::transforms
};

enum class CurveKind : uint8_t { Linear, Stepped, Bezier };

struct Curve {
    CurveKind kind = CurveKind::Linear;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;  // bezier control points, unit square
};

// Eased fraction for a span of the curve at time fraction t in [0, 1].
float curveFraction(const Curve& curve, float t);

enum class ChannelKind : uint8_t {
    Rotate, Translate, Scale, Shear, Attachment, Color, Deform, DrawOrder, Ik, TransformMix
};

struct Key {
    float time = 0;
    // angle | x, y | x, y | x, y | attachment name index | r, g, b, a | deform frame |
    // draw order index (-1 = setup) | mix, softness, bend (+1/-1), compress + 2 * stretch |
    // rotate, translate, scale, shear mixes
    std::array<float, 4> value{};
    Curve curve;                   // from this key to the next
};

struct Channel {
    ChannelKind kind = ChannelKind::Rotate;
    int target = 0;  // bone, slot (Attachment, Color, Deform), constraint index (Ik, TransformMix)
    std::vector<Key> keys;
    int attachment = -1;                    // Deform: the picture whose vertices it moves
    std::vector<std::vector<float>> frames;  // Deform: per key, deformSize offsets
};

// A bone's (or picture's) transform from its parent: translate, rotate, scale.
inline Affine boneLocal(float x, float y, float rotationCCW, float scaleX, float scaleY) {
    return Affine::translation(x, y) * Affine::rotationCW(-rotationCCW) *
           Affine::scaling(scaleX, scaleY);
}

struct Clip {
    std::string name;
    float duration = 0;  // the last key of every timeline in the file, read or not
    std::vector<Channel> channels;
    std::vector<std::vector<int>> drawOrders;  // slot indices, back to front
};

struct SkeletonData {
    std::string version;  // from the file's header, empty when it has none
    std::vector<BoneSetup> bones;
    std::vector<SlotSetup> slots;
    std::vector<std::string> skins{"default"};
    // Per skin: the skin-required bones and constraints it makes active.
    std::vector<std::vector<int>> skinBones{{}};
    std::vector<std::vector<ConstraintRef>> skinConstraints{{}};
    std::vector<std::string> attachmentNames;
    std::vector<SkinPicture> pictures;
    std::vector<MeshShape> meshes;
    std::vector<IkSetup> ik;
    std::vector<TransformSetup> transforms;
    std::vector<ConstraintRef> constraintOrder;  // by their `order`
    std::vector<Clip> clips;
    // Features of the file that are not drawn (path constraints, clipping,
    // two-colour tint): named once in an error line when the file loads.
    std::vector<std::string> unsupported;
    Rect setupBounds;  // of the drawable attachments in the setup pose, skeleton space

    int findBone(std::string_view name) const;
    int findSlot(std::string_view name) const;
    int findClip(std::string_view name) const;
    int findSkin(std::string_view name) const;
    // Picture `name` of slot `slot` in the default skin, or -1.
    int findPicture(int slot, std::string_view name) const;
    // The attachment named attachmentNames[name] of `slot`, looked up in `skin`,
    // then in the default skin; -1 when neither has it.
    int resolveAttachment(int skin, int slot, int name) const;
    // Filled by the parser: (skin, slot, name) -> picture.
    std::unordered_map<uint64_t, int> attachmentIndex;
};

inline uint64_t attachmentKey(int skin, int slot, int name) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(skin)) << 48) ^
           (static_cast<uint64_t>(static_cast<uint32_t>(slot)) << 24) ^ static_cast<uint32_t>(name);
}

// Limits that keep a hostile file from allocating without bound.
constexpr size_t kMaxSkeletonBones = 4096;
constexpr size_t kMaxSkeletonSlots = 4096;
constexpr size_t kMaxSkeletonClips = 4096;
constexpr size_t kMaxAttachments = 65536;
constexpr size_t kMaxMeshVertices = 65536;   // per mesh; triangles index them with 16 bits
constexpr size_t kMaxSkins = 4096;
constexpr size_t kMaxConstraints = 4096;
constexpr size_t kMaxKeysPerChannel = 65536;
constexpr size_t kMaxSkeletonFileBytes = 64u << 20;

// Parses skeleton JSON. `pageSizes` gives each atlas page's picture size in pixels
// (for texture coordinates). `scale` multiplies positions, lengths and sizes.
// On failure returns false and sets `error` to the field path and the problem.
bool parseSkeletonJson(std::string_view text, const Atlas& atlas,
                       const std::vector<Size>& pageSizes, float scale, SkeletonData& out,
                       std::string& error);

}  // namespace kite
