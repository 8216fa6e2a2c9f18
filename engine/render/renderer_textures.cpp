// renderer_textures.cpp - texture upload, render-target storage and context loss.
#include <vector>

#include "core/log.h"
#include "core/texture_cache.h"
#include "render/renderer.h"

namespace kite {
namespace {

struct GlFormat {
    GLenum format, type;
};

GlFormat glFormatOf(PixelFormat f) {
    switch (f) {
        case PixelFormat::RGBA8888: return {GL_RGBA, GL_UNSIGNED_BYTE};
        case PixelFormat::RGBA4444: return {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
        case PixelFormat::RGB5A1: return {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1};
        case PixelFormat::RGB565: return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
        case PixelFormat::A8: return {GL_ALPHA, GL_UNSIGNED_BYTE};
    }
    return {GL_RGBA, GL_UNSIGNED_BYTE};
}

// Rows are packed tight; GL must not expect padding at their ends.
int unpackAlignmentFor(size_t rowBytes) {
    for (int a : {8, 4, 2})
        if (rowBytes % static_cast<size_t>(a) == 0) return a;
    return 1;
}

void setFilter(bool linear) {
    const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

// The GL texture to draw `texture` with, uploading it first when needed; 0 = nothing.
GLuint Renderer::textureName(const Texture& texture) {
    if (texture.renderTarget) return ensureTarget(const_cast<Texture&>(texture));
    const auto it = uploaded_.find(&texture);
    // A name the renderer did not give this very texture is stale (a lost context, or
    // a dead texture's address reused): upload afresh.
    const bool known = it != uploaded_.end() && it->second.name == texture.glName;
    if (known && texture.uploadedVersion == texture.version) return texture.glName;
    return upload(texture);
}

GLuint Renderer::upload(const Texture& constTexture) {
    auto& texture = const_cast<Texture&>(constTexture);
    const size_t rowBytes = static_cast<size_t>(texture.width) * bytesPerPixel(texture.format);
    const size_t need = rowBytes * static_cast<size_t>(texture.height);
    // A picture whose pixels went after an earlier upload reads its file again; one
    // whose file is gone is not tried again and draws nothing.
    if (texture.pixels.empty() && texture.fromFile && !TextureCache::instance().reloadPixels(texture))
        texture.fromFile = false;
    if (texture.pixels.size() < need) {
        if (texture.uploadedVersion != texture.version)  // once per version, not per frame
            logError("texture %s: %zu bytes of pixels for %d x %d, %zu needed; not drawn",
                     texture.name.empty() ? "(generated)" : texture.name.c_str(),
                     texture.pixels.size(), texture.width, texture.height, need);
        texture.uploadedVersion = texture.version;
        return 0;
    }
    Uploaded& up = uploaded_[&texture];
    if (up.name != 0 && up.name == texture.glName) flush();  // queued quads show the old pixels
    if (up.name != 0 && up.name != texture.glName) {
        // The entry belongs to a dead texture at the same address.
        gl_.forgetTexture(up.name);
        glDeleteTextures(1, &up.name);
        up = {};
    }
    const bool fresh = up.name == 0;
    if (fresh) glGenTextures(1, &up.name);
    glActiveTexture(GL_TEXTURE0);
    gl_.bindTexture(up.name);
    gl_.unpackAlignment(unpackAlignmentFor(rowBytes));
    const GlFormat f = glFormatOf(texture.format);
    if (fresh || up.width != texture.width || up.height != texture.height ||
        up.format != texture.format) {
        if (fresh) setFilter(texture.linearFilter);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(f.format), texture.width,
                     texture.height, 0, f.format, f.type, texture.pixels.data());
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.width, texture.height, f.format, f.type,
                        texture.pixels.data());
    }
    up.width = texture.width, up.height = texture.height, up.format = texture.format;
    texture.glName = up.name;
    texture.uploadedVersion = texture.version;
    ++stats_.uploads;
    // The GPU holds the picture now; its file gives the pixels again if needed.
    if (texture.fromFile) std::vector<uint8_t>().swap(texture.pixels);
    return up.name;
}

// A render target's texture and framebuffer, made on first use. Saved texels (a
// context loss) are put back and then dropped.
GLuint Renderer::ensureTarget(Texture& texture) {
    Target& target = targets_[&texture];
    if (target.framebuffer != 0) return texture.glName;
    glGenTextures(1, &texture.glName);
    glActiveTexture(GL_TEXTURE0);
    gl_.bindTexture(texture.glName);
    setFilter(texture.linearFilter);
    const size_t bytes = static_cast<size_t>(texture.width) * texture.height * 4;
    const bool saved = texture.pixels.size() == bytes;
    gl_.unpackAlignment(4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture.width, texture.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, saved ? texture.pixels.data() : nullptr);
    texture.format = PixelFormat::RGBA8888;
    texture.uploadedVersion = texture.version;
    glGenFramebuffers(1, &target.framebuffer);
    const GLuint previous = gl_.framebuffer();
    gl_.bindFramebuffer(target.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.glName,
                           0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        logError("render target %d x %d: framebuffer incomplete", texture.width, texture.height);
    if (!saved) {
        clearBound({0, 0, 0, 0});  // new storage holds garbage until cleared
        texture.content = {0, 0, 0, 0, texture.version};
    }
    std::vector<uint8_t>().swap(texture.pixels);
    gl_.bindFramebuffer(previous == ~0u ? 0 : previous);
    return texture.glName;
}

std::vector<uint8_t> Renderer::readTarget(Texture& texture) {
    std::vector<uint8_t> pixels;
    if (!texture.renderTarget || texture.empty()) return pixels;
    flush();
    ensureTarget(texture);
    pixels.resize(static_cast<size_t>(texture.width) * texture.height * 4);
    const GLuint previous = gl_.framebuffer();
    gl_.bindFramebuffer(targets_[&texture].framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, texture.width, texture.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    gl_.bindFramebuffer(previous == ~0u ? 0 : previous);
    return pixels;
}

TexturePtr Renderer::makeTargetTexture(int width, int height) {
    auto* texture = new Texture;
    texture->width = width;
    texture->height = height;
    texture->renderTarget = true;
    texture->format = PixelFormat::RGBA8888;
    return TexturePtr(texture, [](Texture* t) {
        if (Renderer* renderer = Renderer::active()) renderer->releaseTexture(*t);
        delete t;
    });
}

void Renderer::releaseTexture(Texture& texture) {
    flush();
    if (auto it = targets_.find(&texture); it != targets_.end()) {
        gl_.forgetFramebuffer(it->second.framebuffer);
        glDeleteFramebuffers(1, &it->second.framebuffer);
        for (Frame& frame : frames_)  // a target released while drawn into
            if (frame.texture == &texture) frame.texture = nullptr;
        targets_.erase(it);
    } else if (auto up = uploaded_.find(&texture); up != uploaded_.end()) {
        uploaded_.erase(up);
    } else {
        return;
    }
    gl_.forgetTexture(texture.glName);
    glDeleteTextures(1, &texture.glName);
    texture.glName = 0;
    texture.uploadedVersion = 0;
}

void Renderer::saveRenderTargets() {
    for (auto& [texture, target] : targets_)
        if (target.framebuffer != 0) texture->pixels = readTarget(*texture);
}

void Renderer::contextLost(bool contextStillCurrent) {
    if (contextStillCurrent) saveRenderTargets();
    vertices_.clear();
    indices_.clear();
    uploaded_.clear();
    for (auto& [texture, target] : targets_) {
        target.framebuffer = 0;
        texture->glName = 0;
    }
    commands_.clear();
    for (Program& program : programs_) program = {};
    vertexBuffer_ = indexBuffer_ = white_ = 0;
    frames_.clear();
    gl_.invalidate();
}

void Renderer::contextRecreated() {
    createGlObjects();
    // Pictures from files upload when they are next drawn (reading their files).
    for (const TexturePtr& texture : TextureCache::instance().all())
        if (texture && !texture->empty() && !texture->renderTarget && !texture->fromFile)
            upload(*texture);
    for (auto& [texture, target] : targets_) ensureTarget(*texture);
}

}  // namespace kite
