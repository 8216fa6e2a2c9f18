// Director: scene lifetimes across replace, push and pop, the scene trace, pause.
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/actions.h"
#include "core/trace.h"
#include "scene_fixture.h"

namespace {

using namespace kite;
using scenetest::RecordingCanvas;
using scenetest::SceneTest;

// Counts its timer ticks and action steps, and reports its own destruction.
struct Screen : Layer {
    int ticks = 0;
    int moves = 0;
    std::shared_ptr<bool> destroyed = std::make_shared<bool>(false);  // outlives the screen
    ~Screen() override { *destroyed = true; }
    void tick() { ++ticks; }
    void leave() { Director::instance().replaceScene(Scene::wrap(make<Layer>(), "Next")); }
    void start() {
        schedule(&Screen::tick, 0.5f);
        runAction(RepeatForever::create(Sequence::create(
            DelayTime::create(0.25f), CallFunc::create([this] { ++moves; }))));
    }
};

std::vector<std::string> sceneOps(const TraceRecorder& rec) {
    std::vector<std::string> out;
    for (const TraceEvent& e : rec.ofKind("scene")) out.push_back(e.str("op") + " " + e.str("name"));
    return out;
}

TEST_F(SceneTest, ReplacedSceneIsDestroyedAndItsTimersNeverFireAgain) {
    TraceRecorder rec;
    Screen* old = runLayer<Screen>("BathView");
    old->start();
    const std::shared_ptr<bool> destroyed = old->destroyed;
    run(1);
    EXPECT_EQ(old->ticks, 2);
    // Replace from inside the old scene's own timer callback.
    old->scheduleOnce(&Screen::leave, 0.3f);
    run(0.25f);
    EXPECT_FALSE(*destroyed);
    run(0.25f);  // the change applies at the end of this step
    EXPECT_TRUE(*destroyed);
    EXPECT_EQ(director.runningScene()->name(), "Next");
    EXPECT_EQ(director.scheduler().timerCount(), 0u);
    EXPECT_EQ(director.actions().trackedNodes(), 0u);
    run(2);  // nothing of the old scene is left to fire (ASan would see it)
    EXPECT_EQ(sceneOps(rec), (std::vector<std::string>{"run BathView", "replace Next"}));
}

// A node that something else still holds outlives its scene, but not its timers and
// actions: put into the next scene, it does nothing of what the old one started.
TEST_F(SceneTest, ANodeHeldPastItsReplacedSceneKeepsNoTimerOrAction) {
    Layer* old = runLayer("Old");
    auto* held = make<Screen>();
    held->retain();
    old->addChild(held);
    held->start();
    run(1);
    ASSERT_EQ(held->ticks, 2);
    ASSERT_EQ(held->moves, 4);
    director.replaceScene(Scene::create("Next"));
    director.step(0);
    EXPECT_FALSE(held->isScheduled(&Screen::tick));
    EXPECT_EQ(held->numberOfRunningActions(), 0u);
    director.runningScene()->addChild(held);
    run(2);
    EXPECT_EQ(held->ticks, 2);
    EXPECT_EQ(held->moves, 4);
    held->release();
}

TEST_F(SceneTest, PushedOverSceneStaysAlivePausedAndResumesOnPop) {
    TraceRecorder rec;
    Screen* below = runLayer<Screen>("GardenView");
    below->start();
    const std::shared_ptr<bool> belowDestroyed = below->destroyed;
    run(1);
    const int ticks = below->ticks, moves = below->moves;
    auto* top = make<Screen>();
    top->start();
    const std::shared_ptr<bool> topDestroyed = top->destroyed;
    director.pushScene(Scene::wrap(top, "PaintView"));
    run(3);
    EXPECT_EQ(below->ticks, ticks);
    EXPECT_EQ(below->moves, moves);
    EXPECT_GT(top->ticks, 0);
    RecordingCanvas canvas;
    EXPECT_TRUE(director.drawFrame(canvas));
    director.popScene();
    director.step(0);
    EXPECT_TRUE(*topDestroyed);
    EXPECT_FALSE(*belowDestroyed);
    run(1);
    EXPECT_EQ(below->ticks, ticks + 2);
    EXPECT_EQ(below->moves, moves + 4);
    EXPECT_EQ(sceneOps(rec),
              (std::vector<std::string>{"run GardenView", "push PaintView", "pop GardenView"}));
}

TEST_F(SceneTest, PauseStopsTimersActionsTimeAndDrawing) {
    Screen* s = runLayer<Screen>();
    s->start();
    run(1);
    director.pause();
    const double t = director.totalTime();
    run(5);
    RecordingCanvas canvas;
    EXPECT_FALSE(director.drawFrame(canvas));
    EXPECT_EQ(director.totalTime(), t);
    EXPECT_EQ(s->ticks, 2);
    EXPECT_EQ(s->moves, 4);
    director.resume();
    run(0.5f);
    EXPECT_EQ(s->ticks, 3);
    EXPECT_TRUE(director.drawFrame(canvas));
}

TEST_F(SceneTest, SeveralChangesInOneFrameApplyInOrder) {
    TraceRecorder rec;
    runLayer("A");
    director.replaceScene(Scene::create("B"));
    director.pushScene(Scene::create("C"));
    director.popScene();
    director.step(0.1f);
    EXPECT_EQ(director.sceneCount(), 1u);
    EXPECT_EQ(sceneOps(rec),
              (std::vector<std::string>{"run A", "replace B", "push C", "pop B"}));
}

TEST_F(SceneTest, BadFrameTimesDoNotMoveTheClock) {
    runLayer();
    director.step(-1);
    director.step(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(director.totalTime(), 0);
    director.step(0.5f);
    EXPECT_EQ(director.totalTime(), 0.5);
}

}  // namespace
