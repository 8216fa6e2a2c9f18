// shell_fixture.h - scene-level tests of the game on the virtual clock.
//
// GameTest resets the director, the store, the game's globals and the random seed,
// points the texture cache and the audio service at the generated assets and
// records the trace. Helpers step whole frames of 1/60 s (draining the game-thread
// queue as the loop does), send touches in design units through the director's
// input (view pixels of a 1024 x 768 window) and find pictures on the running
// screen. ScopedScreen stands in for a screen (or removes it) during one test. Tests whose hit boxes come from picture sizes call requireAssets().
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/director.h"
#include "core/layer.h"
#include "core/sprite.h"
#include "core/trace.h"
#include "shell/game_application.h"
#include "shell/scene_registry.h"

// A trace event with the time it happened, in seconds since a timeline started.
struct Stamped {
    double t;
    kite::TraceEvent event;
};
// Events of `kind` whose field `key` is `value`.
std::vector<Stamped> only(const std::vector<Stamped>& events, const std::string& kind,
                          const std::string& key, const std::string& value);

class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Launches a GameApplication (first screen: the splash unless named).
    void launch(const std::string& firstScreen = {});
    // Runs a registered screen as the first scene, without the launch steps.
    void show(const std::string& screen);
    // Advances whole frames: n frames, or the frames of `s` seconds (rounded).
    void frames(int n);
    void seconds(double s);
    // Steps `seconds` frame by frame and returns the events of that time, stamped.
    std::vector<Stamped> timeline(double seconds);
    // Steps frames until `done` holds (at most `limit` s); the seconds it took, or -1.
    double secondsUntil(const std::function<bool()>& done, double limit);
    void touchDown(float x, float y);
    void touchMove(float x, float y);
    void touchUp(float x, float y);
    // Down, one frame, up.
    void tap(float x, float y);
    void tap(kite::Vec2 p) { tap(p.x, p.y); }

    std::string sceneName() const;
    // The running screen's layer.
    template <class T = kite::Layer>
    T* screen() const {
        kite::Scene* scene = kite::Director::instance().runningScene();
        if (!scene || scene->children().empty()) return nullptr;
        return dynamic_cast<T*>(scene->children().front());
    }
    // The first child of the running screen showing `file`; fails the test if none.
    kite::Node* picture(const std::string& file) const;
    std::vector<kite::Node*> pictures(const std::string& file) const;
    // Where `node` is drawn, in design units: the centre of its box.
    kite::Vec2 centre(const kite::Node& node) const;

    // Events of a kind; "host" calls by name; sound operations as "op file".
    std::vector<kite::TraceEvent> events(const std::string& kind) const;
    std::vector<std::string> hostCalls() const;
    std::vector<std::string> sounds() const;
    std::vector<std::string> logLines() const;
    int count(const std::string& kind, const std::string& field, const std::string& value) const;
    // Times `file` was started (as an effect or as the music).
    int played(const std::string& file) const { return count("sound", "file", file); }

    std::unique_ptr<kite::TraceRecorder> trace;
    std::unique_ptr<GameApplication> app;
};

// Puts `factory` under a screen name for one test and the previous registration
// (the real screen, if the build has it) back afterwards. A null factory takes the
// screen out of the build for the test.
class ScopedScreen {
public:
    ScopedScreen(std::string name, SceneFactory factory);
    ~ScopedScreen();
    ScopedScreen(const ScopedScreen&) = delete;
    ScopedScreen& operator=(const ScopedScreen&) = delete;

private:
    std::string name_;
    SceneFactory previous_;
};

// A plain named scene that stands in for an activity.
template <const char* Name>
kite::Scene* standInScreen() {
    return kite::Scene::wrap(kite::Layer::create(), Name);
}

// Picture (or skeleton file), position and x scale of one child of a layer.
struct Placed {
    std::string file;
    float x, y, scale;
};
// The children of `layer` in drawing order (z, then order of addition).
std::vector<Placed> placedChildren(const kite::Layer& layer);
// The children of `layer` are `expected`, in that order; clouds ("cloud*") are
// checked by name and x only (their height and scale are random).
void expectPlaced(const kite::Layer& layer, const std::vector<Placed>& expected);
// A new screen's layer as its build left it, before its scene has run a frame (the
// scene is made the director's first scene, so the fixture cleans it up).
kite::Layer* builtLayer(const std::string& screen);

// Fails the test (fatally) when the generated pictures are missing.
#define REQUIRE_ASSETS()                                                                \
    do {                                                                                \
        if (!assetsPresent())                                                           \
            FAIL() << "this test needs the generated pictures in " << TW_ASSET_DIR      \
                   << " (build the `assets` target)";                                  \
    } while (0)

bool assetsPresent();
