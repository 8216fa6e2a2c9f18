// effects.cpp - skeleton nodes and particle bursts for the menu screens.
#include "effects.h"

#include "core/log.h"
#include "layout.h"
#include "skeleton/skeleton_node.h"

kite::Node* addSkeleton(kite::Node& parent, const std::string& json, const std::string& atlas,
                        float x, float y, int z, float scale) {
    kite::SkeletonNode* skeleton = kite::SkeletonNode::create(json, atlas, 1.0f);
    skeleton->setPosition(designPoint(x, y));
    skeleton->setScale(POSX() * scale, POSY() * scale);
    parent.addChild(skeleton, z);
    return skeleton;
}

void playOnceThenLoop(kite::Node* skeleton, const char* once, const char* loop) {
    auto* rig = dynamic_cast<kite::SkeletonNode*>(skeleton);
    if (!rig) return;
    rig->clearTrack(0);
    rig->addAnimation(0, once, false);
    rig->addAnimation(0, loop, true);
}

kite::Node* spawnParticles(kite::Node& parent, const std::string& file, kite::Vec2 position,
                           int z) {
    (void)parent, (void)position, (void)z;
    kite::logError("particle systems are not in this build yet: %s", file.c_str());
    return nullptr;
}
