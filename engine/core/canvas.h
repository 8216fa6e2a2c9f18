// canvas.h - what a node draws into.
//
// The scene graph knows nothing of OpenGL: each node's draw() hands textured,
// coloured quads (or triangles) to a Canvas. The renderer (engine/render) implements
// it on OpenGL ES 2.0 and batches consecutive submissions that share texture and
// blend function; a render texture is a Canvas target too. Vertices are in the
// canvas's current target space (design units for the screen) with colours
// premultiplied by alpha.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/texture.h"
#include "core/types.h"

namespace kite {

// Raw OpenGL blend factor values, so that game code can say GL_ZERO etc. without GL headers.
namespace blend {
constexpr uint32_t kZero = 0;
constexpr uint32_t kOne = 1;
constexpr uint32_t kSrcAlpha = 0x0302;
constexpr uint32_t kOneMinusSrcAlpha = 0x0303;
}  // namespace blend

struct BlendFunc {
    uint32_t src = blend::kOne;
    uint32_t dst = blend::kOneMinusSrcAlpha;
    constexpr bool operator==(const BlendFunc&) const = default;
};

// Non-premultiplied textures default to (SRC_ALPHA, ONE_MINUS_SRC_ALPHA).
constexpr BlendFunc kBlendPremultiplied{blend::kOne, blend::kOneMinusSrcAlpha};
constexpr BlendFunc kBlendStraight{blend::kSrcAlpha, blend::kOneMinusSrcAlpha};

struct Vertex {
    float x, y;     // position
    float u, v;     // texture coordinates, (0, 0) = top-left texel of the picture
    Color4B color;  // premultiplied; straight (alpha = opacity) on straight-alpha textures
};

// A colour channel from 0..1 (clamped) to 0..255, rounded.
inline uint8_t channelByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Vertex colour of a node: rgb and alpha scaled by opacity / 255, rounded.
constexpr Color4B premultiply(Color3B c, uint8_t opacity) {
    auto scale = [opacity](uint8_t v) {
        return static_cast<uint8_t>((static_cast<unsigned>(v) * opacity + 127) / 255);
    };
    return {scale(c.r), scale(c.g), scale(c.b), opacity};
}

struct ColorMask {
    bool r = true, g = true, b = true, a = true;
    constexpr bool operator==(const ColorMask&) const = default;
};

class Canvas {
public:
    virtual ~Canvas() = default;
    // Quads of four vertices each, in the order bottom-left, bottom-right, top-left,
    // top-right. texture == nullptr draws flat colour.
    virtual void drawQuads(const Texture* texture, BlendFunc blend,
                           std::span<const Vertex> vertices) = 0;
    // Plain triangle list (three vertices each), for meshes.
    virtual void drawTriangles(const Texture* texture, BlendFunc blend,
                               std::span<const Vertex> vertices) = 0;
    virtual void setColorMask(ColorMask mask) = 0;
    virtual ColorMask colorMask() const = 0;
};

}  // namespace kite
