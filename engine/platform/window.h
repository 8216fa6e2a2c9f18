// window.h - the desktop window: SDL2 with an OpenGL ES 2.0 context.
//
// Opens a resizable window (1024 x 768 by default) with an ES 2.0 context, vsync on,
// and runs a loop at `fps` frames per second that hands the real time between frames
// to WindowListener::frame(). Mouse, keys and window state go through DesktopInput
// (desktop_input.h). Exact fit: the drawable is the whole window, so the viewport the
// renderer sets from width() x height() stretches the design space over it in x and y
// independently. Also runs under SDL's offscreen video driver (SDL_VIDEODRIVER=offscreen
// or WindowOptions::videoDriver), so CI can start the window build with no display.
//
// A desktop main looks like:
//     kite::Window window;                      // throws std::runtime_error on failure
//     kite::Renderer renderer;                  // uses the window's current context
//     MyGame game(window, renderer);            // a WindowListener
//     window.run(game);                         // until closed or window.quit()
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/desktop_input.h"
#include "platform/surface.h"
#include "platform/window_listener.h"

struct SDL_Window;
union SDL_Event;

namespace kite {

struct WindowOptions {
    std::string title = "Tindlewick";
    int width = 1024;
    int height = 768;
    bool resizable = true;
    bool vsync = true;
    int fps = 60;
    std::string videoDriver;  // empty = SDL's choice (or SDL_VIDEODRIVER)
};

class Window final : public Surface {
public:
    explicit Window(const WindowOptions& options = {});
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool makeCurrent() override;
    int width() const override;
    int height() const override;
    void present() override;

    // Frames until the window is closed or quit() is called.
    void run(WindowListener& listener);
    // One frame: pending events, listener.frame(dt), present, wait for the next tick.
    // False once the window was asked to close.
    bool step(WindowListener& listener);
    void quit() { quit_ = true; }

    SDL_Window* sdlWindow() const { return window_; }
    void* glContext() const { return context_; }

private:
    void handle(const SDL_Event& event, WindowListener& listener);
    void toView(int x, int y, float& vx, float& vy) const;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    int fps_;
    bool quit_ = false;
    uint64_t lastFrame_ = 0;  // performance counter at the previous frame's start
    int lastW_ = 0, lastH_ = 0;
    WindowListener* bound_ = nullptr;  // whom input_ talks to
    std::unique_ptr<DesktopInput> input_;
};

}  // namespace kite
