// surface.cpp - read-back shared by every surface kind.
#include "platform/surface.h"

#include <GLES2/gl2.h>

#include <cstring>

#include "core/log.h"
#include "core/png.h"

namespace kite {

// Copies the default framebuffer into memory as a top-down picture, and on request saves it as a
// PNG. writePng() builds on readPixels(), which returns an empty vector for a zero-sized surface
// before touching GL. The surface's own context must be current, since the GL calls act on
// whichever context is bound to the thread.
std::vector<uint8_t> Surface::readPixels() {
    const int w = width(), h = height();
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    if (pixels.empty()) return pixels;
    // Leave the caller's framebuffer bound afterwards: the renderer caches it.
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    if (bound != 0) glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (bound != 0) glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    // GL rows run bottom-up; pictures run top-down.
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> swap(row);
    // Swaps rows from the outside in. With h = 5, row 0 trades with 4 and 1 with 3; the middle row
    // 2 already sits right.
    for (int y = 0; y < h / 2; ++y) {
        uint8_t* a = pixels.data() + y * row;
        uint8_t* b = pixels.data() + (h - 1 - y) * row;
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    return pixels;
}

bool Surface::writePng(const std::string& path) {
    const std::vector<uint8_t> pixels = readPixels();
    std::string error;
    // The namespace prefix is needed: a bare writePng would find this member function first.
    if (pixels.empty() || !kite::writePng(path, width(), height(), pixels.data(), 0, &error)) {
        logError("cannot write frame to %s: %s", path.c_str(),
                 pixels.empty() ? "empty surface" : error.c_str());
        return false;
    }
    return true;
}

}  // namespace kite
