// headless_surface.h - an OpenGL ES 2.0 context with no display at all.
//
// EGL on Mesa's surfaceless platform (EGL_PLATFORM_SURFACELESS_MESA), with a pbuffer
// of the requested size as the default framebuffer (1024 x 768 unless told
// otherwise). Works on a machine with no X, Wayland or GPU (llvmpipe). Construction
// throws std::runtime_error naming the step that failed when EGL or the platform is
// missing, so a test run without EGL fails with a clear message.
//
// present() submits what was drawn and waits until it is done: the runner calls it once
// a drawn frame, as a window swaps, so that the driver holds one frame's work at most.
//
// recreateContext() destroys the context and the pbuffer and makes fresh ones: what a
// phone does when the app loses its GL context. Everything GL-side is gone afterwards.
#pragma once

#include "platform/surface.h"

namespace kite {

class HeadlessSurface final : public Surface {
public:
    explicit HeadlessSurface(int width = 1024, int height = 768);
    ~HeadlessSurface() override;
    HeadlessSurface(const HeadlessSurface&) = delete;
    HeadlessSurface& operator=(const HeadlessSurface&) = delete;

    bool makeCurrent() override;
    int width() const override { return width_; }
    int height() const override { return height_; }
    // Hands the frame's commands to the driver and waits for them (glFinish). Nothing
    // is shown, but without it Mesa keeps every queued frame's work and its buffers.
    void present() override;

    // Drops the context and pbuffer and creates new ones (current afterwards).
    void recreateContext();

private:
    void createContext();
    void destroyContext();

    int width_, height_;
    void* display_ = nullptr;  // EGLDisplay
    void* config_ = nullptr;   // EGLConfig
    void* context_ = nullptr;  // EGLContext
    void* surface_ = nullptr;  // EGLSurface
};

}  // namespace kite
