// action.h - the action model: something that changes a node over virtual time.
//
// An Action runs on one target node: start(target), then step(dt) each frame until
// isDone(), then stop(). stop() is called exactly once for every started action:
// when it finishes, when a sequence moves on from it, and when the node's actions
// are stopped or removed. step() returns the time left over after the action
// finished, so a sequence hands it to its next step and timing stays exact on the
// virtual clock. TimedAction is the base of actions with a duration: it keeps the
// elapsed time and maps it to update(progress 0..1). InstantAction does its work in
// one update(1). Actions are reference counted; clone() gives a fresh copy that can
// run elsewhere, reverse() the backwards action (nullptr where there is none).
//
// ActionRunner is the director's list of nodes with running actions; it steps
// them once per frame and is safe against actions that stop or start actions, or
// remove their own node, from inside a callback.
#pragma once

#include <cstddef>
#include <vector>

#include "core/ref.h"

namespace kite {

class Node;

constexpr int kNoActionTag = -1;

class Action : public RefCounted {
public:
    virtual Action* clone() const = 0;
    // The backwards action, new and released later; nullptr when there is none.
    virtual Action* reverse() const { return nullptr; }

    // Begins on a target. Overrides call the base first.
    virtual void start(Node* target);
    // Ends the action (early or at its end). Overrides call the base first.
    virtual void stop();
    // Advances by dt seconds; returns the seconds not used because the action
    // finished within them (0 while it runs on).
    virtual float step(float dt) = 0;
    virtual bool isDone() const = 0;
    // Applies progress t (0 at start, 1 at end; easing may overshoot).
    virtual void update(float t) { (void)t; }

    // Total length in seconds (0 for instant actions and for endless ones).
    float duration() const { return duration_; }
    Node* target() const { return target_; }
    bool isRunning() const { return running_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    float duration_ = 0;

private:
    Node* target_ = nullptr;
    int tag_ = kNoActionTag;
    bool running_ = false;
};

// An action with a duration; progress = elapsed / duration.
class TimedAction : public Action {
public:
    void start(Node* target) override;
    float step(float dt) override;
    bool isDone() const override;
    float elapsed() const { return static_cast<float>(elapsed_); }

protected:
    explicit TimedAction(float duration);
    // (Re)sets the duration before the action runs; false (and unchanged) for a
    // negative or non-finite duration.
    bool initDuration(float duration);
    // Steps forward to progress t; composites are driven this way by easing, which
    // can only move them forward in time.
    void stepToProgress(float t);
    double elapsed_ = 0;  // double, so that long runs of small steps add up exactly enough
};

// Done on its first step, without using any time.
class InstantAction : public Action {
public:
    void start(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return done_; }

private:
    bool done_ = false;
};

class ActionRunner {
public:
    ActionRunner() = default;
    ActionRunner(const ActionRunner&) = delete;
    ActionRunner& operator=(const ActionRunner&) = delete;

    // Steps the actions of every running, unpaused node by dt.
    void tick(float dt);
    // Called by Node when it gains or loses running actions.
    void track(Node* node);
    void untrack(Node* node);
    size_t trackedNodes() const;
    void clear();

private:
    std::vector<Node*> nodes_;  // retained; nullptr marks a slot freed during tick
    bool ticking_ = false;
    bool holes_ = false;
};

}  // namespace kite
