// input.h - touches, the back key and accelerometer samples.
//
// The platform (desktop window, headless runner) feeds raw input into the
// director's Input: touch locations in view pixels with the origin at the top left,
// several fingers told apart by id. Each call is dispatched at once, synchronously,
// on the calling (game) thread; the headless runner makes its calls at the start of
// a frame, before Director::step().
//
// Touch listeners are layers that enabled touches, in the running scene only.
// Higher priority goes first; equal priorities go in order of enabling. A listener
// in TouchMode::AllAtOnce gets every touch of an event that no one claimed, as one
// list; several such listeners each get every touch. A listener in
// TouchMode::OneByOne (menus) is asked per touch on began: claiming a touch takes it
// (and its later moves and end) away from the listeners below.
// Back key and accelerometer go to every layer that enabled them; a layer's
// accelerometer interval holds back samples that come too soon (layer.h).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/types.h"

namespace kite {

class Layer;

// Priorities: menus are above the scene's layers.
constexpr int kLayerTouchPriority = 0;
constexpr int kMenuTouchPriority = 100;

enum class TouchMode : uint8_t { AllAtOnce, OneByOne };

struct Touch {
    int id = 0;
    Vec2 view;          // current location, view pixels, origin top-left
    Vec2 previousView;  // location of the previous event
    Vec2 startView;     // location where it began

    Vec2 locationInView() const { return view; }
    // Design-space location (origin bottom-left), through the director.
    Vec2 location() const;
    Vec2 previousLocation() const;
    Vec2 startLocation() const;
};

using TouchList = std::vector<Touch*>;

struct TouchPoint {
    int id;
    float x, y;  // view pixels
};

struct Acceleration {
    double x = 0, y = 0, z = 0;
    double timestamp = 0;  // seconds
};

enum class TouchPhase : uint8_t { Began, Moved, Ended, Cancelled };

class Input {
public:
    Input() = default;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // One event with one or several touches.
    void touches(TouchPhase phase, std::span<const TouchPoint> points);
    void touchBegan(int id, float x, float y);
    void touchMoved(int id, float x, float y);
    void touchEnded(int id, float x, float y);
    void touchCancelled(int id, float x, float y);
    void backKey();
    void acceleration(double x, double y, double z, double timestamp);
    void acceleration(const Acceleration& sample);
    // `dt` seconds have passed (the director's step): held accelerometer samples whose
    // layer interval has ended are delivered now.
    void advance(double dt);

    // Listener registry, used by Layer.
    void addTouchListener(Layer* layer);
    void removeTouchListener(Layer* layer);
    void addBackKeyListener(Layer* layer);
    void removeBackKeyListener(Layer* layer);
    void addAccelerometerListener(Layer* layer);
    void removeAccelerometerListener(Layer* layer);
    // Re-sorts touch listeners after a priority change (fingers keep their owners).
    void resortTouchListeners() { sortListeners(); }
    size_t touchListenerCount() const { return touchListeners_.size(); }
    // Fingers currently down.
    size_t activeTouches() const { return touches_.size(); }

    // Forgets every finger and listener (director reset).
    void clear();

private:
    struct Active {
        Touch touch;
        Layer* claimedBy;  // nullptr: shared with AllAtOnce listeners
        bool orphaned;     // its claiming listener went away: nobody gets the rest
    };
    struct Listener {
        Layer* layer;
        uint64_t order;
    };
    void sortListeners();
    Active* findTouch(int id);
    bool deliverable(const Layer* layer) const;

    std::vector<Active> touches_;
    std::vector<Listener> touchListeners_;
    std::vector<Listener> backListeners_;
    std::vector<Listener> accelListeners_;
    uint64_t nextOrder_ = 0;
};

}  // namespace kite
