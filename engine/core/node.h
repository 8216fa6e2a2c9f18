// node.h - the scene-graph node: placement, drawing order, actions and timers.
//
// A node sits in its parent's space: `position` is where its anchor point lands
// (for nodes that ignore the anchor for position, such as layers, it is the
// lower-left corner and the anchor only sets the scale/rotation pivot); the anchor
// is normalised to the content size; rotation is in degrees, clockwise. Children
// are kept in drawing order: z ascending, ties in order of addition (stable).
// visit() draws children with z < 0, then the node itself, then the rest.
// A node owns its children and its actions (reference counted). Actions and
// timers tick while the node is in the running scene graph and not paused; they end
// when the node is removed with cleanup (the default) or destroyed.
// Depends on: types.h, canvas.h, ref.h, action.h, scheduler.h.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/action.h"
#include "core/canvas.h"
#include "core/ref.h"
#include "core/scheduler.h"
#include "core/types.h"

namespace kite {

class Scene;
struct Touch;

constexpr int kNoTag = -1;

class Node : public RefCounted {
public:
    static Node* create();
    Node();
    ~Node() override;

    // Hook for subclasses' set-up; make<T>() calls it.
    virtual bool init() { return true; }

    // --- dump names ---
    virtual const char* typeName() const { return "Node"; }
    // File shown by the node (picture, skeleton, particle file); empty for plain nodes.
    virtual std::string displayName() const { return {}; }
    const std::string& name() const { return name_; }
    void setName(std::string_view name) { name_ = name; }

    // --- placement ---
    Vec2 position() const { return position_; }
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition({x, y}); }
    void setPositionX(float x) { setPosition({x, position_.y}); }
    void setPositionY(float y) { setPosition({position_.x, y}); }
    Vec2 anchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 a);
    Size contentSize() const { return size_; }
    virtual void setContentSize(Size s);
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // Uniform scale; reads scaleX.
    float scale() const { return scaleX_; }
    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy);
    void setScaleX(float sx) { setScale(sx, scaleY_); }
    void setScaleY(float sy) { setScale(scaleX_, sy); }
    float rotation() const { return rotation_; }
    void setRotation(float degreesClockwise);
    // When set, position is the lower-left corner of the content box.
    bool ignoresAnchorForPosition() const { return ignoreAnchor_; }
    void setIgnoreAnchorForPosition(bool on);

    // --- looks ---
    bool isVisible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    uint8_t opacity() const { return opacity_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    Color3B color() const { return color_; }
    virtual void setColor(Color3B c) { color_ = c; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    int zOrder() const { return z_; }
    // Re-sorts the node among its siblings (it goes behind others of the same z).
    void setZOrder(int z);

    // --- tree ---
    Node* parent() const { return parent_; }
    const std::vector<Node*>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    void addChild(Node* child);
    void addChild(Node* child, int z);
    void addChild(Node* child, int z, int tag);
    Node* childByTag(int tag) const;
    // cleanup: also end the removed node's actions and timers (and its subtree's).
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void reorderChild(Node* child, int z);
    // The scene at the root of this node's tree, or nullptr.
    Scene* scene() const;
    // In the running scene graph (between onEnter and onExit).
    bool isRunning() const { return running_; }

    // --- transforms ---
    Affine nodeToParentTransform() const;
    Affine parentToNodeTransform() const { return nodeToParentTransform().inverse(); }
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }
    // A touch's design-space location in this node's space.
    Vec2 convertTouchToNodeSpace(const Touch& touch) const;
    // Axis-aligned box of (0, 0, contentSize) in the parent's space; empty at scale 0.
    Rect boundingBox() const;
    // The same box in world (design) space.
    Rect worldBoundingBox() const;

    // --- drawing ---
    // The node's own content; `world` maps its local space to the canvas.
    virtual void draw(Canvas& canvas, const Affine& world);
    // Draws the subtree under `parentWorld`, skipping invisible nodes.
    virtual void visit(Canvas& canvas, const Affine& parentWorld);

    // --- life cycle ---
    // Entering / leaving the running scene graph; overrides call the base.
    virtual void onEnter();
    virtual void onExit();
    // Ends this node's actions and timers and those of its subtree.
    virtual void cleanup();
    // Pauses / resumes this node's own actions, timers and update.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // Pauses or resumes the whole subtree (used for covered scenes).
    void pauseTree();
    void resumeTree();

    // --- actions ---
    // Runs an action on this node (the node retains it); returns it.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    // Stops every action; each gets its stop() call.
    void stopAllActions();
    Action* actionByTag(int tag) const;
    size_t numberOfRunningActions() const;
    // ActionRunner's per-frame step of this node's actions.
    void stepActions(float dt);

    // --- timers ---
    template <class T>
    void schedule(void (T::*fn)(float), float interval = 0, unsigned repeat = kRepeatForever,
                  float delay = 0) {
        armMember<T>(fn, interval, repeat, delay);
    }
    template <class T>
    void schedule(void (T::*fn)(), float interval = 0, unsigned repeat = kRepeatForever,
                  float delay = 0) {
        armMember<T>(fn, interval, repeat, delay);
    }
    template <class T>
    void scheduleOnce(void (T::*fn)(float), float delay) {
        armMember<T>(fn, 0, 0, delay);
    }
    template <class T>
    void scheduleOnce(void (T::*fn)(), float delay) {
        armMember<T>(fn, 0, 0, delay);
    }
    template <class T>
    void unschedule(void (T::*fn)(float)) {
        unscheduleKey(TimerKey::ofMember(fn));
    }
    template <class T>
    void unschedule(void (T::*fn)()) {
        unscheduleKey(TimerKey::ofMember(fn));
    }
    template <class T>
    bool isScheduled(void (T::*fn)(float)) const {
        return isScheduledKey(TimerKey::ofMember(fn));
    }
    template <class T>
    bool isScheduled(void (T::*fn)()) const {
        return isScheduledKey(TimerKey::ofMember(fn));
    }
    // Named timers for lambdas and other callables.
    void schedule(std::string_view key, std::function<void(float)> fn, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0);
    void scheduleOnce(std::string_view key, std::function<void(float)> fn, float delay);
    void unschedule(std::string_view key) { unscheduleKey(TimerKey::ofName(key)); }
    bool isScheduled(std::string_view key) const { return isScheduledKey(TimerKey::ofName(key)); }
    void unscheduleKey(const TimerKey& key);
    bool isScheduledKey(const TimerKey& key) const;
    void unscheduleAllTimers();
    // Calls update(dt) every step while running.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }

protected:
    // Called after the node's transform-relevant fields change.
    void markTransformDirty() { transformDirty_ = true; }

private:
    template <class T, class F>
    void armMember(F fn, float interval, unsigned repeat, float delay) {
        static_assert(std::is_base_of_v<Node, T>, "timers call members of node classes");
        TimerCall call;
        call.thunk = [](Node* target, const TimerKey& key, float dt) {
            F f;
            std::memcpy(&f, key.bytes, sizeof(F));
            T* self = static_cast<T*>(target);
            if constexpr (std::is_invocable_v<F, T*, float>)
                (self->*f)(dt);
            else
                (self->*f)();
        };
        armTimer(TimerKey::ofMember(fn), std::move(call), interval, repeat, delay);
    }
    void armTimer(TimerKey key, TimerCall call, float interval, unsigned repeat, float delay);
    void insertChild(Node* child);
    void detachChild(Node* child, bool cleanup);
    // Empties an action slot: stops the action if it runs and drops the reference.
    void dropAction(size_t slot);
    void compactActions();

    std::string name_;
    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    int z_ = 0;
    int tag_ = kNoTag;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool visible_ = true;
    bool ignoreAnchor_ = false;
    bool running_ = false;
    bool paused_ = false;
    mutable bool transformDirty_ = true;
    bool actionsTracked_ = false;  // listed in the director's ActionRunner
    size_t trackSlot_ = 0;
    bool actionsDirty_ = false;
    int steppingActions_ = 0;
    mutable Affine toParent_;

    Node* parent_ = nullptr;
    std::vector<Node*> children_;  // retained, in drawing order
    std::vector<Action*> actions_;  // retained; nullptr marks a stopped slot

    friend class ActionRunner;
};

}  // namespace kite
