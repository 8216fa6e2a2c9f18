// DressupView.h - the dress-up (activity 3): a baby standing in a room, dressed by
// tapping five category buttons (hair, cap, glasses, dress, shoes).
//
// Each tap on a button puts the next item of its cycle on the baby (table in
// DressupView.cpp) with a click, a sparkle and now and then a spoken compliment:
// the sparkle cancels the compliment of an earlier tap, so of quick taps only the
// last one speaks, and after a compliment the next waits 3 s (callSound, a timer,
// so a sparkle's stopAllActions cannot cancel it). The column of buttons slides in
// from the left. The worn cap can be dragged with one finger (never with its
// finger below y = 150), and turned, resized (0.5 to 1.5) and moved with two; the
// cap picture 14 (the start picture) cannot be dragged. A new cap starts from the
// head again. The live face is the overlay Dressup_View, kept in `dress`.
//
// When every category has been tried, the touch that completes them and every
// later touch opens the settings panel with the home item pulsing, and "openLevelNo"
// moves from 3 to 4. The activity never leaves by itself: home or the back key.
// No skeleton and no idle escalation.
//
// Touches: every touch that begins is kept in the list of touches down (a copy of
// its id and positions; the engine's touch objects do not outlive their event)
// until it ends; the buttons and the cap are hit-tested with the first touch of an
// event. Multi-touch is switched on at the host for this scene.
//
// Depends on: ActivityLayer.h (panel, back key, analytics), Dressup_View.h,
// globals.h (`dress`, the progress chain), layout.h, effects.h, audio/audio.h,
// core/actions.h, core/random.h, platform/host_bridge.h, scene_registry.h
// (registered as "DressupView").
#pragma once

#include <array>
#include <vector>

#include "framework/ActivityLayer.h"

class Dressup_View;

// The five categories, in the order their buttons stand in the column.
enum DressCategory { kHair, kCap, kGlasses, kDress, kShoes, kCategoryCount };

// The cap picture that cannot be dragged (also the one worn at the start).
inline constexpr int kFixedCap = 14;

struct DressupState {
    // Item number of each category (advanced before it is shown; hair: the next
    // hair to show, 12 = back to the default hair on the next tap).
    std::array<int, kCategoryCount> number{1, 1, 1, 1, 1};
    std::array<bool, kCategoryCount> used{};
    int capWorn = kFixedCap;  // the number of the cap picture the baby wears
    bool draggingCap = false;
    bool trackingRotation = false;
    float previousAngle = 0;  // degrees
    bool complimentAllowed = true;
};

// One finger that is down: its id and its last two positions in the layer's space.
struct HeldTouch {
    int id;
    kite::Vec2 current, previous;
};

class DressupView : public ActivityLayer {
public:
    DressupView();
    ~DressupView() override;
    static DressupView* create();
    static kite::Scene* scene();

    const DressupState& state() const { return state_; }
    const std::vector<HeldTouch>& touchesDown() const { return touches_; }
    kite::Sprite* button(DressCategory c) const { return buttons_[c]; }
    // The sprite that shows a category's item on the baby.
    kite::Sprite* worn(DressCategory c) const { return worn_[c]; }
    kite::Sprite* defaultHair() const { return defaultHair_; }
    kite::Sprite* body() const { return body_; }
    kite::Sprite* panel() const { return panel_; }
    Dressup_View* face() const { return face_; }
    kite::Node* sparkle() const { return sparkle_; }
    bool capDraggable() const { return state_.capWorn != kFixedCap; }

    // Sparkle, click of the sparkle and, 0.3 s later, a compliment if allowed.
    void Item_Change_Particle();
    void AppreciationVocal();
    // Allows compliments again.
    void callSound();

    void onTouchesBegan(const kite::TouchList& touches) override;
    void onTouchesMoved(const kite::TouchList& touches) override;
    void onTouchesEnded(const kite::TouchList& touches) override;
    void onTouchesCancelled(const kite::TouchList& touches) override;

protected:
    bool build() override;
    void touchBegan(kite::Vec2 point) override;
    void touchEnded(kite::Vec2 point) override;

private:
    void addElements();
    void slideIn();
    void breathe(kite::Sprite* sprite, float x, float y);

    void wear(DressCategory c);
    void wearHair();
    void pulse(kite::Sprite* button);
    void openWhenAllTried();

    void holdTouches(const kite::TouchList& touches);
    void releaseTouches(const kite::TouchList& touches);
    HeldTouch* held(int id);
    void turnAndPinchCap();
    void dragCap(const HeldTouch& finger);

    DressupState state_;
    std::vector<HeldTouch> touches_;
    std::array<kite::Sprite*, kCategoryCount> buttons_{};
    std::array<kite::Sprite*, kCategoryCount> worn_{};
    kite::Sprite* defaultHair_ = nullptr;
    kite::Sprite* body_ = nullptr;
    kite::Sprite* panel_ = nullptr;
    Dressup_View* face_ = nullptr;
    kite::Node* sparkle_ = nullptr;
};
