// frame_animation.h - flip-book animation of a sprite.
//
// A FrameAnimation is a list of sprite frames shown `delay` seconds each, played
// `loops` times; PlayFrames is the action that shows them on a Sprite target and,
// if asked, puts the original frame back when it ends. The animation is shared
// (reference counted) between the actions that play it.
// Depends on: action.h, sprite.h.
#pragma once

#include <string>
#include <vector>

#include "core/action.h"
#include "core/ref.h"
#include "core/sprite.h"

namespace kite {

class FrameAnimation : public RefCounted {
public:
    static FrameAnimation* create(float delay = 0.1f, unsigned loops = 1);
    static FrameAnimation* create(std::vector<SpriteFrame> frames, float delay,
                                  unsigned loops = 1);
    // One frame per picture file; the pictures not cached yet are decoded in parallel.
    static FrameAnimation* fromFiles(const std::vector<std::string>& files, float delay,
                                     unsigned loops = 1);

    void addFrame(const SpriteFrame& frame) { frames_.push_back(frame); }
    void addFrameFile(const std::string& file);
    const std::vector<SpriteFrame>& frames() const { return frames_; }
    float delay() const { return delay_; }
    void setDelay(float seconds) { delay_ = seconds; }
    unsigned loops() const { return loops_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    bool restoresOriginalFrame() const { return restore_; }
    void setRestoreOriginalFrame(bool on) { restore_ = on; }
    // frames * delay * loops.
    float duration() const;

private:
    std::vector<SpriteFrame> frames_;
    float delay_ = 0.1f;
    unsigned loops_ = 1;
    bool restore_ = false;
};

class PlayFrames : public TimedAction {
public:
    static PlayFrames* create(FrameAnimation* animation);
    explicit PlayFrames(FrameAnimation* animation);
    Action* clone() const override;
    Action* reverse() const override;
    void start(Node* target) override;
    void stop() override;
    void update(float t) override;
    FrameAnimation* animation() const { return animation_.get(); }

private:
    RefPtr<FrameAnimation> animation_;
    SpriteFrame original_;
    int shown_ = -1;
};

}  // namespace kite
