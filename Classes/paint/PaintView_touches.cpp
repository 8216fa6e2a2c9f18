// PaintView_touches.cpp - the paint scene's touches: leaving, the panel arrows, the
// tool buttons, swatches and thumbnails, strokes into the painting surface and the
// praise while painting.
#include <algorithm>
#include <cmath>

#include "audio/audio.h"
#include "core/actions.h"
#include "core/director.h"
#include "core/log.h"
#include "core/random.h"
#include "paint/PaintView.h"
#include "paint/paint_tables.h"
#include "shell/globals.h"
#include "shell/layout.h"

namespace {

// Taps change the selection and moves paint with it. A tap on the close button ends the handling;
// otherwise arrows, tools, swatches and thumbnails are each tested in turn. The choices meet in a
// single brush_ sprite, whose colour, blend and scale decide what stroke stamps into surface_. A
// colour chosen while erasing, or any new page, brings the pencil back.
constexpr const char* kTapButton = "tap button.mp3";

// Ends the wobble of every item and stands it upright; reveals keep running.
void stopWobbles(const std::array<kite::Sprite*, 10>& items) {
    // The stop can catch an item anywhere between 3 and -3 degrees, so its rotation has to be
    // reset by hand.
    for (kite::Sprite* item : items) {
        item->stopActionByTag(kWobbleTag);
        item->setRotation(0);
    }
}

}  // namespace

// --- leaving ---

void PaintView::onBackKey() {
    if (isComeFromLevel) return ActivityLayer::onBackKey();
    leave();
}

void PaintView::leave() {
    kite::Director& director = kite::Director::instance();
    if (director.hasPendingChange()) return;  // already leaving (a second finger, the back key)
    // Run by itself (no scene below to go back to): popping would end the last scene.
    if (director.sceneCount() < 2) return Level_Complete();
    // Raised before the pop, so the flag is already set when the scene below runs again.
    if (isGardenView)
        GardenViewPaint = true;
    else
        ToyViewPaint = true;
    director.popScene();
}

// --- touches ---

void PaintView::touchBegan(kite::Vec2 point) {
    // Returns at once, so a tap that leaves the scene cannot also choose something under the
    // button.
    if (close_ && hits(*close_, point)) return leave();
    arrowTouches(point);
    for (size_t t = 0; t < buttons_.size(); ++t) {
        kite::Sprite* button = buttons_[t];
        // The selected button pulses, so it ignores the tap.
        if (button->numberOfRunningActions() == 0 && hits(*button, point)) {
            // chooseTool moves the pulse to another button, which changes the very test this loop
            // makes; the break ends it before that matters.
            chooseTool(static_cast<PaintTool>(t));
            break;
        }
    }
    for (int n = 1; n <= kPaintColours; ++n)
        if (hits(*swatch(n), point)) chooseColour(n);
    for (int n = 1; n <= kPaintPages; ++n)
        if (hits(*thumbnail(n), point)) choosePage(n);
}

void PaintView::touchEnded(kite::Vec2 point) {
    kite::logLine("PaintView touch ended at (%.1f, %.1f)", point.x, point.y);
}

void PaintView::onTouchesMoved(const kite::TouchList& touches) {
    ActivityLayer::onTouchesMoved(touches);
    // front() needs at least one touch. Only the first touch of the list paints.
    if (touches.empty()) return;
    const kite::Touch& touch = *touches.front();
    // Joining the previous location to the current one leaves no gaps in a fast stroke. Since only
    // moves paint, a tap without movement leaves no mark.
    stroke(touch.previousLocation(), touch.location());
    praise();
}

// --- panels ---

void PaintView::arrowTouches(kite::Vec2 point) {
    for (PaintPanel* panel : {&thumbs_, &swatches_}) {
        if (panel->up->opacity() == kLit && hits(*panel->up, point)) turnPage(*panel, +1);
        if (panel->down->opacity() == kLit && hits(*panel->down, point)) turnPage(*panel, -1);
    }
}

void PaintView::turnPage(PaintPanel& panel, int step) {
    kite::audio().stopAllEffects();
    kite::audio().playEffect(kTapButton);
    // The clamp keeps the page in range whatever the step. On the colours panel, 1 + 1 gives 2,
    // the last page: the up arrow dims and the down arrow lights.
    panel.page = std::clamp(panel.page + step, 1, panel.pages);
    panel.up->setOpacity(panel.page < panel.pages ? kLit : kDimmed);
    panel.down->setOpacity(panel.page > 1 ? kLit : kDimmed);
    // Every item is hidden first and only the new page is revealed. Wobbles are left running, so
    // the selected item still wobbles when its page returns.
    for (kite::Sprite* item : panel.items) {
        // A reveal still running from a quick earlier turn would bring it back.
        item->stopActionByTag(kRevealTag);
        item->setScale(0);
    }
    // For thumbnails on page 3, first is 8 and last is min(12, 10) = 10, so only items 9 and 10
    // appear; without the min the loop would run past the array.
    const int first = (panel.page - 1) * panel.perPage;
    const int last = std::min(first + panel.perPage, static_cast<int>(panel.items.size()));
    for (int i = first; i < last; ++i) panel.items[static_cast<size_t>(i)]->runAction(reveal());
}

// --- tools, colours, pages ---

void PaintView::setBrushFor(PaintTool tool) {
    // Leaves the colour alone, so the chosen colour is still on the brush after a spell of
    // erasing.
    const ToolSetting& setting = kTools[tool];
    brush_->setBlendFunc(setting.blend);
    brush_->setScale(designScale(setting.scale));
}

void PaintView::pulseOnly(PaintTool tool) {
    for (kite::Sprite* button : buttons_) {
        // Idle buttons must end up with no running action, because touchBegan takes a tap only
        // from such a button.
        button->stopAllActions();
        button->setScale(1.0f);
    }
    buttons_[tool]->runAction(pulse());
}

void PaintView::chooseTool(PaintTool tool) {
    // Also stops the current swatch's wobble, so choosing a tool again does not stack a second one
    // on it.
    stopWobbles(swatches_.items);
    if (tool != kEraser) swatch(selectedColour_)->runAction(wobble());  // none while erasing
    tool_ = tool;
    kite::audio().stopAllEffects();
    kite::audio().playEffect(kTapButton);
    // Each tool's spoken hint plays on its first choice only, for as long as this scene lives.
    if (!hintPlayed_[tool]) {
        hintPlayed_[tool] = true;
        kite::audio().playEffect(kTools[tool].hint);
    }
    setBrushFor(tool);
    pulseOnly(tool);
}

void PaintView::switchToPencil() {
    tool_ = kPencil;
    pulseOnly(kPencil);
    setBrushFor(kPencil);
}

void PaintView::chooseColour(int n) {
    kite::audio().stopAllEffects();
    kite::audio().playEffect("color tap.mp3");
    stopWobbles(swatches_.items);
    swatch(n)->runAction(wobble());
    selectedColour_ = n;
    brush_->setBlendFunc(kite::kBlendPremultiplied);
    // Only the eraser gives way to the pencil; with the brush selected, the tool stays the brush.
    if (isEraserMode()) switchToPencil();
    brush_->setColor(kColours[static_cast<size_t>(n - 1)]);
}

void PaintView::choosePage(int n) {
    kite::audio().stopAllEffects();
    kite::audio().playEffect("image select tap.mp3");
    // Any tool, the brush included, falls back to the pencil on a new page.
    switchToPencil();
    stopWobbles(thumbs_.items);
    // Wipes all paint to transparent, even when the thumbnail tapped is that of the page already
    // shown.
    surface_->clear(0, 0, 0, 0);
    thumbnail(n)->runAction(wobble());
    // The line art is replaced, not reloaded, so a pointer taken earlier from page() no longer
    // refers to the sprite on show.
    removeChild(page_);
    page_ = addSprite(*this, pageFile(n), 512, 384, 10, fullScale());
}

// --- painting ---

void PaintView::stroke(kite::Vec2 from, kite::Vec2 to) {
    // Points from the finger back to the start, so f runs from near 1 down to 0 as the stamps
    // approach the finger.
    const kite::Vec2 back{from.x - to.x, from.y - to.y};
    const float d = std::hypot(back.x, back.y);
    // One pass for the whole move: stamps one unit apart, the last on the finger.
    surface_->begin();
    // For a move of 2.5 units n runs 2, 1, 0 and f is 0.8, 0.4, 0: stamps at 0.5, 1.5 and 2.5
    // along the way. With no distance there is one stamp, and f is set to 0 to avoid dividing by
    // zero.
    for (int n = static_cast<int>(d); n >= 0; --n) {
        const float f = d > 0 ? static_cast<float>(n) / d : 0.0f;
        brush_->setPosition(to.x + back.x * f, to.y + back.y * f);
        surface_->drawNode(*brush_);
    }
    surface_->end();
}

void PaintView::praise() {
    // Drawn before the other conditions are looked at, so each move event uses up one random
    // number whatever the tool or lock.
    const bool drawn = kite::random().uniform(kPraiseOdds) == kPraiseHit;
    if (!drawn || isEraserMode() || praiseLock_) return;
    praiseLock_ = true;
    scheduleOnce(&PaintView::releasePraiseLock, kPraiseLockSeconds);
    kite::audio().stopAllEffects();
    kite::audio().playEffect(kPraise[static_cast<size_t>(praiseCounter_)]);
    // Wraps at the table's size, so the counter is always a valid index for the next line.
    praiseCounter_ = (praiseCounter_ + 1) % static_cast<int>(kPraise.size());
}

void PaintView::releasePraiseLock() { praiseLock_ = false; }
