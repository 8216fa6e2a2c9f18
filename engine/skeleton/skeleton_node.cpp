// skeleton_node.cpp - SkeletonNode: placement from the setup bounds, slot drawing.
#include "skeleton/skeleton_node.h"

#include <algorithm>

namespace kite {
namespace {

// Offset that puts the setup bounds' lower-left corner at the node's origin.
Affine rootPlacement(const std::shared_ptr<const SkeletonAsset>& asset) {
    // A null asset gets the default transform. Otherwise an axis is shifted only if the box has
    // extent along it: minX -40 with width 100 gives a shift of +40, while a width of 0 gives
    // none.
    if (!asset) return {};
    const Rect& b = asset->data.setupBounds;
    return Affine::translation(b.size.width > 0 ? -b.minX() : 0, b.size.height > 0 ? -b.minY() : 0);
}

// Blend factors for a slot's mode on premultiplied pictures (raw GL values).
BlendFunc slotBlend(SlotBlend mode) {
    constexpr uint32_t kOneMinusSrcColor = 0x0301, kDstColor = 0x0306;
    switch (mode) {
        // Normal leaves the switch and shares the return below with a value that matches no case.
        case SlotBlend::Normal: break;
        case SlotBlend::Additive: return {blend::kOne, blend::kOne};
        case SlotBlend::Multiply: return {kDstColor, blend::kOneMinusSrcAlpha};
        case SlotBlend::Screen: return {blend::kOne, kOneMinusSrcColor};
    }
    return kBlendPremultiplied;
}

}  // namespace

SkeletonNode* SkeletonNode::create(const std::string& jsonFile, const std::string& atlasFile,
                                   float scale, SkeletonLoadOptions options) {
    return make<SkeletonNode>(loadSkeletonAsset(jsonFile, atlasFile, scale, options), jsonFile);
}

// The placement is worked out from the argument, because the SkeletonRig base that asset() reads
// from is not built yet at this point.
SkeletonNode::SkeletonNode(std::shared_ptr<const SkeletonAsset> asset, const std::string& jsonFile)
    : SkeletonRig(asset, jsonFile, rootPlacement(asset)) {}

bool SkeletonNode::init() {
    if (const SkeletonAsset* a = asset()) {
        const Rect& b = a->data.setupBounds;
        setContentSize(b.size);
        // The anchor is a fraction of the content size: minX -40 with width 100 gives 0.4, which
        // is where the root lies inside the box. The width and height tests prevent a division by
        // zero.
        setAnchorPoint({b.size.width > 0 ? -b.minX() / b.size.width : 0,
                        b.size.height > 0 ? -b.minY() / b.size.height : 0});
    }
    return true;  // a skeleton that failed to load still makes a (blank) node
}

void SkeletonNode::onEnter() {
    Node::onEnter();
    scheduleUpdate();  // again after a removal with cleanup, which ends updates
}

void SkeletonNode::draw(Canvas& canvas, const Affine& world) {
    const Pose* p = pose();
    if (!p) return;
    const SkeletonAsset& a = *asset();
    const Color3B tint = color();
    const float alpha = static_cast<float>(opacity()) / 255.0f;
    const float tr = tint.r / 255.0f, tg = tint.g / 255.0f, tb = tint.b / 255.0f;
    // One batch per run of attachments that share page, blend and kind.
    int page = -1;
    BlendFunc blend = kBlendPremultiplied;
    bool meshes = false;
    // Submits the vertices gathered so far under the state of their run, so it has to be called
    // before page, blend or meshes take new values. An empty scratch_ draws nothing, which covers
    // the first call, when page is still -1.
    auto flush = [&] {
        const Texture* texture = page < 0 ? nullptr : a.pages[static_cast<size_t>(page)].get();
        if (!scratch_.empty() && meshes) canvas.drawTriangles(texture, blend, scratch_);
        else if (!scratch_.empty()) canvas.drawQuads(texture, blend, scratch_);
        scratch_.clear();
    };
    for (const int i : p->drawOrder()) {
        const SlotState& slot = p->slots()[static_cast<size_t>(i)];
        if (slot.attachment < 0) continue;
        const SkinPicture& pic = a.data.pictures[static_cast<size_t>(slot.attachment)];
        if (pic.page < 0) continue;
        const float ca = std::clamp(slot.color.a * pic.color.a * alpha, 0.0f, 1.0f);
        // Every colour channel is multiplied by ca below, so at zero the picture would leave the
        // target unchanged in each of the four blend modes. Skipping it here also keeps it from
        // splitting a batch.
        if (ca <= 0) continue;
        const SlotSetup& setup = a.data.slots[static_cast<size_t>(i)];
        if (!p->boneActive(static_cast<size_t>(setup.bone))) continue;
        const BlendFunc b = slotBlend(setup.blend);
        const bool mesh = pic.kind == AttachmentKind::Mesh;
        // Slots skipped above never get here, so they do not end a run. The first drawn picture
        // always differs from page -1 and starts the first batch.
        if (pic.page != page || b != blend || mesh != meshes) flush(), page = pic.page, blend = b, meshes = mesh;
        const Color4B c{channelByte(slot.color.r * pic.color.r * tr * ca), channelByte(slot.color.g * pic.color.g * tg * ca),
                        channelByte(slot.color.b * pic.color.b * tb * ca), channelByte(ca)};
        if (mesh) {
            const MeshShape& shape = a.data.meshes[static_cast<size_t>(pic.mesh)];
            // points_ is then indexed by vertex number. Vertices shared between triangles are
            // pushed again for each use, so two triangles on four vertices add six entries.
            p->meshPoints(i, pic, world, points_);
            for (const uint16_t v : shape.triangles)
                scratch_.push_back({points_[v].x, points_[v].y, shape.uvs[v].x, shape.uvs[v].y, c});
            continue;
        }
        // The corners are fixed in the bone's space, so one matrix, the bone's transform followed
        // by the node's, places all four.
        const Affine m = world * p->bones()[static_cast<size_t>(setup.bone)].world;
        for (size_t k = 0; k < 4; ++k) {
            const Vec2 v = m.apply(pic.corners[k]);
            scratch_.push_back({v.x, v.y, pic.uvs[k].x, pic.uvs[k].y, c});
        }
    }
    // The last run has no later change of state to submit it.
    flush();
}

}  // namespace kite
