// utils_fixture.h - the render tests' headless surface with the director's design
// resolution set to it, pictures made of letters, and the assertion reports seen
// during a test.
//
// The surface and the design resolution are both 64 x 48 (render_fixture.h), so a
// window-sized render texture is the surface's size and quads on whole units cover
// whole pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "../render/render_fixture.h"
#include "utils/MutableTexture.h"
#include "assertion_reports.h"
#include "core/director.h"
#include "core/ref.h"
#include "core/trace.h"

namespace utils_test {

using kite::Color4B;
using kite::test::at;
using kite::test::kH;
using kite::test::kW;
using kite::test::near;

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

class UtilsRenderTest : public kite::test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        kite::Director::instance().setDesignResolution(kW, kH);
    }
    void TearDown() override {
        kite::drainReleasePool();
        kite::Director::instance().reset();
        RenderTest::TearDown();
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
    std::vector<std::string> reports() const { return assertionReports(trace.ofKind("error")); }

    kite::TraceRecorder trace;
};

}  // namespace utils_test
