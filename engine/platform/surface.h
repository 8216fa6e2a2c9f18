// surface.h - a place an OpenGL ES 2.0 context draws into.
//
// Two kinds exist: HeadlessSurface (EGL without any display, for tests and headless
// runs) and Window (an SDL2 desktop window). Both hand out a current ES 2.0 context
// whose default framebuffer is the whole surface. Depends on GLES2 for read-back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kite {

class Surface {
public:
    virtual ~Surface() = default;
    // Makes this surface's context current on the calling thread; false on failure.
    virtual bool makeCurrent() = 0;
    // Size of the drawable in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Shows what was drawn (a swap for a window; a no-op off screen).
    virtual void present() = 0;

    // The default framebuffer as RGBA8888, top row first (width() * height() * 4 bytes).
    // Everything drawn must have been submitted (Renderer::flush) before.
    std::vector<uint8_t> readPixels();
    // readPixels() written as a PNG file; false (with a logged error) on failure.
    bool writePng(const std::string& path);
};

}  // namespace kite
