// input.cpp - dispatch of touches, back key and accelerometer samples to layers.
//
// Listeners are plain pointers kept by the layers themselves (a layer registers on
// enter and unregisters on exit or destruction). Each dispatch works on a retained
// copy of the list and re-checks registration before every call, because handlers
// may switch listeners on and off or remove layers from the graph.
#include "core/input.h"

#include <algorithm>

#include "core/director.h"
#include "core/layer.h"

namespace kite {
namespace {

using ListenerList = std::vector<Layer*>;

// Compares addresses without touching the layer asked about. The dispatch loops use it to skip a
// layer that an earlier handler in the same walk has unregistered.
template <class L>
bool listed(const std::vector<L>& list, const Layer* layer) {
    return std::any_of(list.begin(), list.end(), [layer](const L& l) { return l.layer == layer; });
}

// A retained copy of a listener list's layers, to walk while handlers switch
// listeners off or remove layers; hand it to releaseLayers() afterwards.
template <class L>
ListenerList retainedLayers(const std::vector<L>& list) {
    ListenerList layers;
    layers.reserve(list.size());
    for (const L& l : list) {
        // This reference keeps the layer alive if a handler drops the last other one during the
        // walk, so each list needs its matching releaseLayers().
        l.layer->retain();
        layers.push_back(l.layer);
    }
    return layers;
}

void releaseLayers(const ListenerList& layers) {
    for (Layer* layer : layers) layer->release();
}

}  // namespace

// Converted on every call from the stored view pixels, so the result follows the design and frame
// sizes in force at that moment.
Vec2 Touch::location() const { return Director::instance().convertToGL(view); }
Vec2 Touch::previousLocation() const { return Director::instance().convertToGL(previousView); }
Vec2 Touch::startLocation() const { return Director::instance().convertToGL(startView); }

// --- registry ---

void Input::addTouchListener(Layer* layer) {
    if (listed(touchListeners_, layer)) return;
    // The growing number records who registered first. A layer that is removed and added again
    // gets a new one and moves behind its equals.
    touchListeners_.push_back({layer, nextOrder_++});
    sortListeners();
}

void Input::removeTouchListener(Layer* layer) {
    std::erase_if(touchListeners_, [layer](const Listener& l) { return l.layer == layer; });
    // A touch whose owner leaves is marked as orphaned, not merely unclaimed; otherwise the shared
    // layers would start receiving moves for a touch they were never given at its start.
    for (Active& a : touches_)
        if (a.claimedBy == layer) a.claimedBy = nullptr, a.orphaned = true;
}

void Input::addBackKeyListener(Layer* layer) {
    // This list is never sorted by priority, so back key listeners are called in the order they
    // registered.
    if (!listed(backListeners_, layer)) backListeners_.push_back({layer, nextOrder_++});
}

void Input::removeBackKeyListener(Layer* layer) {
    std::erase_if(backListeners_, [layer](const Listener& l) { return l.layer == layer; });
}

void Input::addAccelerometerListener(Layer* layer) {
    if (!listed(accelListeners_, layer)) accelListeners_.push_back({layer, nextOrder_++});
}

void Input::removeAccelerometerListener(Layer* layer) {
    std::erase_if(accelListeners_, [layer](const Listener& l) { return l.layer == layer; });
}

void Input::sortListeners() {
    // Higher priority comes first and earlier registration breaks ties: priorities 0, 10, 0
    // registered in that order are called as second, first, third. Priorities are read only when
    // this runs.
    std::stable_sort(touchListeners_.begin(), touchListeners_.end(),
                     [](const Listener& a, const Listener& b) {
                         if (a.layer->touchPriority() != b.layer->touchPriority())
                             return a.layer->touchPriority() > b.layer->touchPriority();
                         return a.order < b.order;
                     });
}

// The scene comparison keeps input from layers of a scene that is not on top of the stack.
bool Input::deliverable(const Layer* layer) const {
    return layer->isRunning() && !layer->isPaused() &&
           layer->scene() == Director::instance().runningScene();
}

void Input::clear() {
    // Fingers still down are forgotten as well; their later moves and ends find no record and are
    // ignored.
    touches_.clear();
    touchListeners_.clear();
    backListeners_.clear();
    accelListeners_.clear();
}

Input::Active* Input::findTouch(int id) {
    for (Active& a : touches_)
        if (a.touch.id == id) return &a;
    return nullptr;
}

// --- touches ---

void Input::touches(TouchPhase phase, std::span<const TouchPoint> points) {
    // Touch pointers handed to handlers point into touches_; keep it from moving.
    touches_.reserve(touches_.size() + points.size());
    std::vector<Active*> event;
    for (const TouchPoint& p : points) {
        const Vec2 at{p.x, p.y};
        Active* a = findTouch(p.id);
        if (phase == TouchPhase::Began) {
            // A repeated begin for a known id reuses its record and resets the start position and
            // claim, so an id has one entry at most.
            if (!a) {
                touches_.push_back({});
                a = &touches_.back();
            }
            *a = {{p.id, at, at, at}, nullptr, false};
        } else {
            if (!a) continue;  // a finger we never saw begin
            // The old position must be saved before it is overwritten: a move from (10, 10) to
            // (14, 10) leaves 10 and 14 as the two x values.
            a->touch.previousView = a->touch.view;
            a->touch.view = at;
        }
        event.push_back(a);
    }
    if (event.empty()) return;

    const ListenerList layers = retainedLayers(touchListeners_);
    TouchList shared;
    if (phase == TouchPhase::Began) {
        // Holds the touches nobody has claimed yet. If the first one-by-one layer claims touch 1
        // of 1 and 2, the layers after it are offered only touch 2.
        std::vector<Active*> open = event;
        for (Layer* layer : layers) {
            if (!listed(touchListeners_, layer) || !deliverable(layer)) continue;
            if (layer->touchMode() == TouchMode::OneByOne) {
                std::erase_if(open, [layer](Active* a) {
                    if (!layer->onTouchBegan(a->touch)) return false;
                    a->claimedBy = layer;
                    return true;
                });
            } else if (!open.empty()) {
                // Receiving touches this way does not claim them, so they stay open for the layers
                // that follow. The list is reused for the next layer, so a handler must not keep
                // it.
                shared.clear();
                for (Active* a : open) shared.push_back(&a->touch);
                layer->onTouchesBegan(shared);
            }
        }
    } else {
        for (Active* a : event) {
            // Read afresh for each touch, because a handler called earlier in this loop may have
            // unregistered the owner. Unlike the shared path there is no deliverable() test, so an
            // owner paused in mid-touch still learns how it ended.
            Layer* owner = a->claimedBy;
            if (!owner || !listed(touchListeners_, owner)) continue;
            switch (phase) {
                case TouchPhase::Moved: owner->onTouchMoved(a->touch); break;
                case TouchPhase::Ended: owner->onTouchEnded(a->touch); break;
                // Began took the other branch, so the default case stands for Cancelled.
                default: owner->onTouchCancelled(a->touch); break;
            }
        }
        for (Layer* layer : layers) {
            if (layer->touchMode() == TouchMode::OneByOne) continue;
            if (!listed(touchListeners_, layer) || !deliverable(layer)) continue;
            shared.clear();
            // Rebuilt for each layer, since the handler before it can change which touches are
            // claimed or orphaned.
            for (Active* a : event)
                if (!a->claimedBy && !a->orphaned) shared.push_back(&a->touch);
            if (shared.empty()) continue;
            switch (phase) {
                case TouchPhase::Moved: layer->onTouchesMoved(shared); break;
                case TouchPhase::Ended: layer->onTouchesEnded(shared); break;
                default: layer->onTouchesCancelled(shared); break;
            }
        }
    }
    releaseLayers(layers);

    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        // Removal waits until the handlers are done and goes by id: erasing shifts the elements of
        // touches_, so the pointers in event can no longer be used.
        for (const TouchPoint& p : points)
            std::erase_if(touches_, [&p](const Active& a) { return a.touch.id == p.id; });
    }
}

void Input::touchBegan(int id, float x, float y) {
    // The span refers to this local, which is enough because touches() copies the id and position
    // into its own records.
    const TouchPoint p{id, x, y};
    touches(TouchPhase::Began, {&p, 1});
}
void Input::touchMoved(int id, float x, float y) {
    const TouchPoint p{id, x, y};
    touches(TouchPhase::Moved, {&p, 1});
}
void Input::touchEnded(int id, float x, float y) {
    const TouchPoint p{id, x, y};
    touches(TouchPhase::Ended, {&p, 1});
}
void Input::touchCancelled(int id, float x, float y) {
    const TouchPoint p{id, x, y};
    touches(TouchPhase::Cancelled, {&p, 1});
}

// --- back key and accelerometer ---

void Input::backKey() {
    // No handler can consume the key; every listener that is still registered and deliverable gets
    // it.
    const ListenerList layers = retainedLayers(backListeners_);
    for (Layer* layer : layers)
        if (listed(backListeners_, layer) && deliverable(layer)) layer->onBackKey();
    releaseLayers(layers);
}

void Input::acceleration(double x, double y, double z, double timestamp) {
    acceleration(Acceleration{x, y, z, timestamp});
}

void Input::acceleration(const Acceleration& sample) {
    const ListenerList layers = retainedLayers(accelListeners_);
    // The order of the tests matters: a layer is asked to take the sample only once it is known to
    // be able to receive it.
    for (Layer* layer : layers)
        if (listed(accelListeners_, layer) && deliverable(layer) &&
            layer->takeAccelerationSample(sample))
            layer->onAcceleration(sample);
    releaseLayers(layers);
}

void Input::advance(double dt) {
    if (accelListeners_.empty()) return;
    const ListenerList layers = retainedLayers(accelListeners_);
    for (Layer* layer : layers) {
        // Checked before dueHeldSample(), so a layer that an earlier handler switched off is not
        // asked for its held sample.
        if (!listed(accelListeners_, layer)) continue;
        // A layer that cannot take the sample when it is due loses it, as it would a live one.
        if (const std::optional<Acceleration> due = layer->dueHeldSample(dt); due && deliverable(layer))
            layer->onAcceleration(*due);
    }
    // Released after the walk; for a layer removed by a handler this may be the last reference.
    releaseLayers(layers);
}

}  // namespace kite
