// DressupView_touch.cpp - the dress-up's touches: the list of fingers down, the
// buttons, the cap's one- and two-finger gestures and the panel that opens by
// itself once every category has been tried.
#include <algorithm>
#include <cmath>

#include "core/actions.h"
#include "core/log.h"
#include "dressup/DressupView.h"
#include "shell/globals.h"
#include "shell/layout.h"

namespace {

// The buttons in the order a touch tests them.
constexpr std::array<DressCategory, kCategoryCount> kTestOrder = {kCap, kDress, kGlasses, kHair,
                                                                  kShoes};

constexpr float kCapFloorY = 150;  // the dragging finger cannot take the cap lower
constexpr float kCapMinScale = 0.5f;
constexpr float kCapMaxScale = 1.5f;
constexpr float kDegreesPerRadian = 57.29578f;

constexpr float kHomePulseScale = 0.9f;
constexpr float kHomePulseHalf = 0.15f;

kite::Vec2 midpoint(kite::Vec2 a, kite::Vec2 b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

float distance(kite::Vec2 a, kite::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

// --- the list of touches down ---

HeldTouch* DressupView::held(int id) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [id](const HeldTouch& t) { return t.id == id; });
    return it == touches_.end() ? nullptr : &*it;
}

// New fingers join the list; fingers of the event take their new positions, and
// fingers that are not in it stand still.
void DressupView::holdTouches(const kite::TouchList& touches) {
    for (HeldTouch& t : touches_) t.previous = t.current;
    for (const kite::Touch* touch : touches) {
        const kite::Vec2 now = convertTouchToNodeSpace(*touch);
        const kite::Vec2 before = convertToNodeSpace(touch->previousLocation());
        if (HeldTouch* t = held(touch->id))
            *t = {touch->id, now, before};
        else
            touches_.push_back({touch->id, now, before});
    }
}

void DressupView::releaseTouches(const kite::TouchList& touches) {
    for (const kite::Touch* touch : touches)
        std::erase_if(touches_, [touch](const HeldTouch& t) { return t.id == touch->id; });
}

void DressupView::onTouchesBegan(const kite::TouchList& touches) {
    holdTouches(touches);
    ActivityLayer::onTouchesBegan(touches);
}

void DressupView::onTouchesMoved(const kite::TouchList& touches) {
    holdTouches(touches);
    ActivityLayer::onTouchesMoved(touches);
    if (!state_.draggingCap || touches.empty()) return;
    if (touches.size() >= 2 && touches_.size() >= 2) {
        turnAndPinchCap();
    } else if (const HeldTouch* finger = held(touches.front()->id)) {
        dragCap(*finger);
    }
}

void DressupView::onTouchesEnded(const kite::TouchList& touches) {
    ActivityLayer::onTouchesEnded(touches);
    releaseTouches(touches);
}

// A cancelled finger is gone like a lifted one.
void DressupView::onTouchesCancelled(const kite::TouchList& touches) { onTouchesEnded(touches); }

// --- touch began: the cap, then the buttons ---

void DressupView::touchBegan(kite::Vec2 point) {
    if (capDraggable() && hits(*worn_[kCap], point)) {
        hideSettingPanel();
        state_.draggingCap = true;
        return;
    }
    for (DressCategory c : kTestOrder) {
        if (!hits(*buttons_[c], point)) continue;
        wear(c);
        break;
    }
    openWhenAllTried();
}

// Every category tried: the panel opens with home pulsing, on this touch and on
// every later one; the progress counter moves once, from 3 to 4.
void DressupView::openWhenAllTried() {
    if (!std::all_of(state_.used.begin(), state_.used.end(), [](bool u) { return u; })) return;
    if (!hasSettingPanel()) return;
    openSettingPanel();
    homeItem()->runAction(kite::RepeatForever::create(
        kite::Sequence::create(kite::ScaleTo::create(kHomePulseHalf, kHomePulseScale),
                               kite::ScaleTo::create(kHomePulseHalf, 1))));
    advanceProgress(params().activity);
}

// --- the cap's gestures ---

// The first two fingers of the list turn the cap by the change of their angle,
// resize it by the change of their distance (a step that would leave 0.5..1.5 is
// refused) and move it with their midpoint.
void DressupView::turnAndPinchCap() {
    kite::Sprite* cap = worn_[kCap];
    const HeldTouch& a = touches_[0];
    const HeldTouch& b = touches_[1];

    const float angle =
        std::atan2(a.current.x - b.current.x, a.current.y - b.current.y) * kDegreesPerRadian;
    if (state_.trackingRotation) cap->setRotation(cap->rotation() + angle - state_.previousAngle);
    state_.trackingRotation = true;
    state_.previousAngle = angle;

    const float before = distance(a.previous, b.previous);
    if (before > 0) {
        const float s = cap->scale() * distance(a.current, b.current) / before;
        if (s > designScale(kCapMinScale) && s < designScale(kCapMaxScale)) cap->setScale(s);
    }

    const kite::Vec2 now = midpoint(a.current, b.current);
    const kite::Vec2 then = midpoint(a.previous, b.previous);
    if (now.x != then.x || now.y != then.y) {
        const kite::Vec2 at = cap->position();
        cap->setPosition(at.x + now.x - then.x, at.y + now.y - then.y);
    }
}

// The finger that moved takes the cap along; below y 150 it only slides it sideways
// on that line.
void DressupView::dragCap(const HeldTouch& finger) {
    kite::Sprite* cap = worn_[kCap];
    const kite::Vec2 at = cap->position();
    const float dx = finger.current.x - finger.previous.x;
    const float dy = finger.current.y - finger.previous.y;
    const float floor = POSY() * kCapFloorY;
    if (finger.current.y < floor)
        cap->setPosition(at.x + dx, floor);
    else
        cap->setPosition(at.x + dx, at.y + dy);
}

// --- touch ended ---

void DressupView::touchEnded(kite::Vec2 point) {
    kite::logLine("touch ended x %.0f y %.0f", point.x / POSX(), point.y / POSY());
    showSettingPanel();
    state_.draggingCap = false;
    state_.trackingRotation = false;
}
