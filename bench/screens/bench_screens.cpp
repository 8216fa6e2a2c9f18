// bench_screens - every screen of the game built and run headless, measured as a
// shipped game is: a table, one row per screen, each figure beside its goal.
//
// Each screen runs in a process of its own (this program started again with
// --child NAME), so its first build is really the first in the process: nothing of
// it is decoded or cached yet. The child launches the game as the program does
// (runner Session, a fresh store with every activity open) with NAME as the first
// screen, and draws into the headless EGL surface (llvmpipe). It measures:
//   build cold  - the screen's factory (scene built, pictures, rigs and sounds loaded),
//                 the first time in the process;
//   1st frame   - the first drawn frame after it (every picture goes to the GPU then);
//   build warm  - the median of 20 more builds of it (the scene replaced by a new one);
//   update      - process CPU time of a frame without drawing (input, game-thread
//                 tasks, actions, timers, skeletons, particles), mean of 600 frames;
//   drawn       - a frame with drawing, finished on the GPU (glFinish): mean wall time
//                 and process CPU time (llvmpipe's threads included) over 60 s (3,600
//                 frames);
//   peak RSS    - the peak resident set of the program itself (TW_PROGRAM, headless,
//                 --render, the screen as --scene) run for 30 and for 60 virtual
//                 seconds, each drawn as the program draws it; the second minus the
//                 first is its growth.
// Goals: build < 100 ms cold and < 20 ms warm, update < 0.5 ms, drawn < 8 ms (half of
// a 60 fps frame), peak RSS < 150 MB and growth under 5 MB.
//
//   bench_screens [--seconds S] [NAME ...]   every screen, or the ones named; S drawn
//                                            seconds instead of 60 (the RSS figures
//                                            are then after S / 2 and S)
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/director.h"
#include "core/layer.h"
#include "core/log.h"
#include "platform/headless_surface.h"
#include "render/renderer.h"
#include "runner/session.h"
#include "shell/globals.h"
#include "shell/scene_registry.h"
#include "tindlewick_hooks.h"

namespace {

using namespace kite::runner;
using Clock = std::chrono::steady_clock;

constexpr int kWarmBuilds = 20;
constexpr int kUpdateFrames = 600;
int gDrawnFrames = 3600;  // 60 virtual seconds; --seconds S changes it

struct Goals {
    double coldMs = 100, warmMs = 20, updateMs = 0.5, drawnMs = 8, rssMb = 150, growthMb = 5;
};

// The ten screens a player reaches: the title, the selection and the eight activities.
std::vector<std::string> screens() {
    std::vector<std::string> out = {"Main_Screen", "Level_Screen"};
    for (int n = 1; n <= 8; ++n) out.emplace_back(activityScreenName(n));
    return out;
}

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Runs `argv` (argv[0] the program) with standard output captured, standard error
// quiet; false when it could not run or failed. `rssMb` gets its peak resident set.
bool runChild(std::vector<std::string> args, std::string* out, double* rssMb) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    char buf[512];
    for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;)
        if (out) out->append(buf, static_cast<size_t>(n));
    close(pipeFds[0]);
    if (spawned != 0) return false;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    if (rssMb) *rssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // KB on Linux
    return true;
}

double msSince(Clock::time_point begin) {
    return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

// The measured screen's factory runs through this one, which times every build.
SceneFactory gFactory = nullptr;
std::vector<double> gBuildsMs;
std::string gSecondsArg;  // passed on to the children

kite::Scene* timedBuild() {
    const auto begin = Clock::now();
    kite::Scene* scene = gFactory();
    gBuildsMs.push_back(msSince(begin));
    return scene;
}

std::string runningName() {
    const kite::Scene* scene = kite::Director::instance().runningScene();
    return scene ? scene->name() : "";
}

// One screen, in this process; prints "key=value ..." on one line.
int child(const std::string& name) {
    gFactory = screenFactory(name);
    if (!gFactory) {
        std::printf("error=not-registered\n");
        return 0;
    }
    registerScreen(name, &timedBuild);
    kite::setLogEcho(false);
    isComeFromLevel = name == "PaintView";  // as opened from the selection screen

    const GameHooks hooks = tindlewickHooks();
    Options options;
    options.headless = true;
    options.scene = name;
    for (const char* set : {"isOpenLevelNoSet=bool:true", "openLevelNo=int:10"}) {
        StoreSetting s;
        parseStoreSetting(set, s);
        options.sets.push_back(s);
    }
    FrameClock clock;
    Session session(hooks, clock);
    std::string error;
    // As the program does with --render: launch, then the drawing surface.
    if (!session.start(options, kite::AudioOutput::Null, &error)) {
        std::printf("error=%s\n", error.c_str());
        return 1;
    }
    std::unique_ptr<kite::HeadlessSurface> surface;
    std::unique_ptr<kite::Renderer> renderer;
    try {
        surface = std::make_unique<kite::HeadlessSurface>(1024, 768);
        renderer = std::make_unique<kite::Renderer>();
    } catch (const std::exception& e) {
        std::printf("error=no-surface\n");
        return 1;
    }
    session.drawInto(surface.get(), renderer.get());
    if (gBuildsMs.empty()) {
        std::printf("error=not-built\n");
        return 1;
    }
    const double coldMs = gBuildsMs.front();
    const auto first = Clock::now();
    session.runFrame(true);  // the first drawn frame uploads the pictures
    glFinish();
    const double firstMs = msSince(first);

    double cpu = cpuSeconds();
    for (int i = 0; i < kUpdateFrames; ++i) session.runFrame(false);
    const double updateMs = (cpuSeconds() - cpu) * 1000.0 / kUpdateFrames;

    session.runFrame(true);
    const kite::RenderStats stats = renderer->stats();  // of one frame
    cpu = cpuSeconds();
    const auto begin = Clock::now();
    for (int i = 1; i <= gDrawnFrames; ++i) {
        session.runFrame(true);
        glFinish();
    }
    const double drawnMs = msSince(begin) / gDrawnFrames;
    const double drawnCpuMs = (cpuSeconds() - cpu) * 1000.0 / gDrawnFrames;
    const std::string stillRunning = runningName();

    kite::Director& director = kite::Director::instance();
    for (int i = 0; i < kWarmBuilds; ++i) {
        director.replaceScene(createScreen(name));
        session.runFrame(true);
    }
    std::vector<double> warm(gBuildsMs.begin() + 1, gBuildsMs.end());
    std::nth_element(warm.begin(), warm.begin() + static_cast<long>(warm.size() / 2), warm.end());
    const double warmMs = warm.empty() ? 0 : warm[warm.size() / 2];

    std::printf("cold=%.2f first=%.2f warm=%.2f update=%.4f drawn=%.3f drawn_cpu=%.3f calls=%d "
                "vertices=%d uploads=%d running=%s\n",
                coldMs, firstMs, warmMs, updateMs, drawnMs, drawnCpuMs, stats.drawCalls,
                stats.vertices, stats.uploads,
                stillRunning.empty() ? "-" : stillRunning.c_str());
    return 0;
}

struct Row {
    std::string screen;
    std::string error;
    double cold = 0, first = 0, warm = 0, update = 0, drawn = 0, drawnCpu = 0, rss30 = 0, rss60 = 0;
    std::string running;
};

// Runs this program as `--child NAME` and reads its line of figures, then the game
// program drawing the screen for half the time and the whole time, for its memory.
Row measure(const char* self, const std::string& name) {
    Row row{.screen = name};
    std::vector<std::string> args = {self};
    if (!gSecondsArg.empty()) args.insert(args.end(), {"--seconds", gSecondsArg});
    args.insert(args.end(), {"--child", name});
    std::string text;
    if (!runChild(args, &text, nullptr)) row.error = "the run failed";
    std::istringstream in(text);
    for (std::string field; in >> field;) {
        const size_t eq = field.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = field.substr(0, eq), value = field.substr(eq + 1);
        if (key == "error") row.error = value;
        else if (key == "running") row.running = value;
        else {
            const double v = std::atof(value.c_str());
            double* slot = key == "cold" ? &row.cold : key == "first" ? &row.first
                         : key == "warm" ? &row.warm : key == "update" ? &row.update
                         : key == "drawn" ? &row.drawn : key == "drawn_cpu" ? &row.drawnCpu : nullptr;
            if (slot) *slot = v;
        }
    }
    if (row.error.empty() && text.empty()) row.error = "no figures";
    if (!row.error.empty()) return row;
    for (auto [frames, rss] : {std::pair{gDrawnFrames / 2, &row.rss30}, {gDrawnFrames, &row.rss60}}) {
        const std::vector<std::string> program = {
            TW_PROGRAM, "--headless", "--scene", name, "--render", "--seconds", std::to_string(frames / 60.0),
            "--set", "isOpenLevelNoSet=bool:true", "--set", "openLevelNo=int:10", "--trace", "/dev/null"};
        if (!runChild(program, nullptr, rss)) row.error = "the program failed";
    }
    return row;
}

const char* mark(bool ok) { return ok ? "  " : " !"; }

int parent(const char* self, std::vector<std::string> names) {
    if (names.empty()) names = screens();
    const Goals g;
    std::printf("bench_screens: each screen in its own process, drawn on the headless surface\n");
    std::printf("goals: build < %.0f ms cold, < %.0f ms warm; update < %.1f ms; drawn < %.0f ms; "
                "peak RSS < %.0f MB, growth < %.0f MB (! marks a missed goal)\n\n",
                g.coldMs, g.warmMs, g.updateMs, g.drawnMs, g.rssMb, g.growthMb);
    const std::string half = "RSS " + std::to_string(gDrawnFrames / 120) + " s",
                      end = "RSS " + std::to_string(gDrawnFrames / 60) + " s";
    std::printf("%-20s %10s %9s %10s %10s %10s %9s %9s %9s %8s\n", "screen", "cold ms", "1st frame",
                "warm ms", "update ms", "drawn ms", "(cpu ms)", half.c_str(), end.c_str(), "growth");
    int missed = 0;
    for (const std::string& name : names) {
        const Row r = measure(self, name);
        if (!r.error.empty()) {
            std::printf("%-20s %s\n", name.c_str(), r.error.c_str());
            continue;
        }
        const double growth = r.rss60 - r.rss30;
        const bool ok[] = {r.cold < g.coldMs, r.warm < g.warmMs, r.update < g.updateMs,
                           r.drawn < g.drawnMs, r.rss60 < g.rssMb, growth < g.growthMb};
        missed += static_cast<int>(std::count(std::begin(ok), std::end(ok), false));
        std::printf("%-20s %8.2f%s %9.2f %8.2f%s %8.3f%s %8.2f%s %10.2f %9.1f %7.1f%s %6.1f%s",
                    name.c_str(), r.cold, mark(ok[0]), r.first, r.warm, mark(ok[1]), r.update, mark(ok[2]), r.drawn,
                    mark(ok[3]), r.drawnCpu, r.rss30, r.rss60, mark(ok[4]), growth, mark(ok[5]));
        if (r.running != name) std::printf("  (ended on %s)", r.running.c_str());
        std::printf("\n");
        std::fflush(stdout);
    }
    std::printf("\n%d goal%s missed\n", missed, missed == 1 ? "" : "s");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 2 && args[0] == "--seconds") {
        gDrawnFrames = std::max(2, static_cast<int>(std::atof(args[1].c_str()) * 60));
        gSecondsArg = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() == 2 && args[0] == "--child") return child(args[1]);
    return parent(argv[0], args);
}
