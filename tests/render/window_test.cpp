// The desktop window build started with SDL's offscreen video driver: one frame is
// drawn through the renderer, input arrives through SDL's event queue, quit ends it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window.h"
#include "render/renderer.h"

namespace kite {
namespace {

// Listens to a window and keeps what it was told: the number of frames, the last time step and a
// line of text for each input event. The test pushes SDL events, calls Window::step, and reads
// these records and the window's pixels. `renderer`, `width` and `height` must be set before the
// first step, because `frame` draws with them.
struct Game : WindowListener {
    Renderer* renderer = nullptr;
    int width = 0, height = 0;
    int frames = 0;
    float lastDt = 0;
    std::vector<std::string> events;
    void frame(float dt) override {
        ++frames;
        lastDt = dt;
        renderer->beginFrame(width, height);
        renderer->clear({0, 0, 1, 1});
        // The right half of the design space in red.
        const Color4B red{255, 0, 0, 255};
        const Vertex quad[4] = {{512, 0, 0, 0, red}, {1024, 0, 0, 0, red},
                                {512, 768, 0, 0, red}, {1024, 768, 0, 0, red}};
        renderer->drawQuads(nullptr, kBlendPremultiplied, quad);
        renderer->endFrame();
    }
    void touches(TouchPhase phase, std::span<const TouchPoint> points) override {
        events.push_back((phase == TouchPhase::Began ? "began " : "other ") +
                         std::to_string(points.size()));
    }
    void backKey() override { events.push_back("back"); }
};

// SDL_PushEvent gives 1 on success, 0 when a filter drops the event. A failed ASSERT here leaves
// only this helper, not the test.
void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

TEST(OffscreenWindow, StartsDrawsTakesInputAndQuits) {
    WindowOptions options;
    options.videoDriver = "offscreen";
    Window window(options);
    ASSERT_EQ(window.width(), 1024);
    ASSERT_EQ(window.height(), 768);
    Renderer renderer;
    Game game;
    game.renderer = &renderer;
    game.width = window.width(), game.height = window.height();

    ASSERT_TRUE(window.step(game));
    EXPECT_EQ(game.frames, 1);
    EXPECT_GT(game.lastDt, 0.0f);
    EXPECT_LE(game.lastDt, 0.25f);
    const std::vector<uint8_t> frame = window.readPixels();
    ASSERT_EQ(frame.size(), 1024u * 768u * 4u);
    // Reads the red byte alone, which is enough to tell blue (0) from red (255).
    auto pixel = [&](int x, int y) { return frame[(size_t(y) * 1024 + x) * 4 + 0]; };
    EXPECT_EQ(pixel(100, 100), 0);    // left half: blue
    EXPECT_EQ(pixel(900, 700), 255);  // right half: red

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(window.sdlWindow());
    // One press of the right button arrives as two touch points, hence "began 2".
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 100, e.button.y = 100;
    push(e);
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_BACKSPACE}) {
        // SDL_Event is a union, so the mouse fields are wiped before the key fields are set.
        e = {};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(window.sdlWindow());
        e.key.keysym.sym = key;
        push(e);
    }
    // One step delivers all three queued events, in the order pushed.
    ASSERT_TRUE(window.step(game));
    EXPECT_EQ(game.events, (std::vector<std::string>{"began 2", "back", "back"}));

    e = {};
    e.type = SDL_QUIT;
    push(e);
    EXPECT_FALSE(window.step(game));
    // The step that meets the quit event draws no frame.
    EXPECT_EQ(game.frames, 2);
}

}  // namespace
}  // namespace kite
