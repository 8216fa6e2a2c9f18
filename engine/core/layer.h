// layer.h - full-screen layers, coloured layers and scenes.
//
// A Layer covers the design area (its content size is the director's design size),
// is placed by its lower-left corner and scales and rotates about its anchor
// (default (0.5, 0.5): its centre). Layers are where input arrives: touches, the
// back key and accelerometer samples, each switched on per layer (see input.h).
// ColorLayer fills its box with one colour. Scene is the root of a tree that the
// director runs; its name (the screen's class name) is reported when it starts.
// Depends on: node.h, input.h.
#pragma once

#include <optional>

#include "core/input.h"
#include "core/node.h"

namespace kite {

class Layer : public Node {
public:
    static Layer* create();
    Layer();
    ~Layer() override;
    const char* typeName() const override { return "Layer"; }

    // --- touches ---
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchPriority(int priority);
    int touchPriority() const { return touchPriority_; }
    void setTouchMode(TouchMode mode);
    TouchMode touchMode() const { return touchMode_; }
    // AllAtOnce mode: the touches of one event.
    virtual void onTouchesBegan(const TouchList& touches) { (void)touches; }
    virtual void onTouchesMoved(const TouchList& touches) { (void)touches; }
    virtual void onTouchesEnded(const TouchList& touches) { (void)touches; }
    virtual void onTouchesCancelled(const TouchList& touches) { (void)touches; }
    // OneByOne mode: return true to claim the touch.
    virtual bool onTouchBegan(Touch& touch) { (void)touch; return false; }
    virtual void onTouchMoved(Touch& touch) { (void)touch; }
    virtual void onTouchEnded(Touch& touch) { (void)touch; }
    virtual void onTouchCancelled(Touch& touch) { (void)touch; }

    // --- back key ---
    void setBackKeyEnabled(bool on);
    bool isBackKeyEnabled() const { return backKeyEnabled_; }
    virtual void onBackKey() {}

    // --- accelerometer ---
    void setAccelerometerEnabled(bool on);
    bool isAccelerometerEnabled() const { return accelEnabled_; }
    // Least time between two samples delivered to this layer (0: every sample). A
    // sample that arrives sooner is held, the latest one replacing the one before, and
    // delivered when the interval ends (stamped with that time), as a device that
    // reports continuously would deliver it: a tilt that is held is never lost.
    void setAccelerometerInterval(double seconds) { accelInterval_ = seconds; }
    double accelerometerInterval() const { return accelInterval_; }
    virtual void onAcceleration(const Acceleration& sample) { (void)sample; }
    // Input's gate for the per-layer interval: true to deliver `sample` now (recorded
    // as the last delivery); false when it is held instead.
    bool takeAccelerationSample(const Acceleration& sample);
    // Input's clock for the held sample: `dt` more seconds have passed; the held sample
    // once its interval has ended (recorded as delivered), else nothing.
    std::optional<Acceleration> dueHeldSample(double dt);

    void onEnter() override;
    void onExit() override;

private:
    void syncListeners(bool running);

    int touchPriority_ = kLayerTouchPriority;
    TouchMode touchMode_ = TouchMode::AllAtOnce;
    bool touchEnabled_ = false;
    bool backKeyEnabled_ = false;
    bool accelEnabled_ = false;
    bool listening_ = false;
    double accelInterval_ = 0;
    double lastAccel_ = -1e300;
    std::optional<Acceleration> held_;  // arrived inside the interval, not yet delivered
    double heldWait_ = 0;               // seconds until the interval ends
};

class ColorLayer : public Layer {
public:
    static ColorLayer* create(Color4B color);
    static ColorLayer* create(Color4B color, float width, float height);
    explicit ColorLayer(Color4B color);
    const char* typeName() const override { return "ColorLayer"; }

    // Sets rgb and opacity together.
    void setColor4(Color4B c);
    Color4B color4() const;
    void draw(Canvas& canvas, const Affine& world) override;

private:
    BlendFunc blend_ = kBlendPremultiplied;
};

class Scene : public Node {
public:
    static Scene* create();
    static Scene* create(std::string_view name);
    Scene();
    const char* typeName() const override { return "Scene"; }
    // Wraps one layer in a new scene named `name`.
    static Scene* wrap(Layer* layer, std::string_view name);
};

}  // namespace kite
