// layout.cpp - design-space factors, touch points and the menu-screen zoom.
#include "shell/layout.h"

#include "core/actions.h"
#include "core/director.h"
#include "core/layer.h"
#include "shell/globals.h"

float layoutFactorX(kite::Size win) {
    return win.width < win.height ? win.width / 768.0f : win.width / 1024.0f;
}

float layoutFactorY(kite::Size win) {
    return win.width > win.height ? win.height / 768.0f : win.height / 1024.0f;
}

float POSX() { return layoutFactorX(kite::Director::instance().winSize()); }
float POSY() { return layoutFactorY(kite::Director::instance().winSize()); }

kite::Vec2 designPoint(float x, float y) { return {POSX() * x, POSY() * y}; }

float designScale(float k) { return k * (POSX() + POSY()) / 2.0f; }

void setFullScreenScale(kite::Node& node) { node.setScale(POSX(), POSY()); }

kite::Vec2 touchPointIn(const kite::Layer& layer, const kite::TouchList& touches) {
    if (touches.empty()) return {};
    return layer.convertTouchToNodeSpace(*touches.front());
}

bool hits(const kite::Node& node, kite::Vec2 point) {
    return node.boundingBox().contains(point);
}

namespace {
constexpr kite::Vec2 kZoomAnchor{0.5f, 1.0f};
}

// The host's callback stores ScalePixels before it raises the flag. The set-up
// lowers the flag before it reads the value, so a value that lands in between is
// either read here or animated in by the next poll, never dropped.
void setupViewZoom(kite::Layer& layer) {
    IsScaleWithAnimation.store(false);
    layer.setAnchorPoint(kZoomAnchor);
    layer.setScaleY(ScalePixels.load() / 100.0f);
}

void pollViewZoom(kite::Layer& layer) {
    if (!IsScaleWithAnimation.exchange(false)) return;
    layer.setAnchorPoint(kZoomAnchor);
    layer.runAction(kite::ScaleTo::create(0.5f, 1.0f, ScalePixels.load() / 100.0f));
}
