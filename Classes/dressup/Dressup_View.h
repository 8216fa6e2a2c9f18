// Dressup_View.h - the dress-up baby's live face: a full-screen overlay layer of
// separate face pictures that blink, breathe and look towards the finger.
//
// Inside the overlay an invisible head group (405 x 800, placed by its lower-left
// corner) bobs up and down as the baby breathes (BreathExpression, every 3 s); an
// invisible face group inside it holds the sixteen face parts, each with its rest
// position remembered. The eyelids blink every 5 s (eyeBlink: frames 1, 2, 3 at
// 0.1 s each, ending on the open frame 3). While a finger moves, the blinking stops
// and each eyeball leans a little towards the finger (Move_Animation); when the
// finger lifts, the parts go back to rest in 0.3 s and the blinking starts again
// (Stop_Animation). DressupView makes the overlay, keeps it in the global `dress`
// and hides or shows its default hair when the hair changes.
//
// The overlay listens to touches by itself, at the layer priority, beside the scene.
// Positions are design units converted through designPoint().
//
// Depends on: screen_layer.h, layout.h, core/actions.h, core/frame_animation.h,
// core/log.h.
#pragma once

#include <array>
#include <string>

#include "shell/screen_layer.h"

namespace kite {
class ColorLayer;
}

// The face parts, in the order they are added (equal z draw in this order).
enum FacePart {
    kFace,
    kFaceDefaultHair,
    kLeftEar,
    kRightEar,
    kLeftEyeShadow,
    kRightEyeShadow,
    kLeftEyebrow,
    kRightEyebrow,
    kLeftEyeWhite,
    kRightEyeWhite,
    kLeftEyeball,
    kRightEyeball,
    kLeftEyelid,
    kRightEyelid,
    kNose,
    kLips,
    kFacePartCount
};

// A file name from a pattern with one %d (the numbered pictures and compliments).
std::string numberedFile(const char* pattern, int n);

class Dressup_View : public ScreenLayer {
public:
    static Dressup_View* create();
    bool init() override;

    // Timer targets.
    void eyeBlink();
    void BreathExpression();
    // Eyes lean towards `point` (the overlay's space), blinking stops.
    void Move_Animation(kite::Vec2 point);
    // Parts back to rest in 0.3 s; blinking every 5 s again.
    void Stop_Animation();

    kite::Sprite* part(FacePart p) const { return parts_[p]; }
    kite::Vec2 restPosition(FacePart p) const { return rest_[p]; }
    kite::ColorLayer* headGroup() const { return head_; }
    kite::ColorLayer* faceGroup() const { return face_; }
    // The overlay's own default hair, hidden while a chosen hair is worn.
    void showDefaultHair(bool shown);

protected:
    void touchMoved(kite::Vec2 point) override { Move_Animation(point); }
    void touchEnded(kite::Vec2 point) override;

private:
    void startBlinking();

    kite::ColorLayer* head_ = nullptr;
    kite::ColorLayer* face_ = nullptr;
    std::array<kite::Sprite*, kFacePartCount> parts_{};
    std::array<kite::Vec2, kFacePartCount> rest_{};
};
