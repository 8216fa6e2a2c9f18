// scheduler.cpp - timers and per-frame updates.
//
// Timers live in one flat vector. Callbacks may arm, cancel or destroy anything:
// during a tick, new timers go to a side list and cancelled ones are only marked,
// so the vector never moves under a running callback; both are folded in after.
#include "core/scheduler.h"

#include <algorithm>

#include "core/node.h"

namespace kite {
namespace {

// Float steps (1/60 s) summed over many frames fall a hair short of round times.
constexpr double kTimeEpsilon = 1e-6;

bool ticks(const Node* n) { return n->isRunning() && !n->isPaused(); }

// Keeps updates in rising priority, equal priorities in order of addition.
template <class U>
void insertByPriority(std::vector<U>& updates, const U& u) {
    auto at = std::upper_bound(updates.begin(), updates.end(), u.priority,
                               [](int p, const U& e) { return p < e.priority; });
    updates.insert(at, u);
}

}  // namespace

Scheduler::Timer* Scheduler::find(const Node* target, const TimerKey& key) {
    for (std::vector<Timer>* list : {&timers_, &armedDuringTick_})
        for (Timer& t : *list)
            if (!t.dead && t.target == target && t.key == key) return &t;
    return nullptr;
}

const Scheduler::Timer* Scheduler::find(const Node* target, const TimerKey& key) const {
    return const_cast<Scheduler*>(this)->find(target, key);
}

void Scheduler::arm(Node* target, TimerKey key, TimerCall call, float interval, unsigned repeat,
                    float delay) {
    if (!target) return;
    interval = std::max(0.0f, interval);
    if (Timer* t = find(target, key)) {
        t->interval = interval;  // an armed timer keeps its kind, delay and start
        return;
    }
    Timer t{target, std::move(key), std::move(call), interval, std::max(0.0f, delay), 0.0,
            repeat, 0, false};
    (ticking_ ? armedDuringTick_ : timers_).push_back(std::move(t));
}

void Scheduler::cancel(Node* target, const TimerKey& key) {
    if (Timer* t = find(target, key)) {
        t->dead = true;
        dirty_ = true;
    }
    if (!ticking_) compact();
}

void Scheduler::cancelAll(Node* target) {
    for (std::vector<Timer>* list : {&timers_, &armedDuringTick_})
        for (Timer& t : *list)
            if (t.target == target) t.dead = dirty_ = true;
    if (!ticking_) compact();
}

bool Scheduler::isArmed(const Node* target, const TimerKey& key) const {
    return find(target, key) != nullptr;
}

float Scheduler::intervalOf(const Node* target, const TimerKey& key) const {
    const Timer* t = find(target, key);
    return t ? t->interval : -1.0f;
}

void Scheduler::addUpdate(Node* target, int priority) {
    if (!target || hasUpdate(target)) return;
    Update u{target, priority, false};
    if (ticking_) {
        updatesAddedDuringTick_.push_back(u);
        return;
    }
    insertByPriority(updates_, u);
}

void Scheduler::removeUpdate(Node* target) {
    for (std::vector<Update>* list : {&updates_, &updatesAddedDuringTick_})
        for (Update& u : *list)
            if (u.target == target) u.dead = dirty_ = true;
    if (!ticking_) compact();
}

bool Scheduler::hasUpdate(const Node* target) const {
    for (const std::vector<Update>* list : {&updates_, &updatesAddedDuringTick_})
        for (const Update& u : *list)
            if (!u.dead && u.target == target) return true;
    return false;
}

void Scheduler::fire(Timer& t, float dt) {
    t.elapsed += dt;
    for (unsigned n = 0; n < kMaxFiresPerTick && !t.dead; ++n) {
        const float due = (t.fired == 0 && t.delay > 0) ? t.delay : t.interval;
        if (t.elapsed + kTimeEpsilon < due) return;
        // Shorter than a frame (0 included): once this step, given the time since the
        // last call, and counting starts afresh with the next step.
        const bool perStep = due + kTimeEpsilon < frame_;
        const float arg = perStep ? static_cast<float>(t.elapsed) : due;
        t.elapsed = perStep ? 0.0 : std::max(0.0, t.elapsed - due);
        ++t.fired;
        const bool last = t.repeat != kRepeatForever && t.fired > t.repeat;
        if (last) t.dead = dirty_ = true;
        // The callback may cancel timers or free the target; keep it alive for the call.
        Node* target = t.target;
        target->retain();
        if (t.call.thunk)
            t.call.thunk(target, t.key, arg);
        else if (t.call.fn)
            t.call.fn(arg);
        target->release();
        if (perStep) return;
    }
}

void Scheduler::tick(float dt) {
    ticking_ = true;
    for (size_t i = 0, n = updates_.size(); i < n; ++i) {
        Update& u = updates_[i];
        if (u.dead || !ticks(u.target)) continue;
        Node* target = u.target;
        target->retain();
        target->update(dt);
        target->release();
    }
    for (size_t i = 0, n = timers_.size(); i < n; ++i) {
        Timer& t = timers_[i];
        if (!t.dead && ticks(t.target)) fire(t, dt);
    }
    ticking_ = false;
    compact();
}

void Scheduler::compact() {
    if (!armedDuringTick_.empty()) {
        for (Timer& t : armedDuringTick_) timers_.push_back(std::move(t));
        armedDuringTick_.clear();
    }
    for (const Update& u : updatesAddedDuringTick_) {
        if (!u.dead) insertByPriority(updates_, u);
    }
    updatesAddedDuringTick_.clear();
    if (!dirty_) return;
    std::erase_if(timers_, [](const Timer& t) { return t.dead; });
    std::erase_if(updates_, [](const Update& u) { return u.dead; });
    dirty_ = false;
}

void Scheduler::clear() {
    if (ticking_) {  // from inside a callback: only mark, the tick folds them away
        for (std::vector<Timer>* list : {&timers_, &armedDuringTick_})
            for (Timer& t : *list) t.dead = true;
        for (std::vector<Update>* list : {&updates_, &updatesAddedDuringTick_})
            for (Update& u : *list) u.dead = true;
        dirty_ = true;
        return;
    }
    timers_.clear();
    armedDuringTick_.clear();
    updates_.clear();
    updatesAddedDuringTick_.clear();
    dirty_ = false;
}

size_t Scheduler::timerCount() const {
    size_t n = 0;
    for (const std::vector<Timer>* list : {&timers_, &armedDuringTick_})
        for (const Timer& t : *list) n += t.dead ? 0 : 1;
    return n;
}

}  // namespace kite
