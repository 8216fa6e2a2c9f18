// render_fixture.h - small pictures with known pixels on the headless surface.
//
// A HeadlessSurface of 64 x 48 pixels with the design size set to the same, so that
// one design unit is one pixel and quads on whole units cover whole pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/canvas.h"
#include "platform/headless_surface.h"
#include "render/renderer.h"

namespace kite {
// gtest prints colours as (r,g,b,a).
inline void PrintTo(const Color4B& c, std::ostream* os) {
    *os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
}  // namespace kite

namespace kite::test {

constexpr int kW = 64, kH = 48;

inline Color4B premultiply(Color4B c) {
    auto mul = [&](uint8_t v) { return static_cast<uint8_t>((v * c.a + 127) / 255); };
    return {mul(c.r), mul(c.g), mul(c.b), c.a};
}

// Quad corners in the canvas order: bottom-left, bottom-right, top-left, top-right;
// the whole texture, v = 0 at the top.
inline std::vector<Vertex> rect(float x, float y, float w, float h, Color4B color = {}) {
    return {{x, y, 0, 1, color}, {x + w, y, 1, 1, color}, {x, y + h, 0, 0, color},
            {x + w, y + h, 1, 0, color}};
}

inline TexturePtr solidTexture(int w, int h, Color4B c) {
    auto t = std::make_shared<Texture>();
    t->width = w, t->height = h;
    t->linearFilter = false;
    for (int i = 0; i < w * h; ++i) t->pixels.insert(t->pixels.end(), {c.r, c.g, c.b, c.a});
    return t;
}

inline bool near(Color4B a, Color4B b, int tolerance = 1) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

// Texel (x, y) of RGBA rows stored top row first, with y counted from the bottom.
inline Color4B at(const std::vector<uint8_t>& rgba, int width, int height, int x, int y) {
    const uint8_t* p = rgba.data() + (static_cast<size_t>(height - 1 - y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface = std::make_unique<HeadlessSurface>(kW, kH);
        renderer = std::make_unique<Renderer>();
        renderer->setDesignSize({float(kW), float(kH)});
        renderer->beginFrame(kW, kH);
        renderer->clear({0, 0, 0, 0});
    }
    void TearDown() override {
        renderer.reset();
        surface.reset();
    }
    // The screen pixel at design (x, y), after flushing.
    Color4B pixel(int x, int y) {
        renderer->flush();
        return at(surface->readPixels(), kW, kH, x, y);
    }
    void fill(const Texture* texture, BlendFunc blend, float x, float y, float w, float h,
              Color4B color = {}) {
        const auto v = rect(x, y, w, h, color);
        renderer->drawQuads(texture, blend, v);
    }

    std::unique_ptr<HeadlessSurface> surface;
    std::unique_ptr<Renderer> renderer;
};

}  // namespace kite::test
