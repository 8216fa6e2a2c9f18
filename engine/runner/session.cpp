// session.cpp - launch, frames, input delivery, drawing, shots and dumps.
#include "runner/session.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "core/app.h"
#include "core/director.h"
#include "core/layer.h"
#include "core/log.h"
#include "core/random.h"
#include "core/ref.h"
#include "core/services.h"
#include "core/texture_cache.h"
#include "platform/headless_surface.h"
#include "render/renderer.h"
#include "runner/scene_dump.h"
#include "store/key_value_store.h"

namespace kite::runner {
namespace {

// Carries one run of the game from launch to teardown on a virtual clock. Launch sets up assets,
// audio, locale, settings and random numbers before the application object exists, so the game
// starts on a known state. Each frame then hands the waiting input to the game, steps it by a
// fixed amount and may draw it. Director, store, caches and audio are process-wide, which is why
// teardown follows a set order and clears the director. The last part reads the running scene's
// node tree to tell a monkey where it can tap or drag and how often tilt samples are wanted.
constexpr const char* kStoreFile = "settings.json";

// The temporary store must go even when the run is interrupted: the signal handler
// can only use what is prepared here (plain C strings, async-signal-safe calls).
char gTempFile[4096];
char gTempDir[4096];

// The file goes first because rmdir only removes an empty folder. Putting the default action back
// and raising the same signal again lets the process end by that signal, so its parent sees an
// interrupted run and not a normal exit.
void removeOnSignal(int sig) {
    if (gTempFile[0]) ::unlink(gTempFile);
    if (gTempDir[0]) ::rmdir(gTempDir);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// Both paths are filled in before the handlers are installed, so a signal cannot find them half
// written.
void armSignalCleanup(const std::string& dir, const std::string& file) {
    std::snprintf(gTempDir, sizeof gTempDir, "%s", dir.c_str());
    std::snprintf(gTempFile, sizeof gTempFile, "%s", file.c_str());
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) std::signal(sig, removeOnSignal);
}

void disarmSignalCleanup() {
    // The handlers are withdrawn before the paths are cleared, the reverse of arming.
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) std::signal(sig, SIG_DFL);
    gTempFile[0] = gTempDir[0] = 0;
}

void applySetting(KeyValueStore& store, const StoreSetting& s) {
    // The lambda takes its argument by value so that T is the plain type. With a reference, both
    // is_same tests would fail and a bool would be stored as a float.
    std::visit(
        [&](auto v) {
            using T = decltype(v);
            if constexpr (std::is_same_v<T, bool>) store.setBool(s.key, v);
            else if constexpr (std::is_same_v<T, int>) store.setInt(s.key, v);
            else store.setFloat(s.key, v);
        },
        s.value);
}

// An interval of 0 means that no layer has asked yet, so the first one sets it and later ones can
// only lower it: 0.1 followed by 0.02 leaves 0.02. A layer with no positive interval of its own
// counts as asking for one sample a frame. Hidden nodes are visited too.
void visitLayers(const Node& node, float& interval) {
    if (const auto* layer = dynamic_cast<const Layer*>(&node); layer && layer->isAccelerometerEnabled()) {
        const float asked = layer->accelerometerInterval() > 0
                                ? static_cast<float>(layer->accelerometerInterval())
                                : static_cast<float>(kFrameSeconds);
        interval = interval > 0 ? std::min(interval, asked) : asked;
    }
    for (const Node* child : node.children()) visitLayers(*child, interval);
}

// Every finger of a touch event in view pixels, handed over as one event.
void deliverTouches(Input& input, TouchPhase phase, const InputEvent& e) {
    const Director& director = Director::instance();
    std::vector<TouchPoint> points;
    for (const TouchAt& t : touchesOf(e)) {
        const Vec2 view = director.convertToUI({static_cast<float>(t.x), static_cast<float>(t.y)});
        points.push_back({t.finger, view.x, view.y});
    }
    input.touches(phase, points);
}

}  // namespace

Session::Session(const GameHooks& hooks, FrameClock& clock) : hooks_(hooks), clock_(clock) {}

Session::~Session() {
    // The recording is closed first, then the app goes before the director is reset, and the pool
    // is drained after both to free what they released. The renderer is dropped before the surface
    // it was built on. The store comes last, so it is still open while the game is torn down.
    finish();
    app_.reset();
    Director::instance().reset();
    drainReleasePool();
    ownRenderer_.reset();
    headless_.reset();
    removeTemporaryStore();
}

bool Session::openStore(const Options& options, std::string* error) {
    KeyValueStore& store = KeyValueStore::instance();
    std::string path = options.store;
    if (path.empty() && options.headless) {
        // mkdtemp replaces the six X characters in place, so after the call this string holds the
        // real folder name.
        std::string pattern = (std::filesystem::temp_directory_path() / "tindlewick-store-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            *error = std::string("cannot make a temporary store: ") + std::strerror(errno);
            return false;
        }
        tempDir_ = pattern;
        path = tempDir_ + "/" + kStoreFile;
        armSignalCleanup(tempDir_, path);
    } else if (path.empty()) {
        path = KeyValueStore::defaultPath();
    }
    store.open(path);
    // Applied after the store is open, so these values win over what the file holds under the same
    // keys.
    for (const StoreSetting& s : options.sets) applySetting(store, s);
    return true;
}

void Session::removeTemporaryStore() {
    // tempDir_ is set only when openStore made the folder, so a store the user named and the
    // default one are never deleted.
    if (tempDir_.empty()) return;
    // Detached first, so that nothing is left for the store to write (and so recreate
    // the folder) when the process ends.
    KeyValueStore::instance().close();
    std::error_code ignored;
    std::filesystem::remove_all(tempDir_, ignored);
    // Disarmed only once the folder is gone, so an interrupt during the removal still cleans up.
    disarmSignalCleanup();
    tempDir_.clear();
}

bool Session::start(const Options& options, AudioOutput output, std::string* error) {
    const std::string assets = options.assets.empty() ? hooks_.defaultAssets : options.assets;
    TextureCache::instance().setAssetRoot(assets);
    audio().setAssetRoot(assets);
    audio().open(output);
    // Headless runs repeat exactly on any machine: the locale does not leak in. With a
    // trace, log lines go there rather than to the terminal as well.
    if (options.headless) setDeviceLocale("en_US");
    if (options.headless && !options.trace.empty()) setLogEcho(false);
    if (!openStore(options, error)) return false;
    // A windowed run with neither a given seed nor a recording is not seeded here. A recorded one
    // is, because its script replays the same way only with the same random numbers.
    if (options.seedGiven || options.headless || !options.record.empty()) random().seed(options.seed);

    app_ = hooks_.makeApp ? hooks_.makeApp(options.scene) : nullptr;
    // app_ is already set when launch() fails, so the destructor still tears the app down. A game
    // without a makeApp hook ends in the same error.
    if (!app_ || !app_->launch()) {
        *error = "the game did not launch";
        return false;
    }
    return true;
}

bool Session::startRendering(std::string* error) {
    // A renderer handed in through drawInto, or made by an earlier call, is kept.
    if (renderer_) return true;
    try {
        headless_ = std::make_unique<HeadlessSurface>(1024, 768);
        ownRenderer_ = std::make_unique<Renderer>();
    } catch (const std::exception& e) {
        *error = std::string("cannot draw: ") + e.what();
        // Drops whichever object was made before the exception. renderer_ is still null, so a
        // later call can try again.
        ownRenderer_.reset();
        headless_.reset();
        return false;
    }
    drawInto(headless_.get(), ownRenderer_.get());
    return true;
}

// Both pointers are borrowed and must stay valid as long as frames are drawn. A null renderer
// turns drawing off.
void Session::drawInto(Surface* surface, Renderer* renderer) {
    surface_ = surface;
    renderer_ = renderer;
    if (renderer_) renderer_->setDesignSize(Director::instance().designSize());
}

void Session::draw() {
    Director& director = Director::instance();
    // While the director is paused nothing is cleared or drawn, so the surface keeps its last
    // picture.
    if (!renderer_ || director.isPaused()) return;
    renderer_->beginFrame(surface_->width(), surface_->height());
    renderer_->clear({0, 0, 0, 1});
    director.drawFrame(*renderer_);
    renderer_->endFrame();
    // The window presents after each refresh itself; off screen the frame is submitted
    // here, or the driver piles up every frame's work.
    if (headless_ && surface_ == headless_.get()) headless_->present();
}

void Session::deliver(const InputEvent& e) {
    // Recorded before the game reacts, and with the count of frames finished so far, since the
    // clock ticks only after delivery.
    if (recorder_) recorder_->event(clock_.count(), e);
    Input& input = Director::instance().input();
    switch (e.kind) {
        case InputKind::Down: deliverTouches(input, TouchPhase::Began, e); break;
        case InputKind::Move: deliverTouches(input, TouchPhase::Moved, e); break;
        case InputKind::Up: deliverTouches(input, TouchPhase::Ended, e); break;
        case InputKind::Back: input.backKey(); break;
        // The sample is stamped with virtual time, so a replay gives the game the same times.
        case InputKind::Tilt: input.acceleration(e.x, e.y, e.z, clock_.seconds()); break;
        case InputKind::Background:
            if (App* app = App::current()) app->enterBackground();
            break;
        case InputKind::Foreground:
            if (App* app = App::current()) app->enterForeground();
            break;
        case InputKind::Host:
            for (const HostCallback& cb : hooks_.hostCallbacks)
                if (cb.name == e.name && cb.call) cb.call(e.text);
            break;
    }
}

void Session::runFrame(bool drawNow) {
    std::vector<InputEvent> events;
    // Emptying the queue first means that input queued by a handler waits for the next frame, and
    // the loop below walks a list nobody else changes.
    events.swap(queued_);
    for (const InputEvent& e : events) deliver(e);
    gameThreadQueue().drain();
    // Ticks before the step, so code that reads this clock during the step sees the end of the
    // frame, while input handlers saw its start.
    clock_.tick();
    Director::instance().step(static_cast<float>(kFrameSeconds));
    audio().advance(kFrameSeconds);
    if (drawNow) draw();
    if (progress_) progress_->update(clock_.count());
}

void Session::runFrames(int64_t frames) {
    for (int64_t i = 0; i < frames; ++i) runFrame();
}

void Session::finish() {
    // The destructor calls this again after an explicit call; the flag keeps the closing wait from
    // being recorded twice.
    if (finished_) return;
    finished_ = true;
    if (recorder_) recorder_->finish(clock_.count());
}

bool Session::shot(const std::string& file) {
    std::string error;
    // A run without drawing gets its surface at the first shot. renderer_ then stays set, so later
    // frames are drawn as well.
    if (!renderer_ && !startRendering(&error)) {
        logError("shot %s: %s", file.c_str(), error.c_str());
        return false;
    }
    draw();  // the window's back buffer is undefined after a swap; drawing again costs no time
    return surface_->writePng(file);
}

bool Session::dump(const std::string& file) {
    std::string error;
    if (writeSceneDump(file, Director::instance().runningScene(), &error)) return true;
    logError("dump %s: %s", file.c_str(), error.c_str());
    return false;
}

std::vector<Vec2> Session::hotSpots() {
    const Director& director = Director::instance();
    return touchTargets(director.runningScene(), director.designSize());
}

namespace {

// Only a '*' at the end is special: "btn_*" matches "btn_play", "*" alone matches every name, and
// a star elsewhere is an ordinary character.
bool namesMatch(const std::string& pattern, const std::string& name) {
    if (!pattern.empty() && pattern.back() == '*')
        return name.starts_with(std::string_view(pattern).substr(0, pattern.size() - 1));
    return name == pattern;
}

// Boxes (in design units, cut to the screen) of the visible nodes showing a picture
// `pattern` names; nodes at scale 0 or off the screen have none.
void boxesOf(const Node& node, const std::string& pattern, const Rect& screen, std::vector<Rect>& out) {
    // Returns before the children, so a hidden parent hides its whole branch.
    if (!node.isVisible()) return;
    if (namesMatch(pattern, node.displayName())) {
        const Rect box = node.nodeToWorldTransform().applyRect(Rect{{0, 0}, node.contentSize()});
        if (box.intersects(screen)) {
            // A box from x = -20 to 30 is cut to 0 to 30, width 30, so an aim taken inside it
            // stays on the screen.
            const float x0 = std::max(box.minX(), screen.minX()), y0 = std::max(box.minY(), screen.minY());
            const float x1 = std::min(box.maxX(), screen.maxX()), y1 = std::min(box.maxY(), screen.maxY());
            out.push_back({{x0, y0}, {x1 - x0, y1 - y0}});
        }
    }
    // Children are searched even when this node does not match or lies off the screen.
    for (const Node* child : node.children()) boxesOf(*child, pattern, screen, out);
}

}  // namespace

MonkeyAims Session::aims() {
    MonkeyAims aims;
    const Director& director = Director::instance();
    const Scene* scene = director.runningScene();
    if (!scene) return aims;
    const Rect screen{{0, 0}, director.designSize()};
    const auto boxes = [&](const std::string& pattern) {
        std::vector<Rect> out;
        boxesOf(*scene, pattern, screen, out);
        return out;
    };
    for (const MonkeyKnowledge& known : hooks_.monkey) {
        // Several entries may name the same screen; their aims add up.
        if (known.screen != scene->name()) continue;
        for (const std::string& tap : known.taps)
            for (const Rect& box : boxes(tap)) aims.taps.push_back(box);
        // Each tool box is paired with each work box: two tools and three targets give six drags,
        // and none of either gives no drag.
        for (const auto& [tool, work] : known.drags)
            for (const Rect& from : boxes(tool))
                for (const Rect& onto : boxes(work)) aims.drags.emplace_back(from, onto);
    }
    return aims;
}

std::string Session::screenName() {
    const Scene* scene = Director::instance().runningScene();
    return scene ? scene->name() : std::string();
}

float Session::accelerometerInterval() const {
    float interval = 0;
    if (const Scene* scene = Director::instance().runningScene()) visitLayers(*scene, interval);
    return interval;
}

}  // namespace kite::runner
