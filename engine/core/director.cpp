// director.cpp - scene stack, virtual clock, resolution and the frame step.
#include "core/director.h"

#include <algorithm>
#include <cmath>

#include "core/layer.h"
#include "core/log.h"
#include "core/trace.h"

namespace kite {
namespace {

// Requests for scene changes collect in a queue that step() drains before and after running input,
// actions and timers, in that order. apply() carries out a change by editing the stack and leaves
// the scene's callbacks to enter() and destroy(). A scene joins the stack before its entry
// callback and leaves it before its exit callback, so runningScene() names an entering scene but
// not a leaving one.
const char* opName(int op) {
    static const char* const names[] = {"run", "replace", "push", "pop"};
    return names[op];
}

}  // namespace

// Never destroyed: tearing scenes down during static destruction would call into
// services (audio, store) that may already be gone. Shutdown calls reset().
Director& Director::instance() {
    static Director* d = new Director;
    return *d;
}

Director::Director() = default;

Director::~Director() = default;

// --- scenes ---

void Director::runWithScene(Scene* scene) {
    KITE_ASSERT(scene != nullptr, "runWithScene of a null scene");
    if (!scene) return;
    // Only an idle director with no scene starts one at once; otherwise the request queues behind
    // those already waiting.
    if (stack_.empty() && pending_.empty() && !stepping_) {
        Change c{Op::Run, scene};
        apply(c);
        return;
    }
    pending_.push_back({stack_.empty() ? Op::Run : Op::Replace, scene});
}

void Director::replaceScene(Scene* scene) {
    KITE_ASSERT(scene != nullptr, "replaceScene of a null scene");
    if (scene) pending_.push_back({Op::Replace, scene});
}

void Director::pushScene(Scene* scene) {
    KITE_ASSERT(scene != nullptr, "pushScene of a null scene");
    if (scene) pending_.push_back({Op::Push, scene});
}

void Director::popScene() { pending_.push_back({Op::Pop, nullptr}); }

Scene* Director::runningScene() const { return stack_.empty() ? nullptr : stack_.back().get(); }

void Director::enter(Scene* scene, Op op) {
    stack_.emplace_back(scene);
    scene->onEnter();
    // The cast indexes the table in opName(), so its strings must keep the order of Op.
    emitTrace("scene", {{"op", opName(static_cast<int>(op))}, {"name", scene->name()}});
}

void Director::destroy(Scene* scene) {
    // The stack's reference keeps the scene alive through its own exit and cleanup.
    RefPtr<Scene> keep(scene);
    scene->onExit();
    scene->cleanup();
}

void Director::apply(Change& c) {
    switch (c.op) {
        case Op::Run:
        case Op::Replace: {
            if (!stack_.empty()) {
                RefPtr<Scene> old = stack_.back();
                stack_.pop_back();
                destroy(old.get());
            }
            enter(c.scene.get(), c.op);
            break;
        }
        case Op::Push:
            if (Scene* covered = runningScene()) covered->pauseTree();
            // A push onto an empty stack covers nothing and is traced as a run.
            enter(c.scene.get(), stack_.empty() ? Op::Run : Op::Push);
            break;
        case Op::Pop: {
            if (stack_.empty()) break;
            RefPtr<Scene> top = stack_.back();
            stack_.pop_back();
            destroy(top.get());
            if (Scene* below = runningScene()) {
                below->resumeTree();
                emitTrace("scene", {{"op", "pop"}, {"name", below->name()}});
            }
            break;
        }
    }
}

void Director::applyPending() {
    // Entering a scene may queue more changes; they apply in order.
    for (size_t i = 0; i < pending_.size(); ++i) {
        // A copy, because apply() can run onEnter(), which may append to pending_ and move its
        // elements.
        Change c = pending_[i];
        apply(c);
    }
    pending_.clear();
}

// --- clock ---

void Director::step(float dt) {
    // A paused step returns before applyPending(), so queued scene changes wait for resume() too.
    if (paused_) return;
    // The negated comparison also catches NaN, which fails every ordering test. The frame still
    // runs, with no time passing.
    if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;  // negative or NaN frame times
    stepping_ = true;
    applyPending();
    totalTime_ += dt;
    ++frames_;
    input_.advance(dt);
    actions_.tick(dt);
    scheduler_.tick(dt);
    applyPending();
    stepping_ = false;
    drainReleasePool();
}

void Director::setFrameInterval(double seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    frameInterval_ = seconds;
    scheduler_.setFrameInterval(seconds);
}

void Director::pause() { paused_ = true; }
void Director::resume() { paused_ = false; }

bool Director::drawFrame(Canvas& canvas) {
    Scene* scene = runningScene();
    if (paused_ || !scene) return false;
    scene->visit(canvas, Affine::identity());
    return true;
}

// --- resolution ---

void Director::setDesignResolution(float width, float height, FitPolicy) {
    // Sizes that are not positive are ignored here and in setFrameSize(), which keeps the
    // divisions in the two conversions away from zero.
    if (width > 0 && height > 0) design_ = {width, height};
}

void Director::setFrameSize(float width, float height) {
    if (width > 0 && height > 0) frame_ = {width, height};
}

Vec2 Director::convertToGL(Vec2 p) const {
    const float sx = design_.width / frame_.width, sy = design_.height / frame_.height;
    // With a 1024 x 768 design in a 2048 x 1536 view both factors are 0.5, so view pixel (512,
    // 384) becomes (256, 768 - 192) = (256, 576).
    return {p.x * sx, design_.height - p.y * sy};
}

Vec2 Director::convertToUI(Vec2 p) const {
    const float sx = frame_.width / design_.width, sy = frame_.height / design_.height;
    return {p.x * sx, (design_.height - p.y) * sy};
}

void Director::reset() {
    pending_.clear();
    while (!stack_.empty()) {
        RefPtr<Scene> top = stack_.back();
        stack_.pop_back();
        destroy(top.get());
    }
    drainReleasePool();
    actions_.clear();
    scheduler_.clear();
    input_.clear();
    drainReleasePool();
    design_ = {1024, 768};
    frame_ = {1024, 768};
    totalTime_ = 0;
    // Goes through the setter so that the scheduler's interval is restored along with this one.
    setFrameInterval(1.0 / 60.0);
    frames_ = 0;
    paused_ = false;
    stepping_ = false;
}

}  // namespace kite
