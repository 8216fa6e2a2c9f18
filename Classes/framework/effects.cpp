// effects.cpp - skeleton nodes, particle bursts and button motions for the screens.
#include "framework/effects.h"

#include "core/actions.h"
#include "core/node.h"
#include "shell/layout.h"
#include "particles/particle_system.h"
#include "skeleton/skeleton_node.h"

// Turns design units into nodes and actions that fit the screen. The node makers place and scale a
// node, hang it on the parent and hand it back; the action makers return an action that moves
// nothing until a node runs it.
kite::SkeletonNode* addSkeleton(kite::Node& parent, const std::string& json,
                                const std::string& atlas, float x, float y, int z, float scale) {
    kite::SkeletonNode* skeleton = kite::SkeletonNode::create(json, atlas, 1.0f);
    skeleton->setPosition(designPoint(x, y));
    skeleton->setScale(POSX() * scale, POSY() * scale);
    parent.addChild(skeleton, z);
    return skeleton;
}

void playOnceThenLoop(kite::Node* skeleton, const char* once, const char* loop) {
    // A node that is not a skeleton, or a null one, fails this cast and is left alone.
    auto* rig = dynamic_cast<kite::SkeletonNode*>(skeleton);
    if (!rig) return;
    rig->clearTrack(0);
    rig->addAnimation(0, once, false);
    rig->addAnimation(0, loop, true);
}

kite::Node* spawnParticles(kite::Node& parent, const std::string& file, kite::Vec2 position,
                           int z) {
    kite::ParticleSystem* particles = kite::ParticleSystem::create(file);
    // The position is used as it comes, so a caller with design coordinates must convert it first.
    particles->setPosition(position);
    particles->setScale(POSX(), POSY());
    parent.addChild(particles, z);
    return particles;
}

kite::Action* bounceTo(float seconds, float x, float y) {
    return kite::EaseBounceOut::create(kite::MoveTo::create(seconds, designPoint(x, y)));
}

kite::Action* jumpInPlace(float seconds, float height, int jumps) {
    return kite::JumpBy::create(seconds, {0, 0}, height * POSY(), jumps);
}

kite::Action* pressPulse() {
    // Both targets are absolute, so the node ends at design scale 1 whatever scale it had before
    // the press.
    return kite::Sequence::create(kite::ScaleTo::create(0.1f, designScale(0.5f)),
                                  kite::ScaleTo::create(0.1f, designScale(1.0f)));
}
