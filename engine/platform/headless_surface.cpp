// headless_surface.cpp - EGL surfaceless display, ES 2.0 context, pbuffer target.
#include "platform/headless_surface.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace kite {
namespace {

[[noreturn]] void fail(const char* step) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
    throw std::runtime_error(std::string("headless EGL surface: ") + step + " failed (EGL error " +
                             code + "); is Mesa's EGL (libegl-mesa0) installed?");
}

EGLDisplay openSurfacelessDisplay() {
    // eglGetPlatformDisplay is core in EGL 1.5; older loaders only have the EXT form.
    auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getDisplay) fail("eglGetPlatformDisplayEXT lookup");
    EGLDisplay display = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) fail("surfaceless display");
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) fail("eglInitialize");
    return display;
}

}  // namespace

HeadlessSurface::HeadlessSurface(int width, int height) : width_(width), height_(height) {
    if (width <= 0 || height <= 0) throw std::runtime_error("headless EGL surface: empty size");
    display_ = openSurfacelessDisplay();
    if (!eglBindAPI(EGL_OPENGL_ES_API)) fail("eglBindAPI(OpenGL ES)");
    const EGLint attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                 EGL_SURFACE_TYPE,    EGL_PBUFFER_BIT,
                                 EGL_RED_SIZE,        8,
                                 EGL_GREEN_SIZE,      8,
                                 EGL_BLUE_SIZE,       8,
                                 EGL_ALPHA_SIZE,      8,
                                 EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display_, attributes, &config, 1, &count) || count < 1)
        fail("eglChooseConfig (RGBA8888 pbuffer, ES 2)");
    config_ = config;
    createContext();
}

HeadlessSurface::~HeadlessSurface() {
    destroyContext();
    // The display is not terminated: EGL hands every caller the same display, and
    // another surface may still be using it.
}

void HeadlessSurface::createContext() {
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context_ = eglCreateContext(display_, config_, EGL_NO_CONTEXT, contextAttributes);
    if (context_ == EGL_NO_CONTEXT) fail("eglCreateContext (ES 2)");
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width_, EGL_HEIGHT, height_, EGL_NONE};
    surface_ = eglCreatePbufferSurface(display_, config_, surfaceAttributes);
    if (surface_ == EGL_NO_SURFACE) fail("eglCreatePbufferSurface");
    if (!makeCurrent()) fail("eglMakeCurrent");
}

void HeadlessSurface::destroyContext() {
    if (eglGetCurrentContext() == context_)
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_) eglDestroySurface(display_, surface_);
    if (context_) eglDestroyContext(display_, context_);
    surface_ = nullptr;
    context_ = nullptr;
}

bool HeadlessSurface::makeCurrent() {
    return eglMakeCurrent(display_, surface_, surface_, context_) == EGL_TRUE;
}

// Waits for the frame to be drawn, as a window's swap waits for the display: a game
// loop that ran ahead of the rasterizer would queue frame after frame in the driver,
// each holding its own copy of the work (80 MB more on the bath than one frame holds).
void HeadlessSurface::present() { glFinish(); }

void HeadlessSurface::recreateContext() {
    destroyContext();
    createContext();
}

}  // namespace kite
