// effects.cpp - skeleton nodes, particle bursts and button motions for the menu screens.
#include "effects.h"

#include "core/actions.h"
#include "core/node.h"
#include "layout.h"
#include "particles/particle_system.h"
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
    kite::ParticleSystem* particles = kite::ParticleSystem::create(file);
    particles->setPosition(position);
    particles->setScale(POSX(), POSY());
    parent.addChild(particles, z);
    return particles;
}

namespace {

// Runs `inner` from where the node was when it started and adds what other actions
// moved the node since, so two motions on one node sum up instead of taking turns.
class AddedMotion : public kite::TimedAction {
public:
    explicit AddedMotion(kite::Action* inner) : TimedAction(inner->duration()), inner_(inner) {}

    kite::Action* clone() const override { return kite::make<AddedMotion>(inner_->clone()); }

    void start(kite::Node* target) override {
        TimedAction::start(target);
        inner_->start(target);
        innerRunning_ = true;
        others_ = {};
        last_ = target->position();
    }

    void stop() override {
        TimedAction::stop();
        if (!innerRunning_) return;
        innerRunning_ = false;
        inner_->stop();
    }

    void update(float t) override {
        others_ = others_ + (target()->position() - last_);
        inner_->update(t);
        target()->setPosition(target()->position() + others_);
        last_ = target()->position();
    }

private:
    kite::RefPtr<kite::Action> inner_;
    bool innerRunning_ = false;
    kite::Vec2 others_;  // displacement by other actions since this one started
    kite::Vec2 last_;    // where this action left the node
};

}  // namespace

kite::Action* addedMotion(kite::Action* motion) { return kite::make<AddedMotion>(motion); }

kite::Action* bounceTo(float seconds, float x, float y) {
    return kite::EaseBounceOut::create(kite::MoveTo::create(seconds, designPoint(x, y)));
}

kite::Action* jumpInPlace(float seconds, float height, int jumps) {
    return addedMotion(kite::JumpBy::create(seconds, {0, 0}, height * POSY(), jumps));
}

kite::Action* pressPulse() {
    return kite::Sequence::create(kite::ScaleTo::create(0.1f, designScale(0.5f)),
                                  kite::ScaleTo::create(0.1f, designScale(1.0f)));
}
