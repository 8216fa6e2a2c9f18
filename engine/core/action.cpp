// action.cpp - action base classes and the director's action runner.
#include "core/action.h"

#include <algorithm>
#include <cmath>

#include "core/node.h"

namespace kite {
namespace {

// Summed float steps fall a hair short of round durations; this absorbs it.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

void Action::start(Node* target) {
    target_ = target;
    running_ = true;
}

void Action::stop() { running_ = false; }

TimedAction::TimedAction(float duration) { duration_ = std::max(0.0f, duration); }

bool TimedAction::initDuration(float duration) {
    // The negated comparison refuses NaN as well as negative values.
    if (!(duration >= 0) || !std::isfinite(duration)) return false;
    duration_ = duration;
    elapsed_ = 0;
    return true;
}

void TimedAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
}

float TimedAction::step(float dt) {
    elapsed_ += std::max(0.0f, dt);
    const bool done = isDone();
    // The last update gets exactly 1, and a zero duration never divides. With duration 0.5 and
    // elapsed 0.4, a dt of 0.25 applies progress 1 and returns 0.15.
    update(done || duration_ <= 0 ? 1.0f : static_cast<float>(elapsed_ / duration_));
    return done ? static_cast<float>(std::max(0.0, elapsed_ - duration_)) : 0.0f;
}

void TimedAction::stepToProgress(float t) {
    const double goal = static_cast<double>(t) * duration_;
    // A goal at or behind the elapsed time does nothing. For duration 2 and elapsed 0.3, t = 0.25
    // means a goal of 0.5, so a step of 0.2.
    if (goal > elapsed_) step(static_cast<float>(goal - elapsed_));
}

bool TimedAction::isDone() const { return elapsed_ + kTimeEpsilon >= duration_; }

void InstantAction::start(Node* target) {
    Action::start(target);
    done_ = false;
}

float InstantAction::step(float dt) {
    done_ = true;
    update(1);
    return dt;
}

// --- runner ---

void ActionRunner::track(Node* node) {
    if (node->actionsTracked_) return;
    node->retain();
    node->actionsTracked_ = true;
    node->trackSlot_ = nodes_.size();
    nodes_.push_back(node);
}

void ActionRunner::untrack(Node* node) {
    if (!node->actionsTracked_) return;
    node->actionsTracked_ = false;
    const size_t slot = node->trackSlot_;
    // Slots must not move during a tick: swapping the last node into a slot already passed would
    // make it miss its step.
    if (ticking_) {
        nodes_[slot] = nullptr;  // the tick closes the hole
        holes_ = true;
    } else {
        nodes_[slot] = nodes_.back();
        nodes_[slot]->trackSlot_ = slot;
        nodes_.pop_back();
    }
    // This may drop the last reference, so the node is not touched afterwards.
    node->release();
}

void ActionRunner::tick(float dt) {
    ticking_ = true;
    // The count is fixed up front, so a node tracked during the tick is first stepped in the next
    // one. Indexing stays valid when push_back reallocates.
    for (size_t i = 0, n = nodes_.size(); i < n; ++i) {
        Node* node = nodes_[i];
        if (!node || node->paused_ || !node->running_) continue;
        // Keeps the node alive if a callback makes the runner and its other owners let go of it.
        node->retain();
        node->stepActions(dt);
        const bool idle = node->numberOfRunningActions() == 0;
        if (idle && node->actionsTracked_) untrack(node);
        node->release();
    }
    ticking_ = false;
    if (!holes_) return;
    size_t out = 0;
    // Closes the holes in order and renumbers: A, null, C becomes A in slot 0 and C in slot 1.
    for (Node* node : nodes_) {
        if (!node) continue;
        node->trackSlot_ = out;
        nodes_[out++] = node;
    }
    nodes_.resize(out);
    holes_ = false;
}

size_t ActionRunner::trackedNodes() const {
    return static_cast<size_t>(
        std::count_if(nodes_.begin(), nodes_.end(), [](Node* n) { return n != nullptr; }));
}

void ActionRunner::clear() {
    std::vector<Node*> gone;
    gone.swap(nodes_);
    holes_ = false;
    for (Node* n : gone) {
        if (!n) continue;
        // Cleared before the release, so an untrack() of this node from there returns at once.
        n->actionsTracked_ = false;
        n->release();
    }
}

}  // namespace kite
