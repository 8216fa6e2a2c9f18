// bench_runner - how fast a headless run goes on the title screen, and how much memory
// a drawn run holds.
//
// Speed: each iteration launches the game on the title screen (not timed), then runs
// 60 s of virtual time (3,600 frames) with the trace written, without drawing; the
// rendered variant draws every frame into the headless EGL surface. Prints the speed-up
// over real time ("x_realtime": virtual seconds per real second) and the time per
// frame. Goals: at least 1000x without drawing (60 s in under 60 ms), above 1x with
// drawing.
//
// Memory: the program itself (TW_PROGRAM) runs as a child, headless with --render on the
// title screen for 60 and for 600 virtual seconds; its peak resident set (ru_maxrss from
// wait4) is printed for both. Goal: the longer run holds no more than the shorter one
// (growth under 5 MB), i.e. memory does not grow with time.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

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

// Peak resident set in MB of one drawn run of the program, -1 (with `error`) when it
// could not run or failed.
double peakRssOfRenderedRun(const char* scene, double virtualSeconds, std::string* error) {
    const std::string seconds = std::to_string(virtualSeconds);
    std::vector<std::string> args = {TW_PROGRAM, "--headless", "--scene", scene, "--render",
                                     "--seconds", seconds, "--trace", "/dev/null"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, TW_PROGRAM, &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) {
        *error = std::string("cannot start ") + TW_PROGRAM;
        return -1;
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *error = std::string(TW_PROGRAM) + " --render --seconds " + seconds + " failed";
        return -1;
    }
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KB on Linux
}

double gRss60 = -1, gRss600 = -1;

void BM_TitleRenderedPeakRss(benchmark::State& state) {
    for (auto _ : state) {
        std::string error;
        gRss60 = peakRssOfRenderedRun("Main_Screen", 60, &error);
        if (gRss60 >= 0) gRss600 = peakRssOfRenderedRun("Main_Screen", 600, &error);
        if (gRss60 < 0 || gRss600 < 0) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    state.counters["rss_60s_MB"] = gRss60;
    state.counters["rss_600s_MB"] = gRss600;
    state.counters["growth_MB"] = gRss600 - gRss60;
}

void BM_TitleHeadless60s(benchmark::State& state) { runTitle(state, false, 60); }
void BM_TitleRendered10s(benchmark::State& state) { runTitle(state, true, 10); }

BENCHMARK(BM_TitleHeadless60s)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_TitleRendered10s)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_TitleRenderedPeakRss)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gRss600 >= 0)
        std::printf("peak RSS of a drawn title run: %.1f MB after 60 s, %.1f MB after 600 s "
                    "(goal: growth under 5 MB; got %+.1f MB)\n",
                    gRss60, gRss600, gRss600 - gRss60);
    return 0;
}
