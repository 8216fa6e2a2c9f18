// gl_cache.h - the GL state the renderer last set, so nothing is set twice.
//
// Every bind, blend, mask and viewport change of the renderer goes through here; a
// call that would set what is already set returns at once. invalidate() forgets it
// all (a new context, or foreign code that touched GL): the next call of each kind
// then reaches GL. Used only by the renderer; needs a current GLES2 context.
#pragma once

#include <GLES2/gl2.h>

#include "core/canvas.h"

namespace kite {

class GlCache {
public:
    void invalidate();

    void useProgram(GLuint program);
    void bindArrayBuffer(GLuint buffer);
    void bindElementBuffer(GLuint buffer);
    void bindTexture(GLuint texture);  // GL_TEXTURE_2D on unit 0
    void bindFramebuffer(GLuint framebuffer);
    void blendFunc(BlendFunc blend);
    void colorMask(ColorMask mask);
    void viewport(int x, int y, int w, int h);
    void unpackAlignment(int alignment);

    // A texture or framebuffer being deleted: forget it if bound.
    void forgetTexture(GLuint texture);
    void forgetFramebuffer(GLuint framebuffer);

    GLuint framebuffer() const { return framebuffer_; }

private:
    static constexpr GLuint kUnknown = ~0u;
    GLuint program_ = kUnknown, arrayBuffer_ = kUnknown, elementBuffer_ = kUnknown;
    GLuint texture_ = kUnknown, framebuffer_ = kUnknown;
    bool blendKnown_ = false, maskKnown_ = false;
    BlendFunc blend_;
    ColorMask mask_;
    int viewport_[4] = {-1, -1, -1, -1};
    int unpack_ = -1;
};

}  // namespace kite
