// window.cpp - SDL2 window, ES 2.0 context, event translation and frame pacing.
#include "platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>

namespace kite {
namespace {

// Opens an SDL window with a GL ES context and drives a listener frame by frame. run() repeats
// step(), which drains the SDL queue through handle(), advances the input mapping, lets the
// listener draw, then swaps and sleeps. Mouse, key and focus events reach the listener by way of
// DesktopInput, while size changes also go to it directly. Setting quit_ stops the event drain and
// makes step() return false, which ends run().
[[noreturn]] void fail(const char* step) {
    throw std::runtime_error(std::string("desktop window: ") + step + ": " + SDL_GetError());
}

// A long stall (a debugger, a dragged window) must not throw the game forward.
constexpr float kMaxFrameTime = 0.25f;

}  // namespace

// At least 1, because step() divides by fps_ for both the first dt and the frame budget.
Window::Window(const WindowOptions& options) : fps_(std::max(1, options.fps)) {
    // The hint has to be in place before SDL_InitSubSystem, which is where SDL picks its video
    // driver.
    if (!options.videoDriver.empty())
        SDL_SetHint(SDL_HINT_VIDEODRIVER, options.videoDriver.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) fail("SDL video");
    // GL attributes count only for windows and contexts created after them, so they all come
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!window_) {
        // The destructor does not run for a constructor that throws, so each failure path undoes
        // by hand what was set up so far.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        fail("SDL_CreateWindow");
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        fail("OpenGL ES 2.0 context");
    }
    // Adaptive vsync first, then plain vsync; the frame pacing in step() covers the rest.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    // Remembered so that a size event repeating the opening size is not reported as a change.
    lastW_ = width(), lastH_ = height();
}

Window::~Window() {
    // Reverse order of creation: the context needs its window, and the window needs the video
    // subsystem.
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::makeCurrent() { return SDL_GL_MakeCurrent(window_, context_) == 0; }

int Window::width() const {
    int w = 0, h = 0;
    // Pixels, not window units: with SDL_WINDOW_ALLOW_HIGHDPI the drawable can be larger than the
    // size SDL_GetWindowSize gives.
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void Window::present() { SDL_GL_SwapWindow(window_); }

// Window coordinates (points) to drawable pixels.
void Window::toView(int x, int y, float& vx, float& vy) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    // Scales by drawable over window size: in a window 1024 units wide with a 2048 pixel drawable,
    // x = 100 becomes 200. A zero window size passes the coordinate through instead of dividing by
    // it.
    vx = ww > 0 ? x * static_cast<float>(width()) / ww : static_cast<float>(x);
    vy = wh > 0 ? y * static_cast<float>(height()) / wh : static_cast<float>(y);
}

void Window::handle(const SDL_Event& e, WindowListener& listener) {
    float x = 0, y = 0;
    switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also reports touches as mouse events under this id; they are dropped so that
            // only a real mouse acts as a finger.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT) break;
            toView(e.button.x, e.button.y, x, y);
            input_->mouseButton(e.button.button == SDL_BUTTON_LEFT ? MouseButton::Left
                                                                   : MouseButton::Right,
                                e.type == SDL_MOUSEBUTTONDOWN, x, y);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            toView(e.motion.x, e.motion.y, x, y);
            input_->mouseMove(x, y);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key sends further SDL_KEYDOWN events. Only the first press and the release
            // pass, so one hold counts as one press.
            if (e.key.repeat) break;
            const bool down = e.type == SDL_KEYDOWN;
            switch (e.key.keysym.sym) {
                case SDLK_ESCAPE:
                case SDLK_BACKSPACE:
                case SDLK_AC_BACK: input_->key(DesktopKey::Back, down); break;
                case SDLK_UP: input_->key(DesktopKey::Up, down); break;
                case SDLK_DOWN: input_->key(DesktopKey::Down, down); break;
                case SDLK_LEFT: input_->key(DesktopKey::Left, down); break;
                case SDLK_RIGHT: input_->key(DesktopKey::Right, down); break;
                default: break;
            }
            break;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED: input_->minimized(true); break;
                case SDL_WINDOWEVENT_RESTORED: input_->minimized(false); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: input_->focus(false); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: input_->focus(true); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    const int w = width(), h = height();
                    if (w == lastW_ && h == lastH_) break;
                    lastW_ = w, lastH_ = h;
                    // The input mapping learns the new size before the listener does, so the
                    // mirrored finger already fits the new view when resized() runs.
                    input_->setViewSize(w, h);
                    listener.resized(w, h);
                    break;
                }
                default: break;
            }
            break;
        default: break;
    }
}

bool Window::step(WindowListener& listener) {
    // DesktopInput keeps a reference to its listener, which cannot be reseated, so a different
    // listener gets a new one with no buttons or keys held. This comes before the event loop
    // because handle() uses input_ unchecked.
    if (bound_ != &listener) {
        input_ = std::make_unique<DesktopInput>(listener);
        input_->setViewSize(width(), height());
        bound_ = &listener;
    }
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    const uint64_t start = SDL_GetPerformanceCounter();
    // The first frame has no predecessor and gets the nominal 1 / fps_. Later ones get the
    // measured time, capped: a 2 second stall arrives as 0.25.
    const float dt = lastFrame_ == 0 ? 1.0f / fps_
                                     : std::min(kMaxFrameTime,
                                                static_cast<float>(start - lastFrame_) / frequency);
    lastFrame_ = start;

    SDL_Event event;
    while (!quit_ && SDL_PollEvent(&event)) handle(event, listener);
    // A close request found among the events ends here, before another frame is run or drawn.
    if (quit_) return false;
    input_->advance(dt);
    makeCurrent();
    listener.frame(dt);
    present();

    // Vsync may be off or faster than the frame rate (or absent, off screen): wait out
    // the rest of the frame so the game sees `fps` frames a second.
    const double budget = 1.0 / fps_;
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
    // At 60 fps the budget is about 16.67 ms; with 10 ms spent, 6.67 remain and the cast cuts the
    // request to 6 whole milliseconds.
    if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
    // Read again because the listener may have called quit() inside frame(); that frame is still
    // presented.
    return !quit_;
}

void Window::run(WindowListener& listener) {
    while (step(listener)) {
    }
}

}  // namespace kite
