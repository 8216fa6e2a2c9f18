// shell_fixture.cpp - the GameTest fixture.
#include "shell_fixture.h"

#include <cstdio>
#include <filesystem>
#include <utility>

#include "audio/audio.h"
#include "core/log.h"
#include "core/random.h"
#include "core/services.h"
#include "core/texture_cache.h"
#include "shell/globals.h"
#include "shell/scene_registry.h"
#include "store/key_value_store.h"

namespace {
// Both hold one frame at 60 Hz. The float is what the director and the audio step by; the double
// is multiplied by a frame number to make time stamps, so rounding does not pile up over a long
// run.
constexpr float kFrame = 1.0f / 60.0f;
constexpr double kFrameSeconds = 1.0 / 60.0;
}

// The old factory is read in the initializer list, before the body replaces it. The lookup uses
// name_, which is declared first and so is already set; the parameter has been moved from by then.
ScopedScreen::ScopedScreen(std::string name, SceneFactory factory)
    : name_(std::move(name)), previous_(screenFactory(name_)) {
    if (factory)
        registerScreen(name_, factory);
    else
        unregisterScreen(name_);
}

// A null previous_ is taken as no earlier registration, so the name is removed again. Two scopes
// on one name must end in reverse order, as local objects do, or the older factory is not the one
// left behind.
ScopedScreen::~ScopedScreen() {
    if (previous_)
        registerScreen(name_, previous_);
    else
        unregisterScreen(name_);
}

std::vector<Placed> placedChildren(const kite::Layer& layer) {
    std::vector<Placed> out;
    for (const kite::Node* child : layer.children())
        out.push_back({child->displayName(), child->position().x, child->position().y, child->scaleX()});
    return out;
}

// The size check is fatal because the loop indexes both lists by one counter. It leaves only this
// function; the calling test goes on.
void expectPlaced(const kite::Layer& layer, const std::vector<Placed>& expected) {
    const std::vector<Placed> built = placedChildren(layer);
    ASSERT_EQ(built.size(), expected.size());
    for (size_t i = 0; i < built.size(); ++i) {
        SCOPED_TRACE(expected[i].file);
        EXPECT_EQ(built[i].file, expected[i].file);
        EXPECT_FLOAT_EQ(built[i].x, expected[i].x);
        // Has to stay between the x check and the y check, so that a cloud in the wrong column
        // still fails.
        if (expected[i].file.starts_with("cloud")) continue;
        EXPECT_FLOAT_EQ(built[i].y, expected[i].y);
        EXPECT_FLOAT_EQ(built[i].scale, expected[i].scale);
    }
}

// Null when the screen has no factory result, an empty scene or a first child that is not a layer.
// In the last case the scene is already running.
kite::Layer* builtLayer(const std::string& screen) {
    kite::Scene* scene = createScreen(screen);
    if (!scene || scene->children().empty()) return nullptr;
    kite::Director::instance().runWithScene(scene);
    return dynamic_cast<kite::Layer*>(scene->children().front());
}

// One picture is taken as the sign that the whole set was generated.
bool assetsPresent() {
    return std::filesystem::exists(std::filesystem::path(TW_ASSET_DIR) / "play.png");
}

// The services reset here are shared by the whole process, so a test would otherwise see what the
// one before it left. The recorder is made last, after the resets.
void GameTest::SetUp() {
    kite::setLogEcho(false);
    kite::Director::instance().reset();
    // The touch helpers subtract y from 768, so this height and theirs must change together.
    kite::Director::instance().setFrameSize(1024, 768);
    kite::KeyValueStore::instance().clear();
    kite::TextureCache::instance().setAssetRoot(TW_ASSET_DIR);
    kite::audio().setAssetRoot(TW_ASSET_DIR);
    kite::audio().stopAllEffects();
    kite::random().seed(1);
    music = 1;
    LanguageID = 10;
    ScalePixels = 100.0f;
    IsScaleWithAnimation = false;
    isComeFromLevel = false;
    isGardenView = false;
    GardenViewPaint = false;
    ToyViewPaint = false;
    trace = std::make_unique<kite::TraceRecorder>();
}

// The scenes go first and the release pool is drained next, while the application and the recorder
// still exist. The application is null in a test that used show().
void GameTest::TearDown() {
    kite::Director::instance().reset();
    kite::drainReleasePool();
    app.reset();
    trace.reset();
}

void GameTest::launch(const std::string& firstScreen) {
    app = std::make_unique<GameApplication>(firstScreen);
    ASSERT_TRUE(app->launch());
    frames(1);
}

// Steps one frame after the scene is set, which builtLayer() does not do.
void GameTest::show(const std::string& screen) {
    kite::Scene* scene = createScreen(screen);
    ASSERT_NE(scene, nullptr) << screen;
    kite::Director::instance().runWithScene(scene);
    frames(1);
}

// Queued work runs before the step, so its effects belong to the same frame. Audio moves by the
// same amount as the director, which keeps the two clocks together.
void GameTest::frames(int n) {
    for (int i = 0; i < n; ++i) {
        kite::gameThreadQueue().drain();
        kite::Director::instance().step(kFrame);
        kite::audio().advance(kFrame);
    }
}

// Adding 0.5 rounds to the nearest frame: 0.4 s gives 24 frames, 0.005 s gives none.
void GameTest::seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

std::vector<Stamped> GameTest::timeline(double seconds) {
    std::vector<Stamped> out;
    // Starts at the present count, so events recorded before the call are left out.
    size_t seen = trace->events().size();
    const int n = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 1; i <= n; ++i) {
        frames(1);
        const std::vector<kite::TraceEvent> all = trace->events();
        // An event gets the time at the end of its frame: one from the first frame is stamped
        // 1/60, not 0.
        for (; seen < all.size(); ++seen) out.push_back({i * kFrameSeconds, all[seen]});
    }
    return out;
}

double GameTest::secondsUntil(const std::function<bool()>& done, double limit) {
    const int n = static_cast<int>(limit * 60.0 + 0.5);
    // The condition is tested before any frame, so one that already holds gives 0. With a limit of
    // 1 s it is tested 61 times, the last at exactly 1 s.
    for (int i = 0; i <= n; ++i) {
        if (done()) return i * kFrameSeconds;
        frames(1);
    }
    return -1;
}

std::vector<Stamped> only(const std::vector<Stamped>& events, const std::string& kind,
                          const std::string& key, const std::string& value) {
    std::vector<Stamped> out;
    for (const Stamped& s : events)
        if (s.event.kind == kind && s.event.str(key) == value) out.push_back(s);
    return out;
}

void GameTest::touchDown(float x, float y) {
    // Design y grows upwards and view y downwards, so y 100 becomes 668.
    kite::Director::instance().input().touchBegan(0, x, 768.0f - y);
}

void GameTest::touchMove(float x, float y) {
    kite::Director::instance().input().touchMoved(0, x, 768.0f - y);
}

void GameTest::touchUp(float x, float y) {
    kite::Director::instance().input().touchEnded(0, x, 768.0f - y);
}

// No frame follows the lift, so the clock stands one frame after the touch began and anything that
// needs a step waits for the next frames().
void GameTest::tap(float x, float y) {
    touchDown(x, y);
    frames(1);
    touchUp(x, y);
}

std::string GameTest::sceneName() const {
    kite::Scene* scene = kite::Director::instance().runningScene();
    return scene ? scene->name() : std::string();
}

// Looks at direct children only; a picture nested deeper is not found.
std::vector<kite::Node*> GameTest::pictures(const std::string& file) const {
    std::vector<kite::Node*> found;
    if (kite::Layer* layer = screen())
        for (kite::Node* child : layer->children())
            if (child->displayName() == file) found.push_back(child);
    return found;
}

kite::Node* GameTest::picture(const std::string& file) const {
    const std::vector<kite::Node*> found = pictures(file);
    if (found.empty()) {
        // Not fatal: the test goes on with a null pointer, which the caller must expect.
        ADD_FAILURE() << "no picture " << file << " on " << sceneName();
        return nullptr;
    }
    return found.front();
}

kite::Vec2 GameTest::centre(const kite::Node& node) const {
    const kite::Size s = node.contentSize();
    // The middle is taken in the node's own space and then converted, so the transforms of the
    // node and its parents are counted in.
    return node.convertToWorldSpace({s.width / 2, s.height / 2});
}

std::vector<kite::TraceEvent> GameTest::events(const std::string& kind) const {
    return trace->ofKind(kind);
}

std::vector<std::string> GameTest::hostCalls() const {
    std::vector<std::string> calls;
    for (const kite::TraceEvent& e : events("host")) {
        std::string call = e.str("call");
        // An argument of another type than these three leaves the bare call name.
        if (const kite::TraceValue* arg = e.find("arg")) {
            // Appended piece by piece: GCC 12 at -O3 reports a false -Wrestrict
            // overlap for `literal + string`.
            if (auto* b = std::get_if<bool>(arg)) call += *b ? "(true)" : "(false)";
            else if (auto* i = std::get_if<int64_t>(arg))
                call.append("(").append(std::to_string(*i)).append(")");
            else if (auto* s = std::get_if<std::string>(arg)) call.append("(").append(*s).append(")");
        }
        calls.push_back(call);
    }
    return calls;
}

std::vector<std::string> GameTest::sounds() const {
    std::vector<std::string> out;
    for (const kite::TraceEvent& e : events("sound")) {
        std::string line = e.str("op");
        if (e.find("file")) line.append(" ").append(e.str("file"));
        if (e.find("value")) {
            char value[32];
            // %g drops trailing zeros, so 0.5 reads " 0.5" and 1.0 reads " 1"; expected strings
            // must be written that way.
            std::snprintf(value, sizeof value, " %g", e.number("value"));
            line += value;
        }
        out.push_back(line);
    }
    return out;
}

std::vector<std::string> GameTest::logLines() const {
    std::vector<std::string> lines;
    for (const kite::TraceEvent& e : events("log")) lines.push_back(e.str("text"));
    return lines;
}

int GameTest::count(const std::string& kind, const std::string& field,
                    const std::string& value) const {
    int n = 0;
    for (const kite::TraceEvent& e : events(kind))
        if (e.str(field) == value) ++n;
    return n;
}
