// director.h - runs scenes on a virtual clock.
//
// One Director per process (Director::instance()). It keeps the scene stack
// (run, replace, push, pop), the design resolution (default 1024 x 768, exact fit:
// x and y of the window stretched independently) and the window's pixel size, and
// owns the scheduler, the action runner and the input dispatcher. Nothing reads the
// wall clock: step(dt) advances timers and actions by dt; the desktop loop feeds
// real frame times, the headless runner and tests feed fixed ones. Scene changes
// asked for during a step (or between steps) take effect at a safe point, the start
// or the end of a step, so a scene is never destroyed under its own callback. A
// replaced or popped scene is destroyed with all its nodes, actions and timers; a
// covered (pushed-over) scene stays alive and paused. Each scene that starts
// running emits a trace event "scene" {op: run|replace|push|pop, name}.
// Depends on: layer.h, scheduler.h, action.h, input.h, trace.h.
#pragma once

#include <cstdint>
#include <vector>

#include "core/action.h"
#include "core/canvas.h"
#include "core/input.h"
#include "core/ref.h"
#include "core/scheduler.h"
#include "core/types.h"

namespace kite {

class Scene;

enum class FitPolicy : uint8_t { ExactFit };

class Director {
public:
    static Director& instance();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // --- scenes ---
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    // Pops the top scene; the one below resumes. Popping the last scene ends it.
    void popScene();
    // The scene on top of the stack (the one drawn and receiving input).
    Scene* runningScene() const;
    size_t sceneCount() const { return stack_.size(); }
    // True while a scene change waits for the next safe point.
    bool hasPendingChange() const { return !pending_.empty(); }

    // --- clock ---
    // Advances the virtual clock by dt seconds: held accelerometer samples, actions,
    // per-frame updates, timers.
    void step(float dt);
    // Pauses everything (timers, actions, drawing) until resume().
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // Virtual seconds run so far (while not paused).
    double totalTime() const { return totalTime_; }
    uint64_t frameCount() const { return frames_; }
    // Seconds a frame lasts; timers with shorter intervals fire once a step.
    void setFrameInterval(double seconds);
    double frameInterval() const { return frameInterval_; }

    // --- drawing ---
    // Visits the running scene in design space; false (nothing drawn) while paused
    // or without a scene.
    bool drawFrame(Canvas& canvas);

    // --- resolution ---
    void setDesignResolution(float width, float height, FitPolicy policy = FitPolicy::ExactFit);
    Size designSize() const { return design_; }
    // Window size in points, which is the design size.
    Size winSize() const { return design_; }
    // The window (view) size in pixels.
    void setFrameSize(float width, float height);
    Size frameSize() const { return frame_; }
    // View pixel (origin top-left) -> design point (origin bottom-left).
    Vec2 convertToGL(Vec2 viewPixel) const;
    // Design point -> view pixel.
    Vec2 convertToUI(Vec2 design) const;

    // --- parts ---
    Scheduler& scheduler() { return scheduler_; }
    ActionRunner& actions() { return actions_; }
    Input& input() { return input_; }

    // Destroys every scene, timer and action and restores the defaults (tests,
    // shutdown).
    void reset();

private:
    Director();
    ~Director();

    enum class Op : uint8_t { Run, Replace, Push, Pop };
    struct Change {
        Op op;
        RefPtr<Scene> scene;
    };
    void applyPending();
    void apply(Change& change);
    void enter(Scene* scene, Op op);
    void destroy(Scene* scene);

    Scheduler scheduler_;
    ActionRunner actions_;
    Input input_;
    std::vector<RefPtr<Scene>> stack_;
    std::vector<Change> pending_;
    Size design_{1024, 768};
    Size frame_{1024, 768};
    double totalTime_ = 0;
    double frameInterval_ = 1.0 / 60.0;
    uint64_t frames_ = 0;
    bool paused_ = false;
    bool stepping_ = false;
};

}  // namespace kite
