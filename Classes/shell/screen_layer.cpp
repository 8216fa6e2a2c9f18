// screen_layer.cpp - touch-point bookkeeping, leaving once and picture placement for
// screens.
#include "shell/screen_layer.h"

#include "core/director.h"
#include "shell/layout.h"

// Stores each touch as a point in the layer's space, hands it to the screen's own handler, ends a
// screen once and places sprites in design units. The touch overrides write touchPoint_ first, so
// touchPoint() already returns the new value inside the handlers.
void ScreenLayer::onTouchesBegan(const kite::TouchList& touches) {
    touchPoint_ = touchPointIn(*this, touches);
    touchBegan(touchPoint_);
}

void ScreenLayer::onTouchesMoved(const kite::TouchList& touches) {
    touchPoint_ = touchPointIn(*this, touches);
    touchMoved(touchPoint_);
}

void ScreenLayer::onTouchesEnded(const kite::TouchList& touches) {
    touchPoint_ = touchPointIn(*this, touches);
    touchEnded(touchPoint_);
}

bool ScreenLayer::leave(const std::function<kite::Scene*()>& next) {
    if (leaving_) return false;
    kite::Scene* scene = next();
    if (!scene) return false;
    // Set only once a scene exists, so after a null result a later call can run next() again.
    leaving_ = true;
    setBackKeyEnabled(false);
    kite::Director::instance().replaceScene(scene);
    return true;
}

kite::Vec2 fullScale() { return {POSX(), POSY()}; }

kite::Vec2 uniformScale(float k) {
    const float s = designScale(k);
    return {s, s};
}

kite::Sprite* addSprite(kite::Node& parent, const std::string& file, float x, float y, int z,
                        kite::Vec2 scale) {
    kite::Sprite* sprite = kite::Sprite::create(file);
    sprite->setPosition(designPoint(x, y));
    sprite->setScale(scale.x, scale.y);
    parent.addChild(sprite, z);
    return sprite;
}
