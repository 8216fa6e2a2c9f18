// bench_scene - cost of advancing a busy scene on the virtual clock.
//
// 1,000 sprites, each running a repeat-forever sequence of three actions (move,
// scale, rotate), under one layer. Reports the time per 1/60 s frame and the time
// to run 60 s of virtual time (3,600 frames). Goals: < 100 us per frame and < 0.5 s
// for the minute, on one core.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "core/actions.h"
#include "core/director.h"
#include "core/layer.h"
#include "core/log.h"
#include "core/sprite.h"
#include "core/texture_cache.h"

namespace {

using namespace kite;

constexpr int kSprites = 1000;
constexpr float kFrame = 1.0f / 60.0f;

void buildScene() {
    setLogEcho(false);
    Director& d = Director::instance();
    d.reset();
    auto tex = std::make_shared<Texture>();
    tex->name = "bench.png";
    tex->width = tex->height = 32;
    TextureCache::instance().add("bench.png", tex);
    Layer* layer = Layer::create();
    for (int i = 0; i < kSprites; ++i) {
        Sprite* s = Sprite::create("bench.png");
        s->setPosition(static_cast<float>(i % 40) * 25, static_cast<float>(i / 40) * 30);
        const float len = 0.5f + static_cast<float>(i % 7) * 0.1f;
        s->runAction(RepeatForever::create(Sequence::create(MoveBy::create(len, {20, 10}),
                                                            ScaleTo::create(len, 1.5f),
                                                            RotateBy::create(len, 90))));
        layer->addChild(s);
    }
    d.runWithScene(Scene::wrap(layer, "Bench"));
    d.step(0);
}

void BM_StepFrame(benchmark::State& state) {
    buildScene();
    Director& d = Director::instance();
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) d.step(kFrame);
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - t0;
    state.counters["us_per_frame"] = spent.count() / static_cast<double>(state.iterations());
    state.counters["goal_us"] = 100;
    d.reset();
}
BENCHMARK(BM_StepFrame)->Unit(benchmark::kMicrosecond);

void BM_SixtyVirtualSeconds(benchmark::State& state) {
    buildScene();
    Director& d = Director::instance();
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state)
        for (int frame = 0; frame < 3600; ++frame) d.step(kFrame);
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - t0;
    state.counters["s_per_virtual_minute"] = spent.count() / static_cast<double>(state.iterations());
    state.counters["goal_s"] = 0.5;
    d.reset();
}
BENCHMARK(BM_SixtyVirtualSeconds)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
