// bench_runner - how much faster than real time a headless run goes on the title screen.
//
// Each iteration launches the game on the title screen (not timed), then runs 60 s of
// virtual time (3,600 frames) with the trace written, without drawing; the rendered
// variant draws every frame into the headless EGL surface. Prints the speed-up over
// real time ("x_realtime": virtual seconds per real second) and the time per frame.
// Goals: at least 1000x without drawing (60 s in under 60 ms), above 1x with drawing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "runner/session.h"
#include "runner/trace_writer.h"
#include "tindlewick_hooks.h"

namespace {

using namespace kite::runner;

void runTitle(benchmark::State& state, bool render, double virtualSeconds) {
    const GameHooks hooks = tindlewickHooks();
    Options options;
    options.headless = true;
    options.scene = "Main_Screen";
    options.trace = "/dev/null";
    options.render = render;
    const int64_t frames = framesFor(virtualSeconds, kFramesPerSecond);
    double running = 0;  // real seconds spent in frames, over every iteration
    for (auto _ : state) {
        state.PauseTiming();
        FrameClock clock;
        std::string error;
        auto trace = TraceWriter::open(options.trace, clock, &error);
        auto session = std::make_unique<Session>(hooks, clock);
        if (!session->start(options, kite::AudioOutput::Null, &error) ||
            (render && !session->startRendering(&error))) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.ResumeTiming();
        const auto begin = std::chrono::steady_clock::now();
        session->runFrames(frames);
        running += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        state.PauseTiming();
        session.reset();
        trace.reset();
        state.ResumeTiming();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["x_realtime"] = virtualSeconds * iterations / running;
    state.counters["us_per_frame"] = 1e6 * running / (iterations * static_cast<double>(frames));
}

void BM_TitleHeadless60s(benchmark::State& state) { runTitle(state, false, 60); }
void BM_TitleRendered10s(benchmark::State& state) { runTitle(state, true, 10); }

BENCHMARK(BM_TitleHeadless60s)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_TitleRendered10s)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
