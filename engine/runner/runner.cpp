// runner.cpp - checks before launch, the headless run and the window run.
#include "runner/runner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <stdexcept>

#include <unistd.h>

#include "core/director.h"
#include "core/files.h"
#include "core/log.h"
#include "platform/window.h"
#include "render/renderer.h"
#include "runner/options.h"
#include "runner/player.h"
#include "runner/recorder.h"
#include "runner/script.h"
#include "runner/session.h"
#include "runner/trace_writer.h"

namespace kite::runner {
namespace {

constexpr const char* kProgram = "tindlewick";

int complain(int status, const std::string& message) {
    std::cerr << kProgram << ": " << message << "\n";
    return status;
}

// Everything checked and opened before launch.
struct Prepared {
    std::vector<Command> script;
    std::unique_ptr<TraceWriter> trace;
    std::unique_ptr<ScriptRecorder> recorder;
};

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
    return out;
}

// The command line that replays a recording, for its header.
std::string replayHeader(const Options& o) {
    std::string line = std::string("replay: ") + kProgram + " --headless --seed " + std::to_string(o.seed);
    if (!o.scene.empty()) line += " --scene " + o.scene;
    for (const StoreSetting& s : o.sets) line += " --set " + s.text;
    line += " --script FILE";
    if (!o.store.empty() || !o.headless)
        line += "\nthe run started from the store " + (o.store.empty() ? std::string("of the user") : o.store) +
                "; give --store a copy of it as it was to replay the same game";
    return line;
}

// What a path names once links are resolved, so that two spellings of one file
// compare equal (a file still to be made: its folder's real path and its name).
std::string fileIdentity(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    return ec ? path : p.string();
}

// Two options naming one file where one of them writes it would destroy a file the
// run needs (a trace over the store, a recording over its own script).
std::string clashingFiles(const Options& o) {
    struct Named {
        const char* option;
        const std::string& path;
        bool writes;
    };
    const Named files[] = {{"--store", o.store, true},  {"--trace", o.trace, true},
                           {"--record", o.record, true}, {"--shot", o.shot, true},
                           {"--script", o.script, false}};
    for (size_t i = 0; i < std::size(files); ++i) {
        for (size_t j = i + 1; j < std::size(files); ++j) {
            const Named& a = files[i];
            const Named& b = files[j];
            if (a.path.empty() || b.path.empty() || a.path == "-" || b.path == "-") continue;
            if (!a.writes && !b.writes) continue;
            if (fileIdentity(a.path) == fileIdentity(b.path))
                return std::string(a.option) + " and " + b.option + " name the same file "" + a.path + """;
        }
    }
    return {};
}

// Files replaced whole (the store, pictures, dumps) must be regular files or new ones.
int checkReplaceable(const std::string& what, const std::string& path) {
    std::string target, error;
    if (path.empty() || replaceTarget(path, target, &error)) return kExitOk;
    return complain(kExitUsage, what + ": " + error);
}

// Returns 0 or the exit status of the first problem.
int prepare(const Options& o, const GameHooks& hooks, const FrameClock& clock, Prepared& out) {
    // A mistyped folder would run the whole game on missing pictures and sounds.
    if (std::error_code ec; !o.assets.empty() && !std::filesystem::is_directory(o.assets, ec))
        return complain(kExitUsage, "--assets: no folder \"" + o.assets + "\"");
    if (!o.scene.empty() && hooks.screenNames) {
        const std::vector<std::string> names = hooks.screenNames();
        if (std::find(names.begin(), names.end(), o.scene) == names.end())
            return complain(kExitUsage, "--scene: no screen named \"" + o.scene + "\" (screens: " +
                                            joined(names) + ")");
    }
    if (std::string clash = clashingFiles(o); !clash.empty()) return complain(kExitUsage, clash);
    if (int status = checkReplaceable("--store", o.store)) return status;
    if (int status = checkReplaceable("--shot", o.shot)) return status;
    if (!o.script.empty()) {
        std::vector<HostCallbackName> names;
        for (const HostCallback& cb : hooks.hostCallbacks) names.push_back({cb.name, cb.needsText});
        ScriptResult parsed = readScript(o.script, names);
        if (parsed.unreadable) return complain(kExitUsage, "--script: cannot read " + o.script + ": " + parsed.error);
        if (!parsed.ok()) return complain(kExitUsage, "script " + o.script + " " + parsed.error);
        out.script = std::move(parsed.commands);
        for (const Command& c : out.script) {
            if (c.kind != CommandKind::Shot && c.kind != CommandKind::Dump) continue;
            if (int status = checkReplaceable("script " + o.script + " line " + std::to_string(c.line), c.file))
                return status;
        }
    }
    std::string error;
    if (!o.trace.empty() && !(out.trace = TraceWriter::open(o.trace, clock, &error)))
        return complain(kExitUsage, "--trace: " + error);
    if (!o.record.empty() && !(out.recorder = ScriptRecorder::open(o.record, replayHeader(o), &error)))
        return complain(kExitUsage, "--record: " + error);
    return kExitOk;
}

// The end of a run: the final shot, then the status.
int conclude(Session& session, const Options& o, const Prepared& p, bool ok) {
    if (!o.shot.empty()) ok = session.shot(o.shot) && ok;
    session.finish();
    flushRepeatedErrors();  // the count of a run of identical errors, while the trace is open
    if (p.trace && p.trace->failed()) return complain(kExitFailure, "writing the trace " + o.trace + " failed");
    if (p.recorder && !p.recorder->close())
        return complain(kExitFailure, "writing the recording " + o.record + " failed: it is incomplete");
    return ok ? kExitOk : complain(kExitFailure, "a shot or dump could not be written (see the error above)");
}

// Frames the script and --seconds take; 0 when a monkey makes the length unknown.
int64_t plannedFrames(const std::vector<Command>& script, const Options& o) {
    if (o.monkey > 0) return 0;
    int64_t frames = framesFor(o.seconds, kFramesPerSecond);
    for (const Command& c : script) {
        if (c.kind == CommandKind::Wait) frames += framesFor(c.seconds, kFramesPerSecond);
        if (c.kind == CommandKind::Tap) frames += 1;
        if (c.kind == CommandKind::Drag) frames += framesFor(c.seconds, kFramesPerSecond) + 1;
    }
    return frames;
}

int runHeadless(const Options& o, const GameHooks& hooks) {
    FrameClock clock;
    Prepared p;
    if (int status = prepare(o, hooks, clock, p)) return status;
    Session session(hooks, clock);
    session.setRecorder(p.recorder.get());
    std::string error;
    if (!session.start(o, AudioOutput::Null, &error)) return complain(kExitFailure, error);
    // A shot command implies --render: every frame is drawn from the start, so that
    // whatever drawing leaves behind (render textures) is there when the shot is taken.
    const bool shots = std::any_of(p.script.begin(), p.script.end(),
                                   [](const Command& c) { return c.kind == CommandKind::Shot; });
    if ((o.render || shots || !o.shot.empty()) && !session.startRendering(&error))
        return complain(kExitFailure, error);

    // A terminal watching a long run sees how far it is; logs and pipes see nothing.
    std::unique_ptr<Progress> progress;
    if (::isatty(STDERR_FILENO)) {
        progress = std::make_unique<Progress>(stderr, plannedFrames(p.script, o));
        session.setProgress(progress.get());
    }
    bool ok = playScript(p.script, session);
    Monkey(o.seed).play(o.monkey, session);
    session.runFrames(framesFor(o.seconds, kFramesPerSecond));
    if (session.hasQueued()) session.runFrame();  // events at the very end still arrive
    if (progress) progress->finish();
    return conclude(session, o, p, ok);
}

// Paces the session's fixed frames by the window's real time and turns the window's
// input into session events.
class WindowDriver final : public WindowListener {
public:
    WindowDriver(Session& session, Window& window, int64_t quitAfter)
        : session_(session), window_(window), quitAfter_(quitAfter) {}

    void frame(float dt) override {
        // A stall (a dragged window, a debugger) must not turn into a burst of frames.
        pending_ += std::min(static_cast<double>(dt), 0.25);
        while (pending_ >= kFrameSeconds && !done()) {
            session_.runFrame(false);
            pending_ -= kFrameSeconds;
        }
        session_.draw();
        if (done()) window_.quit();
    }
    void touches(TouchPhase phase, std::span<const TouchPoint> touches) override {
        static constexpr InputKind kinds[] = {InputKind::Down, InputKind::Move, InputKind::Up, InputKind::Up};
        // The fingers of one window event (a pinch) stay one event, and record as one line.
        std::vector<TouchAt> fingers;
        for (const TouchPoint& t : touches) {
            const Vec2 design = Director::instance().convertToGL({t.x, t.y});
            fingers.push_back({design.x, design.y, std::clamp(t.id, 0, kMaxFingers - 1)});
        }
        if (!fingers.empty()) session_.queue(touchEvent(kinds[static_cast<int>(phase)], fingers));
    }
    void backKey() override { session_.queue({.kind = InputKind::Back}); }
    void acceleration(double x, double y, double z) override {
        session_.queue({.kind = InputKind::Tilt, .x = x, .y = y, .z = z});
    }
    float accelerometerInterval() const override { return session_.accelerometerInterval(); }
    void background() override { session_.queue({.kind = InputKind::Background}); }
    void foreground() override { session_.queue({.kind = InputKind::Foreground}); }
    void resized(int width, int height) override {
        Director::instance().setFrameSize(static_cast<float>(width), static_cast<float>(height));
    }

private:
    bool done() const { return quitAfter_ >= 0 && session_.frames() >= quitAfter_; }

    Session& session_;
    Window& window_;
    int64_t quitAfter_;
    double pending_ = 0;
};

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// `program` is the path the program was started by, for the hint.
int noDisplay(const std::string& program, const std::string& why) {
    return complain(kExitFailure, "cannot open the game window: " + why + ".\n" +
                                      "To run without a window use the headless mode: " + program +
                                      " --headless --script FILE --trace FILE (see " + program + " --help)");
}

int runWindow(const Options& o, const GameHooks& hooks, const std::string& program) {
    FrameClock clock;
    Prepared p;
    if (int status = prepare(o, hooks, clock, p)) return status;
    // Without a display server SDL falls back to its invisible offscreen driver: the
    // game would play where nobody sees it. A driver asked for by name (offscreen in
    // tests, KMSDRM on a console) is used as asked.
    if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY") && !isSet("SDL_VIDEODRIVER"))
        return noDisplay(program, "no display is available ($DISPLAY and $WAYLAND_DISPLAY are not set; "
                                  "set SDL_VIDEODRIVER to use another video driver)");
    std::unique_ptr<Window> window;
    try {
        window = std::make_unique<Window>();
    } catch (const std::exception& e) {
        return noDisplay(program, e.what());
    }
    Renderer renderer;
    Session session(hooks, clock);
    session.setRecorder(p.recorder.get());
    std::string error;
    if (!session.start(o, AudioOutput::Device, &error)) return complain(kExitFailure, error);
    Director::instance().setFrameSize(static_cast<float>(window->width()), static_cast<float>(window->height()));
    session.drawInto(window.get(), &renderer);

    WindowDriver driver(session, *window, o.secondsGiven ? framesFor(o.seconds, kFramesPerSecond) : -1);
    window->run(driver);
    return conclude(session, o, p, true);
}

}  // namespace

int runProgram(int argc, char** argv, const GameHooks& hooks) {
    const OptionsResult parsed = parseOptions(argc, argv);
    if (!parsed.ok()) return complain(kExitUsage, parsed.error + " (see " + kProgram + " --help)");
    if (parsed.options.help) {
        std::cout << usage(kProgram);
        return kExitOk;
    }
    try {
        return parsed.options.headless ? runHeadless(parsed.options, hooks)
                                       : runWindow(parsed.options, hooks, argc > 0 ? argv[0] : kProgram);
    } catch (const std::exception& e) {
        return complain(kExitFailure, std::string("internal failure: ") + e.what());
    }
}

}  // namespace kite::runner
