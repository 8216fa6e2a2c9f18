// host_loop.cpp - surface, frame and input entry points for a Java host.
#include "platform/host_loop.h"

#include <EGL/egl.h>

#include <memory>
#include <stdexcept>

#include "audio/audio.h"
#include "core/app.h"
#include "core/director.h"
#include "core/log.h"
#include "core/services.h"
#include "shell/game_application.h"
#include "render/renderer.h"

namespace {

// Turns the host's surface, frame, touch and lifecycle calls into work on one game state, built by
// the first surface call. Until then frames, touches, the back key, pause and resume return
// without effect. A later surface call keeps the app and has an existing renderer rebuild its
// context state.
struct HostGame {
    std::unique_ptr<GameApplication> app;
    std::unique_ptr<kite::Renderer> renderer;
    int width = 0;
    int height = 0;
};

HostGame& game() {
    static HostGame g;
    return g;
}

void makeRenderer(HostGame& g) {
    // Without a current context, or when the constructor throws, the renderer stays null and
    // hostFrame steps the game without drawing.
    if (eglGetCurrentContext() == EGL_NO_CONTEXT) return;
    try {
        g.renderer = std::make_unique<kite::Renderer>();
    } catch (const std::runtime_error& e) {
        kite::logError("host loop: no renderer: %s", e.what());
    }
}

}  // namespace

void hostSurfaceCreated(int width, int height) {
    HostGame& g = game();
    g.width = width;
    g.height = height;
    if (!g.app) {
        // The frame size goes in before launch(), so that code run by the launch already finds it
        // set.
        kite::Director::instance().setFrameSize(static_cast<float>(width),
                                                static_cast<float>(height));
        makeRenderer(g);
        g.app = std::make_unique<GameApplication>();
        g.app->launch();
        return;
    }
    if (g.renderer) {
        g.renderer->contextLost(false);
        g.renderer->contextRecreated();
    }
    kite::Notifications::instance().post(kite::kEventComeToForeground);
}

bool hostGameStarted() { return game().app != nullptr; }

void hostFrame(float seconds) {
    HostGame& g = game();
    if (!g.app) return;
    // Posted tasks run first, so what they change is in place before this frame is stepped and
    // drawn.
    kite::gameThreadQueue().drain();
    kite::Director& director = kite::Director::instance();
    director.step(seconds);
    kite::audio().advance(seconds);
    if (g.renderer) {
        g.renderer->beginFrame(g.width, g.height);
        director.drawFrame(*g.renderer);
        g.renderer->endFrame();
    }
}

void hostTouch(kite::TouchPhase phase, int id, float x, float y) {
    if (!game().app) return;
    const kite::TouchPoint point{id, x, y};
    // Each call passes on a single point, so several fingers arrive as separate calls told apart
    // by id.
    kite::Director::instance().input().touches(phase, {&point, 1});
}

void hostBackKey() {
    if (game().app) kite::Director::instance().input().backKey();
}

// The host pauses on its GL thread while the context still works: render targets
// (a painted page) are read back now, because the context may be gone by the time
// the surface is created again.
void hostPause() {
    HostGame& g = game();
    if (!g.app) return;
    if (g.renderer && eglGetCurrentContext() != EGL_NO_CONTEXT) g.renderer->saveRenderTargets();
    g.app->enterBackground();
}

void hostResume() {
    if (game().app) game().app->enterForeground();
}
