// screen_layer.h - what every screen layer of the game shares.
//
// ScreenLayer keeps the screen's current touch point: each touch event stores its
// first touch, converted into the layer's own space, before the screen's handler
// runs. It is also the one way a screen leaves: leave() builds the next scene once
// and replaces the running one with it; from then on the screen takes no more back
// keys and further leave() calls do nothing, so two back keys or taps on home in
// one frame (before the replacement takes effect) build one next screen, not two. wrapScreen<T>(name) builds a screen's scene: a new scene named after the
// screen class (the name reported in traces and dumps) holding a new T.
// addSprite() places a picture by design position with its z and scale.
//
// Depends on: core/layer.h, core/sprite.h, core/director.h, layout.h.
#pragma once

#include <functional>
#include <string>

#include "core/layer.h"
#include "core/sprite.h"

class ScreenLayer : public kite::Layer {
public:
    // The last touch point, in this layer's space.
    kite::Vec2 touchPoint() const { return touchPoint_; }

    void onTouchesBegan(const kite::TouchList& touches) override;
    void onTouchesMoved(const kite::TouchList& touches) override;
    void onTouchesEnded(const kite::TouchList& touches) override;

    // Unless the screen is already leaving: runs `next` (the leaving steps, which
    // return the scene to show), replaces the running scene with its result, turns
    // the back key off and marks the screen as leaving. A `next` that yields no scene
    // leaves nothing and the screen stays as it was. True when the scene was replaced.
    bool leave(const std::function<kite::Scene*()>& next);
    bool isLeaving() const { return leaving_; }

protected:
    // The screen's own reactions, after the touch point was stored.
    virtual void touchBegan(kite::Vec2 point) { (void)point; }
    virtual void touchMoved(kite::Vec2 point) { (void)point; }
    virtual void touchEnded(kite::Vec2 point) { (void)point; }

private:
    kite::Vec2 touchPoint_;
    bool leaving_ = false;
};

// A new scene named `name` holding a new T; nullptr when T fails to build.
template <class T>
kite::Scene* wrapScreen(const char* name) {
    T* layer = T::create();
    return layer ? kite::Scene::wrap(layer, name) : nullptr;
}

// Scale (POSX, POSY): full-screen pictures and most screen elements.
kite::Vec2 fullScale();
// Uniform scale k in design units, as a pair.
kite::Vec2 uniformScale(float k);

// Adds the picture `file` to `parent` at design position (x, y).
kite::Sprite* addSprite(kite::Node& parent, const std::string& file, float x, float y, int z,
                        kite::Vec2 scale);
