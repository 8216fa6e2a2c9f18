// bench_paint - the paint activity's strokes on the headless EGL surface.
//
// The real PaintView runs with the brush chosen. One stroke is one touch-moved event
// of 999 units: 1,000 brush stamps into the painting surface in one pass, finished
// on the GPU (glFinish); a 99-unit stroke (100 stamps) beside it shows the cost of
// the pass itself. "frame" is the whole scene drawn right after a stroke.
// "sprites" is the cost the stamping avoids: the same 1,000 stamps as separate brush
// sprites in the scene, drawn in a frame (every frame would pay it). Last, the
// resident memory after 100, 1,000 and 5,000 strokes (it must not grow).
// Goal: a stroke's stamping under 4 ms.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <unistd.h>

#include "audio/audio.h"
#include "core/director.h"
#include "core/ref.h"
#include "core/texture_cache.h"
#include "paint/PaintView.h"
#include "platform/headless_surface.h"
#include "render/renderer.h"
#include "shell/globals.h"
#include "shell/scene_registry.h"

namespace {

constexpr float kStrokeUnits = 999;  // 1,000 stamps: one a unit, both ends included
constexpr float kRowY = 384;

struct Rig {
    std::unique_ptr<kite::HeadlessSurface> surface;
    std::unique_ptr<kite::Renderer> renderer;
    bool rightward = true;
};
Rig* gRig = nullptr;

PaintView* paintView() {
    kite::Scene* scene = kite::Director::instance().runningScene();
    return scene ? dynamic_cast<PaintView*>(scene->children().front()) : nullptr;
}

void tapAt(float x, float y) {
    kite::Input& input = kite::Director::instance().input();
    input.touchBegan(0, x, 768 - y);
    input.touchEnded(0, x, 768 - y);
}

// One move event across the window, alternately to the right and back.
void stroke(float units = kStrokeUnits) {
    Rig& rig = *gRig;
    const float to = rig.rightward ? 12 + units : 12;
    kite::Director::instance().input().touchMoved(0, to, 768 - kRowY);
    rig.rightward = !rig.rightward;
    glFinish();
}

void frame() {
    Rig& rig = *gRig;
    rig.renderer->beginFrame(1024, 768);
    rig.renderer->clear({0, 0, 0, 1});
    kite::Director::instance().drawFrame(*rig.renderer);
    rig.renderer->endFrame();
    glFinish();
}

double residentMegabytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

void setUp() {
    gRig = new Rig;
    gRig->surface = std::make_unique<kite::HeadlessSurface>(1024, 768);
    gRig->renderer = std::make_unique<kite::Renderer>();
    kite::Director& director = kite::Director::instance();
    director.setDesignResolution(1024, 768);
    director.setFrameSize(1024, 768);
    kite::TextureCache::instance().setAssetRoot(TW_ASSET_DIR);
    kite::audio().setAssetRoot(TW_ASSET_DIR);
    isComeFromLevel = false;
    director.runWithScene(createScreen("PaintView"));
    director.step(1.0f / 60);
    tapAt(512, 726);  // the brush
    director.step(1.0f / 60);
    director.input().touchBegan(0, 12, 768 - kRowY);
    frame();  // uploads every picture once
}

void BM_Stroke(benchmark::State& state) {
    for (auto _ : state) stroke(static_cast<float>(state.range(0)));
    state.counters["stamps"] = static_cast<double>(state.range(0) + 1);
}
BENCHMARK(BM_Stroke)->Name("stroke")->Arg(99)->Arg(999)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_FrameAfterStroke(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        stroke();
        state.ResumeTiming();
        frame();
    }
}
BENCHMARK(BM_FrameAfterStroke)->Name("frame_after_stroke")->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The same 1,000 stamps as brush sprites of the scene, drawn with every frame.
void BM_SeparateSprites(benchmark::State& state) {
    PaintView* paint = paintView();
    kite::RefPtr<kite::Node> stamps = kite::Node::create();
    const kite::Sprite* brush = paint->brush();
    for (int n = 0; n <= static_cast<int>(kStrokeUnits); ++n) {
        kite::Sprite* s = kite::Sprite::create("Pencil_Brush.png");
        s->setBlendFunc(brush->blendFunc());
        s->setColor(brush->color());
        s->setScale(brush->scaleX());
        s->setPosition(12.0f + static_cast<float>(n), kRowY);
        stamps->addChild(s);
    }
    paint->addChild(stamps.get(), 3);
    for (auto _ : state) frame();
    paint->removeChild(stamps.get());
}
BENCHMARK(BM_SeparateSprites)->Name("frame_with_1000_sprites")->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_Memory(benchmark::State& state) {
    for (auto _ : state) {
        int done = 0;
        for (int checkpoint : {100, 1000, 5000}) {
            for (; done < checkpoint; ++done) stroke();
            state.counters["rss_mb_after_" + std::to_string(checkpoint)] = residentMegabytes();
        }
    }
}
BENCHMARK(BM_Memory)->Name("memory_after_strokes")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    try {
        setUp();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_paint: %s\n", e.what());
        return 1;
    }
    if (!paintView()) {
        std::fprintf(stderr, "bench_paint: PaintView did not build (assets in %s?)\n", TW_ASSET_DIR);
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    kite::Director::instance().reset();
    kite::drainReleasePool();
    delete gRig;
    benchmark::Shutdown();
    return 0;
}
