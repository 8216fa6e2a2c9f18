// gl_cache.cpp - skips GL calls that would change nothing.
#include "render/gl_cache.h"

namespace kite {

// Keeps the last value sent for each kind of GL state and drops calls that repeat it. The setters
// compare, call GL and then record, so the record holds only while state changes go through here.
// invalidate() starts over from a fresh object, whose unknown markers make the next setters reach
// GL.
void GlCache::invalidate() { *this = GlCache{}; }

void GlCache::useProgram(GLuint program) {
    if (program_ == program) return;
    glUseProgram(program);
    program_ = program;
}

void GlCache::bindArrayBuffer(GLuint buffer) {
    if (arrayBuffer_ == buffer) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    arrayBuffer_ = buffer;
}

void GlCache::bindElementBuffer(GLuint buffer) {
    if (elementBuffer_ == buffer) return;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    elementBuffer_ = buffer;
}

void GlCache::bindTexture(GLuint texture) {
    if (texture_ == texture) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    texture_ = texture;
}

void GlCache::bindFramebuffer(GLuint framebuffer) {
    if (framebuffer_ == framebuffer) return;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    framebuffer_ = framebuffer;
}

void GlCache::blendFunc(BlendFunc blend) {
    // Blend and mask have no spare value to mean unknown, so a flag forces the first call through.
    if (blendKnown_ && blend_ == blend) return;
    glBlendFunc(blend.src, blend.dst);
    blend_ = blend;
    blendKnown_ = true;
}

void GlCache::colorMask(ColorMask mask) {
    if (maskKnown_ && mask_ == mask) return;
    glColorMask(mask.r, mask.g, mask.b, mask.a);
    mask_ = mask;
    maskKnown_ = true;
}

void GlCache::viewport(int x, int y, int w, int h) {
    if (viewport_[0] == x && viewport_[1] == y && viewport_[2] == w && viewport_[3] == h) return;
    glViewport(x, y, w, h);
    viewport_[0] = x, viewport_[1] = y, viewport_[2] = w, viewport_[3] = h;
}

void GlCache::unpackAlignment(int alignment) {
    if (unpack_ == alignment) return;
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    unpack_ = alignment;
}

void GlCache::forgetTexture(GLuint texture) {
    // GL may hand a deleted name out again. If texture 7 were deleted and reissued while still
    // recorded, binding the new 7 would be skipped.
    if (texture_ == texture) texture_ = kUnknown;
}

void GlCache::forgetFramebuffer(GLuint framebuffer) {
    if (framebuffer_ == framebuffer) framebuffer_ = kUnknown;
}

}  // namespace kite
