// node.cpp - scene-graph node: tree, transforms, drawing order, actions, timers.
#include "core/node.h"

#include <algorithm>

#include "core/director.h"
#include "core/input.h"
#include "core/layer.h"
#include "core/log.h"

namespace kite {
namespace {

// Keeps the scene tree and what hangs on its nodes: placement, drawing, actions and timers. A
// parent holds a reference to each child and keeps children_ sorted by z, which visit() relies on
// for drawing order. Entering and leaving spread down from the parent, and actions are handed to
// the director's action tracking only while the node runs. Action slots are emptied first and
// squeezed out later, so callbacks can stop actions in the middle of a step. Timers live in the
// scheduler, filed under the node's address.
Scheduler& scheduler() { return Director::instance().scheduler(); }

}  // namespace

Node* Node::create() { return make<Node>(); }

Node::Node() = default;

Node::~Node() {
    for (Node* child : children_) {
        // A child that someone else still holds outlives this node, so its parent pointer must not
        // dangle.
        child->parent_ = nullptr;
        child->release();
    }
    for (Action* a : actions_) {
        if (!a) continue;
        if (a->isRunning()) a->stop();
        a->release();
    }
    // The scheduler knows this node by address, so nothing may stay filed under it after
    // destruction.
    scheduler().cancelAll(this);
    scheduler().removeUpdate(this);
}

// --- placement ---

void Node::setPosition(Vec2 p) {
    position_ = p;
    markTransformDirty();
}

void Node::setAnchorPoint(Vec2 a) {
    anchor_ = a;
    markTransformDirty();
}

void Node::setContentSize(Size s) {
    size_ = s;
    markTransformDirty();
}

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    markTransformDirty();
}

void Node::setRotation(float degreesClockwise) {
    rotation_ = degreesClockwise;
    markTransformDirty();
}

void Node::setIgnoreAnchorForPosition(bool on) {
    ignoreAnchor_ = on;
    markTransformDirty();
}

void Node::setZOrder(int z) {
    // A node with a parent must be moved within the sorted list, not just given a new number.
    if (parent_)
        parent_->reorderChild(this, z);
    else
        z_ = z;
}

// --- tree ---

void Node::insertChild(Node* child) {
    // Later arrivals go after every sibling with the same z: stable order of addition.
    auto at = std::upper_bound(children_.begin(), children_.end(), child->z_,
                               [](int z, const Node* n) { return z < n->z_; });
    // Needs child->z_ set beforehand and the child absent from the list. With siblings at z 0, 0
    // and 5, a new child at z 0 goes to index 2.
    children_.insert(at, child);
}

void Node::addChild(Node* child) { addChild(child, child ? child->z_ : 0, child ? child->tag_ : kNoTag); }

void Node::addChild(Node* child, int z) { addChild(child, z, child ? child->tag_ : kNoTag); }

void Node::addChild(Node* child, int z, int tag) {
    KITE_ASSERT(child != nullptr, "addChild of a null node");
    KITE_ASSERT(!child || child->parent_ == nullptr, "addChild of a node that has a parent");
    KITE_ASSERT(child != this, "addChild of a node to itself");
    // KITE_ASSERT only reports, so the same misuse has to be turned away here.
    if (!child || child->parent_ || child == this) return;
    child->retain();
    child->z_ = z;
    child->tag_ = tag;
    child->parent_ = this;
    insertChild(child);
    // Comes last, because onEnter() reads the parent's paused state and overrides may look up the
    // tree.
    if (running_) child->onEnter();
}

Node* Node::childByTag(int tag) const {
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

// The caller has already taken the child out of children_. The child's onExit() and cleanup()
// still see their parent, and release() comes last because it may destroy the child. Without
// cleanup, its actions and timers are kept for a later addChild().
void Node::detachChild(Node* child, bool cleanup) {
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = childByTag(tag)) removeChild(c, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    std::vector<Node*> gone;
    // The list is empty before any onExit() runs, so children added by those calls are not removed
    // here.
    gone.swap(children_);
    for (Node* c : gone) detachChild(c, cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// Erasing and inserting again puts the child last among equals even if z is unchanged: reordering
// A to 0 in A, B, C, all at z 0, gives B, C, A.
void Node::reorderChild(Node* child, int z) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    child->z_ = z;
    insertChild(child);
}

Scene* Node::scene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // Gives nullptr when the topmost node is not a Scene, as in a detached subtree.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// --- transforms ---

Affine Node::nodeToParentTransform() const {
    if (!transformDirty_) return toParent_;
    const Vec2 pivot{anchor_.x * size_.width, anchor_.y * size_.height};
    // origin is where the pivot must land in the parent. When the anchor is ignored, position_
    // means the unscaled lower-left corner, so the pivot is added to it.
    const Vec2 origin = ignoreAnchor_ ? position_ + pivot : position_;
    Affine m = Affine::scaling(scaleX_, scaleY_);
    if (rotation_ != 0) m = Affine::rotationCW(rotation_) * m;
    // Chooses the translation that maps the pivot onto origin. For size 100x50, anchor (0.5, 0.5),
    // position (200, 100) and scale 2, the pivot is (50, 25) and the translation (200 - 100, 100 -
    // 50) = (100, 50). With the anchor ignored, origin is (250, 125) and the translation (150,
    // 75).
    m.tx = origin.x - (m.a * pivot.x + m.c * pivot.y);
    m.ty = origin.y - (m.b * pivot.x + m.d * pivot.y);
    toParent_ = m;
    transformDirty_ = false;
    return m;
}

Affine Node::nodeToWorldTransform() const {
    Affine m = nodeToParentTransform();
    // Walks up to the root, putting each parent's transform on the left so that the node's own
    // applies first.
    for (const Node* p = parent_; p; p = p->parent_) m = p->nodeToParentTransform() * m;
    return m;
}

Vec2 Node::convertTouchToNodeSpace(const Touch& touch) const {
    return convertToNodeSpace(touch.location());
}

Rect Node::boundingBox() const {
    const Affine m = nodeToParentTransform();
    // A zero scale on either axis collapses the box to an empty one at the pivot.
    if (scaleX_ == 0 || scaleY_ == 0) {
        const Vec2 at = m.apply({anchor_.x * size_.width, anchor_.y * size_.height});
        return {at, {0, 0}};
    }
    return m.applyRect({{0, 0}, size_});
}

Rect Node::worldBoundingBox() const {
    const Rect box = boundingBox();
    if (!parent_) return box;
    const Affine toWorld = parent_->nodeToWorldTransform();
    if (box.size.width == 0 && box.size.height == 0) return {toWorld.apply(box.origin), {0, 0}};
    return toWorld.applyRect(box);
}

// --- drawing ---

void Node::draw(Canvas& canvas, const Affine& world) {
    (void)canvas;
    (void)world;
}

void Node::visit(Canvas& canvas, const Affine& parentWorld) {
    if (!visible_) return;
    const Affine world = parentWorld * nodeToParentTransform();
    size_t i = 0;
    // Children with negative z are drawn behind the node; the same index then carries on with the
    // rest in front. This works only while children_ is sorted by z.
    for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->visit(canvas, world);
    draw(canvas, world);
    for (; i < children_.size(); ++i) children_[i]->visit(canvas, world);
}

// --- life cycle ---

void Node::onEnter() {
    if (running_) return;
    running_ = true;
    // Only ever sets the flag: a node that was paused itself stays paused under a running parent.
    if (parent_ && parent_->paused_) paused_ = true;
    // Overrides of onEnter may add children; iterate over a copy.
    const std::vector<Node*> kids = children_;
    for (Node* c : kids) c->onEnter();
    // Picks up actions that were run before the node entered, which runAction() started but did
    // not track.
    if (numberOfRunningActions() > 0) Director::instance().actions().track(this);
}

void Node::onExit() {
    // Actions stay in actions_ after untracking, so onEnter() can track them again.
    if (!running_) return;
    running_ = false;
    if (actionsTracked_) Director::instance().actions().untrack(this);
    const std::vector<Node*> kids = children_;
    for (Node* c : kids) c->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllTimers();
    unscheduleUpdate();
    const std::vector<Node*> kids = children_;
    for (Node* c : kids) c->cleanup();
}

void Node::pause() { paused_ = true; }
void Node::resume() { paused_ = false; }

void Node::pauseTree() {
    paused_ = true;
    for (Node* c : children_) c->pauseTree();
}

void Node::resumeTree() {
    paused_ = false;
    for (Node* c : children_) c->resumeTree();
}

// --- actions ---

Action* Node::runAction(Action* action) {
    KITE_ASSERT(action != nullptr, "runAction of a null action");
    KITE_ASSERT(!action || !action->isRunning(), "runAction of an action that already runs");
    if (!action || action->isRunning()) return nullptr;
    action->retain();
    // Stored and retained before start(), so the node already owns the action if start() calls
    // back into it.
    actions_.push_back(action);
    action->start(this);
    if (running_ && !actionsTracked_) Director::instance().actions().track(this);
    return action;
}

void Node::stopAction(Action* action) {
    // The null check matters: emptied slots are null too, and a null action would match one and be
    // dereferenced in dropAction().
    for (size_t i = 0; action && i < actions_.size(); ++i) {
        if (actions_[i] != action) continue;
        dropAction(i);
        break;
    }
    compactActions();
}

void Node::stopActionByTag(int tag) {
    if (Action* a = actionByTag(tag)) stopAction(a);
}

void Node::stopAllActions() {
    // A stop() may run new actions; those are not stopped here.
    for (size_t i = 0, n = actions_.size(); i < n; ++i)
        if (actions_[i]) dropAction(i);
    compactActions();
}

Action* Node::actionByTag(int tag) const {
    for (Action* a : actions_)
        if (a && a->tag() == tag) return a;
    return nullptr;
}

size_t Node::numberOfRunningActions() const {
    size_t n = 0;
    for (Action* a : actions_) n += a ? 1 : 0;
    return n;
}

void Node::dropAction(size_t slot) {
    Action* a = actions_[slot];
    // The slot is emptied before stop(), so a call back into the node no longer finds this action.
    // The vector keeps its length, which keeps the index used by stepActions() valid.
    actions_[slot] = nullptr;
    actionsDirty_ = true;
    if (a->isRunning()) a->stop();
    a->release();
}

void Node::compactActions() {
    // steppingActions_ is a count, not a flag, so a nested step cannot compact the list while an
    // outer one is still walking it.
    if (steppingActions_ > 0 || !actionsDirty_) return;
    std::erase(actions_, nullptr);
    actionsDirty_ = false;
}

void Node::stepActions(float dt) {
    ++steppingActions_;
    // Actions run during this step start ticking on the next one.
    for (size_t i = 0, n = actions_.size(); i < n; ++i) {
        Action* a = actions_[i];
        if (!a) continue;
        a->retain();  // the step may stop it (and drop the node's reference)
        a->step(dt);
        // The slot is checked again because the step may have stopped the action already; dropping
        // it twice would release it twice.
        if (actions_[i] == a && a->isDone()) dropAction(i);
        a->release();
        if (!running_) break;  // the node left the graph from inside an action
    }
    --steppingActions_;
    compactActions();
}

// --- timers ---

void Node::armTimer(TimerKey key, TimerCall call, float interval, unsigned repeat, float delay) {
    scheduler().arm(this, std::move(key), std::move(call), interval, repeat, delay);
}

void Node::schedule(std::string_view key, std::function<void(float)> fn, float interval,
                    unsigned repeat, float delay) {
    TimerCall call;
    call.fn = std::move(fn);
    armTimer(TimerKey::ofName(key), std::move(call), interval, repeat, delay);
}

void Node::scheduleOnce(std::string_view key, std::function<void(float)> fn, float delay) {
    // Uses the same kind of key as schedule(), so a one-shot is found and cancelled the same way.
    schedule(key, std::move(fn), 0, 0, delay);
}

void Node::unscheduleKey(const TimerKey& key) { scheduler().cancel(this, key); }

bool Node::isScheduledKey(const TimerKey& key) const { return scheduler().isArmed(this, key); }

// Leaves the scheduleUpdate() registration to unscheduleUpdate(); cleanup() therefore calls both.
void Node::unscheduleAllTimers() { scheduler().cancelAll(this); }

void Node::scheduleUpdate(int priority) { scheduler().addUpdate(this, priority); }

void Node::unscheduleUpdate() { scheduler().removeUpdate(this); }

}  // namespace kite
