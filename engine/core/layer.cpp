// layer.cpp - layers, coloured layers, scenes.
#include "core/layer.h"

#include "core/director.h"

namespace kite {
namespace {

// Ties screen-covering nodes to the input registry and draws plain coloured boxes. The enable
// switches only record what is wanted; syncListeners() combines them with the running state, so a
// layer is registered with Input only while it runs. Accelerometer samples go through
// takeAccelerationSample(), which lets them out or holds them, and dueHeldSample() releases a held
// one as time passes. Both work on lastAccel_, held_ and heldWait_.
Input& input() { return Director::instance().input(); }

// Layers and scenes cover the design screen: placed by their lower-left corner,
// scaled and turned about their centre.
void coverScreen(Node& node) {
    // Position (0, 0) now puts the lower-left corner on the parent's origin, while the anchor
    // still sets the pivot for scale and rotation.
    node.setIgnoreAnchorForPosition(true);
    node.setAnchorPoint({0.5f, 0.5f});
    node.setContentSize(Director::instance().designSize());
}

}  // namespace

Layer* Layer::create() { return make<Layer>(); }

Layer::Layer() { coverScreen(*this); }

Layer::~Layer() { syncListeners(false); }

void Layer::setTouchEnabled(bool on) {
    touchEnabled_ = on;
    syncListeners(isRunning());
}

void Layer::setTouchPriority(int priority) {
    if (priority == touchPriority_) return;
    touchPriority_ = priority;
    // Only a registered layer has a place in the touch order that could change.
    if (listening_ && touchEnabled_) input().resortTouchListeners();
}

void Layer::setTouchMode(TouchMode mode) { touchMode_ = mode; }

void Layer::setBackKeyEnabled(bool on) {
    backKeyEnabled_ = on;
    syncListeners(isRunning());
}

void Layer::setAccelerometerEnabled(bool on) {
    accelEnabled_ = on;
    syncListeners(isRunning());
}

bool Layer::takeAccelerationSample(const Acceleration& sample) {
    // With an interval of 0.1 and the last delivery at 1.00, a sample at 1.04 leaves 0.06 to wait
    // and is held; one at 1.07 replaces it with 0.03 to wait. The first sample always passes,
    // because lastAccel_ starts at -1e300.
    const double wait = lastAccel_ + accelInterval_ - sample.timestamp;
    if (accelInterval_ > 0 && wait > 1e-9) {
        held_ = sample;
        heldWait_ = wait;
        return false;
    }
    held_.reset();  // a newer reading goes out now
    lastAccel_ = sample.timestamp;
    return true;
}

std::optional<Acceleration> Layer::dueHeldSample(double dt) {
    if (!held_) return std::nullopt;
    heldWait_ -= dt;
    if (heldWait_ > 1e-6) return std::nullopt;  // float frame steps fall a hair short
    Acceleration sample = *held_;
    held_.reset();
    // The interval's end becomes both the stamp and the last delivery: the sample held from 1.07
    // goes out as 1.10, and the next interval runs to 1.20.
    sample.timestamp = lastAccel_ = lastAccel_ + accelInterval_;
    return sample;
}

void Layer::syncListeners(bool running) {
    Input& in = input();
    // Registration is idempotent both ways, so this just states what should hold.
    if (running && touchEnabled_)
        in.addTouchListener(this);
    else
        in.removeTouchListener(this);
    if (running && backKeyEnabled_)
        in.addBackKeyListener(this);
    else
        in.removeBackKeyListener(this);
    if (running && accelEnabled_) {
        in.addAccelerometerListener(this);
    } else {
        in.removeAccelerometerListener(this);
        // Otherwise an old reading could come out after the layer is entered or switched on again.
        held_.reset();
    }
    listening_ = running;
}

void Layer::onEnter() {
    Node::onEnter();
    syncListeners(true);
}

void Layer::onExit() {
    // Passes false outright, because the node still counts as running until Node::onExit().
    syncListeners(false);
    Node::onExit();
}

ColorLayer* ColorLayer::create(Color4B color) { return make<ColorLayer>(color); }

ColorLayer* ColorLayer::create(Color4B color, float width, float height) {
    ColorLayer* l = make<ColorLayer>(color);
    // Replaces the design size set by the constructor; the pivot stays central because the anchor
    // is a fraction of the size.
    l->setContentSize({width, height});
    return l;
}

ColorLayer::ColorLayer(Color4B color) { setColor4(color); }

void ColorLayer::setColor4(Color4B c) {
    setColor({c.r, c.g, c.b});
    setOpacity(c.a);
}

Color4B ColorLayer::color4() const {
    const Color3B c = color();
    return {c.r, c.g, c.b, opacity()};
}

void ColorLayer::draw(Canvas& canvas, const Affine& world) {
    const Size s = contentSize();
    if (s.width <= 0 || s.height <= 0) return;
    // The colour is premultiplied here to suit blend_; color4() still returns the plain values.
    const Color4B col = premultiply(color(), opacity());
    const Vec2 p[4] = {world.apply({0, 0}), world.apply({s.width, 0}),
                       world.apply({0, s.height}), world.apply({s.width, s.height})};
    Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {p[i].x, p[i].y, 0, 0, col};
    canvas.drawQuads(nullptr, blend_, std::span<const Vertex>(v, 4));
}

Scene* Scene::create() { return make<Scene>(); }

Scene* Scene::create(std::string_view name) {
    Scene* s = make<Scene>();
    s->setName(name);
    return s;
}

Scene::Scene() { coverScreen(*this); }

Scene* Scene::wrap(Layer* layer, std::string_view name) {
    Scene* s = create(name);
    if (layer) s->addChild(layer);
    return s;
}

}  // namespace kite
