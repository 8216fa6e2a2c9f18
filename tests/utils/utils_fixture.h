// utils_fixture.h - a headless surface whose pixels are design units, pictures made
// of letters, and the assertion reports seen during a test.
//
// The surface and the design resolution are both 64 x 48, so a window-sized render
// texture is the surface's size and quads on whole units cover whole pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "MutableTexture.h"
#include "core/director.h"
#include "core/ref.h"
#include "core/trace.h"
#include "platform/headless_surface.h"
#include "render/renderer.h"

namespace kite {
inline void PrintTo(const Color4B& c, std::ostream* os) {
    *os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
}  // namespace kite

namespace utils_test {

using kite::Color4B;
constexpr int kW = 64, kH = 48;

// Texel (x, y) of RGBA rows stored top row first, with y counted from the bottom.
inline Color4B at(const std::vector<uint8_t>& rgba, int width, int height, int x, int y) {
    const uint8_t* p = rgba.data() + (static_cast<size_t>(height - 1 - y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

inline bool near(Color4B a, Color4B b, int tolerance = 1) {
    auto close = [tolerance](int u, int v) { return u - v <= tolerance && v - u <= tolerance; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

// An RGBA8888 mutable picture from rows of letters, top row first; `palette` maps
// each letter to its colour.
inline std::shared_ptr<MutableTexture> picture(const std::vector<std::string>& rows,
                                               const std::map<char, Color4B>& palette) {
    std::vector<uint8_t> bytes;
    for (const std::string& row : rows)
        for (char c : row) {
            const Color4B v = palette.at(c);
            bytes.insert(bytes.end(), {v.r, v.g, v.b, v.a});
        }
    const int w = static_cast<int>(rows.front().size()), h = static_cast<int>(rows.size());
    return MutableTexture::create(bytes.data(), kite::PixelFormat::RGBA8888, w, h,
                                  {float(w), float(h)});
}

class UtilsRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface = std::make_unique<kite::HeadlessSurface>(kW, kH);
        renderer = std::make_unique<kite::Renderer>();
        renderer->setDesignSize({float(kW), float(kH)});
        kite::Director::instance().setDesignResolution(kW, kH);
        renderer->beginFrame(kW, kH);
        renderer->clear({0, 0, 0, 0});
    }
    void TearDown() override {
        kite::drainReleasePool();
        kite::Director::instance().reset();
        renderer.reset();
        surface.reset();
    }
    // Draws `root` on a cleared screen and returns the screen's pixels.
    std::vector<uint8_t> drawScene(kite::Node& root, Color4B background = {0, 0, 0, 0}) {
        renderer->beginFrame(kW, kH);
        renderer->clear({background.r / 255.0f, background.g / 255.0f, background.b / 255.0f,
                         background.a / 255.0f});
        root.visit(*renderer, kite::Affine{});
        renderer->endFrame();
        return surface->readPixels();
    }
    // Assertion reports seen so far, as "message|function".
    std::vector<std::string> reports() const {
        std::vector<std::string> out;
        const std::string head = "assertion failed: ";
        for (const kite::TraceEvent& e : trace.ofKind("error")) {
            const std::string text = e.str("text");
            if (text.rfind(head, 0) != 0) continue;
            const size_t in = text.rfind(" in "), line = text.rfind(" at line ");
            out.push_back(text.substr(head.size(), in - head.size()) + "|" +
                          text.substr(in + 4, line - in - 4));
        }
        return out;
    }

    kite::TraceRecorder trace;
    std::unique_ptr<kite::HeadlessSurface> surface;
    std::unique_ptr<kite::Renderer> renderer;
};

}  // namespace utils_test
