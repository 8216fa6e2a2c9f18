// renderer.h - kite::Canvas on OpenGL ES 2.0.
//
// One shader pair draws every textured or flat-coloured quad and triangle with
// premultiplied vertex colours (flat colour samples a white 1 x 1 texture; A8
// textures use a twin that reads alpha only). Runs of submissions that share
// texture, blend function and colour mask become one draw call, in submission (z)
// order. Submissions queue up until flush() (or a target change, clear or read-back)
// and then go to GL with one vertex and one index upload. GL state is cached
// (gl_cache.h).
//
// Space: on screen, vertices are design units (1024 x 768 unless setDesignSize says
// otherwise, origin bottom-left) stretched over the whole drawable (exact fit). In a
// render target, one unit is one texel and the target covers (0, 0)-(width, height);
// its texture comes out top row first like every uploaded picture, so it is shown
// with v = 0 at the top like any other texture.
//
// A quad of a picture whose content box is known (pictures from files) is cut to the
// part of it that box covers, when the blend keeps the destination under transparent
// black: the transparent margins of large pictures cost no fill. A quad outside the
// box is dropped. A render target knows its content box too: nothing after a clear to
// transparent black, then the bounds of what was drawn into it since (a painting
// surface costs fill only where it was painted).
//
// Textures upload on first use and again when `version` moves past `uploadedVersion`
// (sub-image when size and format are unchanged). Formats: RGBA8888, RGBA4444,
// RGB5A1, RGB565 (16-bit words in host order) and A8 (drawn as white with that alpha).
// The renderer writes the GL slots of the Texture it is handed (glName,
// uploadedVersion) even through const pointers: they are its own.
//
// Needs a current ES 2.0 context for its whole life; one renderer per context. The
// last one made is Renderer::active(), which render textures use when they draw
// outside a frame. Context loss: contextLost() then, with the new context current,
// contextRecreated(); see there.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/canvas.h"
#include "core/texture.h"
#include "core/types.h"
#include "render/gl_cache.h"

namespace kite {

struct RenderStats {
    int drawCalls = 0;
    int vertices = 0;
    int uploads = 0;  // whole or sub-image texture uploads
};

class Renderer final : public Canvas {
public:
    // Throws std::runtime_error when the shaders do not build (no usable context).
    Renderer();
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer drawing in this process, or nullptr.
    static Renderer* active();

    void setDesignSize(Size design) { design_ = design; }
    Size designSize() const { return design_; }

    // --- frames ---
    // Draws to the default framebuffer of width x height pixels; resets stats().
    void beginFrame(int width, int height);
    // Sends everything pending (call before reading pixels or presenting).
    void endFrame() { flush(); }
    void flush();
    // Clears the current target (every channel, whatever the colour mask).
    void clear(Color4F color);

    // --- Canvas ---
    void drawQuads(const Texture* texture, BlendFunc blend,
                   std::span<const Vertex> vertices) override;
    void drawTriangles(const Texture* texture, BlendFunc blend,
                       std::span<const Vertex> vertices) override;
    void setColorMask(ColorMask mask) override;
    ColorMask colorMask() const override { return mask_; }

    // --- render targets ---
    // A new render-target texture of width x height texels; its GL objects go with its
    // last reference (through the active renderer).
    static TexturePtr makeTargetTexture(int width, int height);
    // Draws into `target` (a Texture with renderTarget set, width x height texels,
    // RGBA8888) until popTarget(); nests. Its GL texture and framebuffer are made on
    // first use, transparent.
    void pushTarget(Texture& target);
    void popTarget();
    // A target's texels as RGBA8888, top row first.
    std::vector<uint8_t> readTarget(Texture& target);

    // Deletes the GL objects of a texture that goes away; it uploads again if drawn.
    void releaseTexture(Texture& texture);

    // --- context loss ---
    // Copies every render target's texels into its Texture::pixels, so that they can
    // come back after a loss; call while the context still works (going to the
    // background). contextLost() calls it when told the context is still current.
    void saveRenderTargets();
    // The context is gone or about to go: forget every GL object.
    void contextLost(bool contextStillCurrent = true);
    // A new context is current: rebuild shaders and buffers, upload every cached
    // texture made in memory again (pictures from files upload when next drawn, read
    // from their files) and restore render targets from their saved texels.
    void contextRecreated();

    const RenderStats& stats() const { return stats_; }
    void resetStats() { stats_ = {}; }

private:
    struct Uploaded {  // a texture with pixels, as it stands on the GPU
        GLuint name = 0;
        int width = 0, height = 0;
        PixelFormat format = PixelFormat::RGBA8888;
    };
    struct Target {  // a render target's framebuffer
        GLuint framebuffer = 0;
    };
    struct Frame {  // one level of the target stack
        Texture* texture = nullptr;  // nullptr = the default framebuffer
        int width = 0, height = 0;
        bool discard = false;  // a bad target: draws go nowhere
    };

    void createGlObjects();
    void pointAttributes(uint32_t baseVertex);
    void submit(const Texture* texture, BlendFunc blend, std::span<const Vertex> vertices,
                int perPrimitive);
    GLuint textureName(const Texture& texture);
    GLuint upload(const Texture& texture);
    GLuint ensureTarget(Texture& texture);
    void clearBound(Color4F color);
    void applyFrame(const Frame& frame);

    struct Program {
        GLuint id = 0;
        GLint projection = -1;
        uint64_t projectionVersion = 0;  // of projection_ last given to it
    };
    // One draw call to come: a run of indices that share all GL state.
    struct Command {
        GLuint texture = 0;
        BlendFunc blend;
        ColorMask mask;
        bool alphaOnly = false;
        uint32_t baseVertex = 0;  // indices count from here (16-bit reach)
        uint32_t firstIndex = 0, indexCount = 0;
    };

    GlCache gl_;
    Program programs_[2];  // [0] colour textures, [1] alpha-only (A8) textures
    GLuint vertexBuffer_ = 0, indexBuffer_ = 0, white_ = 0;

    Size design_{1024, 768};
    std::vector<Frame> frames_;
    ColorMask mask_;
    float projection_[4] = {1, 1, 0, 0};
    uint64_t projectionVersion_ = 1;

    // Everything submitted since the last flush, sent in one buffer upload.
    std::vector<Vertex> vertices_;
    std::vector<Vertex> trimmed_;  // quads cut to their texture's content box
    void growContent(Texture& target, std::span<const Vertex> vertices);
    std::vector<uint16_t> indices_;
    std::vector<Command> commands_;

    std::unordered_map<const Texture*, Uploaded> uploaded_;
    std::unordered_map<Texture*, Target> targets_;
    RenderStats stats_;
};

}  // namespace kite
