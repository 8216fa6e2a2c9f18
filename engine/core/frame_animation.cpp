// frame_animation.cpp - flip-book frames and the action that shows them.
#include "core/frame_animation.h"

#include <algorithm>
#include <cmath>

#include "core/node.h"
#include "core/texture_cache.h"

namespace kite {

// A FrameAnimation holds the frames and timing, and PlayFrames turns the progress it is given,
// from 0 to 1, into an index into those frames. start() remembers the sprite's own frame, update()
// swaps frames as the index changes, and stop() may put the remembered one back.
FrameAnimation* FrameAnimation::create(float delay, unsigned loops) {
    return create({}, delay, loops);
}

FrameAnimation* FrameAnimation::create(std::vector<SpriteFrame> frames, float delay,
                                       unsigned loops) {
    FrameAnimation* a = make<FrameAnimation>();
    a->frames_ = std::move(frames);
    a->delay_ = delay;
    a->loops_ = loops;
    return a;
}

FrameAnimation* FrameAnimation::fromFiles(const std::vector<std::string>& files, float delay,
                                          unsigned loops) {
    FrameAnimation* a = create(delay, loops);
    TextureCache::instance().preload(files);  // the frames decode side by side
    for (const std::string& f : files) a->addFrameFile(f);
    return a;
}

void FrameAnimation::addFrameFile(const std::string& file) {
    frames_.push_back(SpriteFrame::fromFile(file));
}

float FrameAnimation::duration() const {
    // Four frames of 0.1 s played twice last 0.8 s; an empty list or zero loops gives 0.
    return static_cast<float>(frames_.size()) * delay_ * static_cast<float>(loops_);
}

PlayFrames* PlayFrames::create(FrameAnimation* animation) {
    return make<PlayFrames>(animation);
}

// The duration is passed to the base once, here, so the animation should have its frames, delay
// and loops before the action is made.
PlayFrames::PlayFrames(FrameAnimation* animation)
    : TimedAction(animation ? animation->duration() : 0), animation_(animation) {}

Action* PlayFrames::clone() const { return create(animation_.get()); }

Action* PlayFrames::reverse() const {
    if (!animation_) return nullptr;
    // Reverses a copy, since other actions may be playing the same animation.
    std::vector<SpriteFrame> frames = animation_->frames();
    std::reverse(frames.begin(), frames.end());
    FrameAnimation* back = FrameAnimation::create(std::move(frames), animation_->delay(),
                                                  animation_->loops());
    back->setRestoreOriginalFrame(animation_->restoresOriginalFrame());
    return create(back);
}

void PlayFrames::start(Node* target) {
    TimedAction::start(target);
    // No index equals -1, so the first update after a start sets a frame.
    shown_ = -1;
    if (auto* s = dynamic_cast<Sprite*>(target)) original_ = s->frame();
}

void PlayFrames::stop() {
    auto* s = dynamic_cast<Sprite*>(target());
    if (s && animation_ && animation_->restoresOriginalFrame() && original_.texture)
        s->setFrame(original_);
    TimedAction::stop();
}

void PlayFrames::update(float t) {
    auto* s = dynamic_cast<Sprite*>(target());
    if (!s || !animation_ || animation_->frames().empty()) return;
    const size_t count = animation_->frames().size();
    const size_t total = count * std::max(1u, animation_->loops());
    // With 3 frames and 2 loops total is 6: t = 0.7 gives 4, and 4 % 3 shows frame 1. At t = 1 the
    // value 6 is capped to 5, which shows frame 2 instead of wrapping to the first.
    const auto at = static_cast<size_t>(std::clamp(t, 0.0f, 1.0f) * static_cast<float>(total));
    const int index = static_cast<int>(std::min(at, total - 1) % count);
    if (index == shown_) return;
    shown_ = index;
    s->setFrame(animation_->frames()[static_cast<size_t>(index)]);
}

}  // namespace kite
