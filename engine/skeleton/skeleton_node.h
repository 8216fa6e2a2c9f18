// skeleton_node.h - a scene-graph node that plays and draws a skeleton.
//
// SkeletonNode::create(json, atlas, scale) loads through the skeleton cache and
// plays track 0 (the SkeletonRig API: setAnimation, addAnimation, clearTrack,
// setup poses, findBone, animations, time scale). It advances from the engine's
// per-frame update, so pausing the node or its scene pauses the animation. draw()
// submits the slots' attachments in the current draw order: pictures as quads,
// meshes as triangles (premultiplied colour: slot x attachment x node colour and
// opacity), each with its slot's blend mode (normal, additive, multiply, screen on
// premultiplied pages); children such as bone-attached sprites are drawn above it. The content box is the setup pose's bounds, and the anchor point
// sits on the skeleton's root, so `position` places the root and bone positions
// are in this node's space. A skeleton that failed to load makes an empty node.
// Depends on: core/node.h, skeleton/rig.h.
#pragma once

#include <string>
#include <vector>

#include "core/node.h"
#include "skeleton/rig.h"

namespace kite {

class SkeletonNode : public Node, public SkeletonRig {
public:
    static SkeletonNode* create(const std::string& jsonFile, const std::string& atlasFile,
                                float scale = 1, SkeletonLoadOptions options = {});

    SkeletonNode(std::shared_ptr<const SkeletonAsset> asset, const std::string& jsonFile);
    bool init() override;

    const char* typeName() const override { return "Skeleton"; }
    std::string displayName() const override { return file(); }

    void onEnter() override;
    void update(float dt) override { advance(dt); }
    void draw(Canvas& canvas, const Affine& world) override;

private:
    std::vector<Vertex> scratch_;
    std::vector<Vec2> points_;
};

}  // namespace kite
