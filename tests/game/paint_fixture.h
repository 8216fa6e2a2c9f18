// paint_fixture.h - the paint activity on the virtual clock, played by touches.
//
// PaintTest runs PaintView the three ways it is reached: opened from the selection
// screen (isComeFromLevel set, the only scene), run by itself as `--scene PaintView`
// does (isComeFromLevel clear, the only scene), or pushed over a small stand-in
// playroom scene the way the garden and the toy room push it. Touches go in design
// units; a move is one touch-moved event. PaintPixelsTest adds the headless surface
// and a renderer before the scene is built, so strokes really land in the painting
// surface and whole frames can be read back. Needs the generated assets.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/director.h"
#include "core/types.h"
#include "paint/PaintView.h"
#include "platform/headless_surface.h"
#include "render/renderer.h"
#include "shell/globals.h"
#include "shell_fixture.h"

// The scene below a pushed PaintView.
inline constexpr char kPlayroom[] = "Playroom_StandIn";

class PaintTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        isGardenView = false;
        GardenViewPaint = false;
        ToyViewPaint = false;
    }

    // PaintView as the only scene, with isComeFromLevel = `fromSelection`.
    void start(bool fromSelection) {
        REQUIRE_ASSETS();
        isComeFromLevel = fromSelection;
        show("PaintView");
        ASSERT_NE(paint(), nullptr);
    }
    // A playroom stand-in runs, then pushes PaintView as the garden (or toy room) does.
    void startPushed(bool fromGarden) {
        REQUIRE_ASSETS();
        show(kPlayroom);
        isComeFromLevel = false;
        isGardenView = fromGarden;
        kite::Director::instance().pushScene(createScreen("PaintView"));
        frames(1);
        ASSERT_NE(paint(), nullptr);
    }
    PaintView* paint() const { return screen<PaintView>(); }

    void down(kite::Vec2 p) {
        last_ = p;
        touchDown(p.x, p.y);
        frames(1);
    }
    void move(kite::Vec2 p) {
        last_ = p;
        kite::Director::instance().input().touchMoved(0, p.x, 768.0f - p.y);
        frames(1);
    }
    void up() {
        touchUp(last_.x, last_.y);
        frames(1);
    }
    // Down at `from`, one move to `to`, up.
    void stroke(kite::Vec2 from, kite::Vec2 to) {
        down(from);
        move(to);
        up();
    }
    void back() {
        kite::Director::instance().input().backKey();
        frames(1);
    }
    // Taps the middle of a node's box and lets a frame pass.
    void tapOn(const kite::Node* node) {
        ASSERT_NE(node, nullptr);
        tap(middle(*node));
        frames(1);
    }
    static kite::Vec2 middle(const kite::Node& node) {
        const kite::Rect box = node.boundingBox();
        return {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
    }
    void tapTool(PaintTool tool) { tapOn(paint()->toolButton(tool)); }
    void tapSwatch(int n) { tapOn(paint()->swatch(n)); }
    void tapThumbnail(int n) { tapOn(paint()->thumbnail(n)); }

    // Effects started since the trace began, by file, in order.
    std::vector<std::string> effects() const {
        std::vector<std::string> out;
        for (const kite::TraceEvent& e : events("sound"))
            if (e.str("op") == "effect") out.push_back(e.str("file"));
        return out;
    }
    void clearTrace() { trace->clear(); }
    // The lowest and the highest value of `read` over `s` seconds, frame by frame.
    std::pair<float, float> swing(const std::function<float()>& read, double s) {
        float low = read(), high = low;
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) {
            frames(1);
            low = std::min(low, read());
            high = std::max(high, read());
        }
        return {low, high};
    }
    // A node's rotation swings between -3 and 3 degrees (the wobble).
    void expectWobbles(const kite::Node* node) {
        const auto [low, high] = swing([node] { return node->rotation(); }, 0.6);
        EXPECT_NEAR(low, -3, 0.01f) << node->displayName();
        EXPECT_NEAR(high, 3, 0.01f) << node->displayName();
    }
    // A tool button's scale swings between 0.6 and 0.7 (the pulse), once its first
    // shrink (from 1.0 after a tool change) is over.
    void expectPulses(const kite::Node* node) {
        seconds(0.15);
        const auto [low, high] = swing([node] { return node->scaleX(); }, 0.6);
        EXPECT_NEAR(low, 0.6f, 0.002f);
        EXPECT_NEAR(high, 0.7f, 0.002f);
    }

    kite::Vec2 last_;
};

// The stand-in playroom under a pushed PaintView: a plain named scene.
inline const bool kPlayroomRegistered = registerScreen(kPlayroom, &standInScreen<kPlayroom>);

class PaintPixelsTest : public PaintTest {
protected:
    void SetUp() override {
        PaintTest::SetUp();
        surface = std::make_unique<kite::HeadlessSurface>(1024, 768);
        renderer = std::make_unique<kite::Renderer>();
    }
    void TearDown() override {
        PaintTest::TearDown();  // the scene's textures go while the renderer still works
        renderer.reset();
        surface.reset();
    }
    // Draws the running scene and returns the frame, RGBA top row first.
    std::vector<uint8_t> frame() {
        renderer->beginFrame(1024, 768);
        renderer->clear({0, 0, 0, 1});
        kite::Director::instance().drawFrame(*renderer);
        renderer->endFrame();
        return surface->readPixels();
    }
    // What the painting surface holds.
    std::vector<uint8_t> painting() { return paint()->surface()->readPixels(); }

    std::unique_ptr<kite::HeadlessSurface> surface;
    std::unique_ptr<kite::Renderer> renderer;
};

// Pixel (x, y) of a 1024 x 768 RGBA picture stored top row first, y from the bottom.
inline kite::Color4B pixelAt(const std::vector<uint8_t>& rgba, int x, int y) {
    const size_t i = (static_cast<size_t>(767 - y) * 1024 + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}
