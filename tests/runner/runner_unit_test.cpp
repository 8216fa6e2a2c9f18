// Command-line and script parsing, script playback, monkey and recorder on a fake
// frame target, and the trace line format.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <thread>
#include "core/files.h"
#include "runner/options.h"
#include "runner/player.h"
#include "runner/progress.h"
#include "runner/recorder.h"
#include "runner/script.h"
#include "runner/trace_writer.h"

using namespace kite::runner;

namespace {

// Records which events were delivered at which frame; optionally feeds a recorder.
struct Timeline : FrameTarget {
    // Number of the next frame to run, counted from 0. Only runFrames advances it, so after a run
    // it equals the count of frames played.
    int64_t frame = 0;
    // Events wait here until a frame runs. The first frame of a run takes them all, so events
    // queued with no frame between them share one frame number.
    std::vector<InputEvent> queued;
    std::vector<std::pair<int64_t, std::string>> delivered;
    // Not owned. Whoever sets it must keep the recorder alive until finish() has been called.
    ScriptRecorder* recorder = nullptr;

    void queue(const InputEvent& e) override { queued.push_back(e); }
    bool hasQueued() const override { return !queued.empty(); }
    // Steps `frame` together with the loop counter. With n = 0 nothing is delivered and the queue
    // stays as it is, which lets a wait too short for one frame pass its events on to the next
    // command.
    void runFrames(int64_t n) override {
        for (int64_t i = 0; i < n; ++i, ++frame) {
            for (const InputEvent& e : queued) {
                delivered.emplace_back(frame, formatEvent(e));
                if (recorder) recorder->event(frame, e);
            }
            // Emptied inside the frame loop, or a run of several frames would deliver the same
            // events again in each of them.
            queued.clear();
        }
    }
    bool shot(const std::string&) override { return true; }
    bool dump(const std::string&) override { return true; }
    // Fixed points, so two runs that ask for them get the same answer and can differ only by their
    // seed.
    std::vector<kite::Vec2> hotSpots() override { return {{100, 100}, {700, 400}}; }
    // Call once after playing. Events still queued get one more frame first, and only then does
    // the recorder learn the frame count; the other way round, the last events would come after
    // the recording was closed.
    void finish() {
        if (hasQueued()) runFrames(1);
        if (recorder) recorder->finish(frame);
    }
};

// Turns a braced list into the vector that parseOptions takes. The views point into string
// literals, so they stay valid after the call.
std::vector<std::string_view> argv(std::initializer_list<std::string_view> a) { return a; }

std::string tempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("runner_unit_" + name)).string();
}

std::string readAll(const std::string& path) {
    std::string text;
    kite::readFile(path, text);
    return text;
}

}  // namespace

TEST(Options, FullHeadlessCommandLine) {
    const OptionsResult r = parseOptions(argv({"--headless", "--seed", "42", "--scene", "Level_Screen",
                                               "--set", "openLevelNo=int:5", "--set", "music=bool:false",
                                               "--set", "Scale_Ratio=float:0.75", "--seconds", "2.5",
                                               "--script", "-", "--trace", "t.jsonl", "--monkey", "10",
                                               "--render"}));
    ASSERT_TRUE(r.ok()) << r.error;
    const Options& o = r.options;
    EXPECT_TRUE(o.headless && o.render && o.seedGiven);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.scene, "Level_Screen");
    EXPECT_EQ(o.script, "-");
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.monkey, 10);
    ASSERT_EQ(o.sets.size(), 3u);
    EXPECT_EQ(o.sets[0].key, "openLevelNo");
    // std::get throws when the variant holds another type, so these lines check the type chosen by
    // the int:, bool: or float: prefix as well as the value.
    EXPECT_EQ(std::get<int>(o.sets[0].value), 5);
    EXPECT_EQ(std::get<bool>(o.sets[1].value), false);
    EXPECT_FLOAT_EQ(std::get<float>(o.sets[2].value), 0.75f);
    EXPECT_EQ(o.sets[2].text, "Scale_Ratio=float:0.75");  // for the replay line of a recording
}

TEST(Options, BadCommandLinesNameTheProblem) {
    struct Case {
        std::vector<std::string_view> args;
        std::string message;
    };
    // Each message is only a part of the expected error, so the wording around it may change
    // freely.
    const Case cases[] = {
        {{"--headless", "--sed", "1"}, "unknown option \"--sed\""},
        {{"--headless", "--seed"}, "--seed needs a value"},
        {{"--headless", "--seed", "-3"}, "--seed: \"-3\""},
        {{"--headless", "--seed", "12x"}, "--seed: \"12x\""},
        {{"--headless", "--seconds", "nan"}, "--seconds: \"nan\""},
        {{"--headless", "--seconds", "-1"}, "--seconds: \"-1\""},
        {{"--headless", "--seconds", "1e8"}, "--seconds: \"1e8\""},
        {{"--headless", "--monkey", "many"}, "--monkey: \"many\""},
        {{"--headless", "--set", "openLevelNo"}, "is not KEY=TYPE:VALUE"},
        {{"--headless", "--set", "=int:1"}, "is not KEY=TYPE:VALUE"},
        {{"--headless", "--set", "k=string:x"}, "unknown type \"string\""},
        {{"--headless", "--set", "k=int:1.5"}, "\"1.5\" is not an int"},
        {{"--headless", "--set", "k=int:99999999999"}, "is not an int"},
        {{"--headless", "--set", "k=bool:yes"}, "is not a bool"},
        {{"--headless", "--set", "k=float:1e99"}, "is not a float"},
        {{"--script", "a.txt"}, "--script works only with --headless"},
        {{"--headless", "stray"}, "unexpected argument \"stray\""},
    };
    for (const Case& c : cases) {
        const OptionsResult r = parseOptions(c.args);
        // A command line that is wrongly accepted fails here too, because a non-empty message is
        // not found in an empty error.
        EXPECT_NE(r.error.find(c.message), std::string::npos) << "got: " << r.error;
    }
}

TEST(Script, BadLinesNameLineAndProblem) {
    struct Case {
        std::string text;
        std::string message;
    };
    // The flag says whether the callback needs a text: `host ScaleMyView` alone is refused below
    // because its flag is true.
    const std::vector<HostCallbackName> hosts = {{"ScaleMyView", true}, {"isAdColonyAdAvailable", false}};
    const Case cases[] = {
        {"wait 1\n\njump 1 2\n", "line 3: unknown command \"jump\""},
        {"# comment\ntap 10\n", "line 2: tap needs X Y"},
        {"drag 1 2 3 4\n", "line 1: drag needs X1 Y1 X2 Y2 S"},
        {"wait\n", "line 1: wait needs S"},
        {"tap 10 abc\n", "line 1: tap: Y \"abc\" is not a number"},
        {"wait 1s\n", "line 1: wait: S \"1s\" is not a number"},
        {"tilt 0 0 inf\n", "line 1: tilt: Z \"inf\" is not a number"},
        {"wait -1\n", "line 1: wait: S must not be negative"},
        {"drag 0 0 1 1 1e300\n", "line 1: drag: S must not be more than 1e7 seconds"},
        {"down 1 2 1.5\n", "line 1: down: finger \"1.5\""},
        {"down 1 2 10\n", "line 1: down: finger \"10\""},
        {"tap 1 2 3\n", "line 1: tap takes X Y, got 3 arguments"},
        {"back now\n", "line 1: back takes no arguments"},
        {"shot\n", "line 1: shot needs FILE"},
        {"host Nope\n", "line 1: host: unknown callback \"Nope\""},
        {"host ScaleMyView\n", "line 1: host ScaleMyView needs TEXT"},
        {"move 1 2 0 3\n", "line 1: move takes X Y [F], or X Y F for each finger of one event, got 4"},
        {"down 1 2 0 3 4\n", "line 1: down takes X Y [F], or X Y F for each finger of one event, got 5"},
        {"up 1 2 0 3 4 0\n", "line 1: up: finger 0 appears twice in one event"},
        {"move 1 2 0 3 y 1\n", "line 1: move: Y \"y\" is not a number (touch 2)"},
        {"down 1 2 0 3 4 11\n", "line 1: down: finger \"11\" is not a whole number from 0 to 9 (touch 2)"},
    };
    for (const Case& c : cases) {
        const ScriptResult r = parseScript(c.text, hosts);
        EXPECT_NE(r.error.find(c.message), std::string::npos) << c.text << "got: " << r.error;
        EXPECT_TRUE(r.commands.empty() || !r.ok());
    }
}

// Several fingers in one line are one event: `move 355 545 0 459 545 1` moves both.
TEST(Script, TouchLinesWithSeveralFingersAreOneEvent) {
    struct Case {
        const char* line;
        InputKind kind;
        std::vector<TouchAt> touches;
    };
    // A lone finger may leave out its number and gets 0. With several fingers each takes a full X
    // Y F group, so nine numbers make three touches, and the groups keep the order of the line
    // even when finger 1 comes before finger 0.
    const Case cases[] = {
        {"down 10 20", InputKind::Down, {{10, 20, 0}}},
        {"up 10 20 4", InputKind::Up, {{10, 20, 4}}},
        {"move 355 545 0 459 545 1", InputKind::Move, {{355, 545, 0}, {459, 545, 1}}},
        {"down 1 2 3 4 5 6 7 8 9", InputKind::Down, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}},
        {"up 0.5 1 1 2 2 0", InputKind::Up, {{0.5, 1, 1}, {2, 2, 0}}},
    };
    for (const Case& c : cases) {
        const ScriptResult r = parseScript(c.line);
        ASSERT_TRUE(r.ok()) << c.line << ": " << r.error;
        // Must stop the test on failure, since the next line indexes the first command.
        ASSERT_EQ(r.commands.size(), 1u) << c.line;
        const InputEvent& e = r.commands[0].event;
        EXPECT_EQ(e.kind, c.kind) << c.line;
        EXPECT_EQ(touchesOf(e), c.touches) << c.line;
        // The line the recorder writes is the line read, and reads back the same.
        EXPECT_EQ(formatEvent(e), c.line);
    }
}

TEST(Script, EventLinesParseBackToTheSameEvent) {
    // The coordinates are hard to print exactly: 0.30000000000000004 cut to 15 digits would read
    // back as 0.3, a different double. The comparisons below are exact, so formatEvent has to
    // write enough digits for every value to survive.
    std::vector<InputEvent> events(6);
    events[0] = {InputKind::Down, 0.1, 767.99, 0, 3, "", "", false};
    events[1] = {InputKind::Move, -12.5, 1e-3, 0, 0, "", "", false};
    events[2] = {InputKind::Up, 1023, 0, 0, 9, "", "", false};
    events[3] = {InputKind::Tilt, 0.30000000000000004, -1.0 / 3, 9.81, 0, "", "", false};
    events[4] = {InputKind::Host, 0, 0, 0, 0, "ScaleMyView", "79", true};
    events[5] = {InputKind::Background, 0, 0, 0, 0, "", "", false};
    for (const InputEvent& e : events) {
        const ScriptResult r = parseScript(formatEvent(e));
        ASSERT_TRUE(r.ok()) << formatEvent(e) << ": " << r.error;
        ASSERT_EQ(r.commands.size(), 1u);
        const InputEvent& back = r.commands[0].event;
        EXPECT_EQ(back.kind, e.kind);
        EXPECT_EQ(back.x, e.x);
        EXPECT_EQ(back.y, e.y);
        EXPECT_EQ(back.finger, e.finger);
        // Only a tilt line carries a Z; the third number of a touch line is its finger.
        if (e.kind == InputKind::Tilt) {
            EXPECT_EQ(back.z, e.z);
        }
        EXPECT_EQ(back.name, e.name);
        EXPECT_EQ(back.text, e.text);
    }
}

TEST(Player, CommandsBecomeFramesAndEvents) {
    const ScriptResult r = parseScript(
        "down 5 6 2\nback\nwait 0.05\ntap 10 20\nwait 0.0083\ndrag 0 0 90 30 0.05\nshot x.png\n");
    ASSERT_TRUE(r.ok()) << r.error;
    Timeline t;
    EXPECT_TRUE(playScript(r.commands, t));
    // finish() runs the frame that delivers the drag's final up, which is still queued when the
    // script ends.
    t.finish();
    // down+back at frame 0; 3 frames of wait; tap: down at 3, up at 4; 0.0083 s rounds to
    // 0 frames; drag: down at 4 (with the tap's up), moves at 5, 6, 7, up at 8.
    const std::vector<std::pair<int64_t, std::string>> expected = {
        {0, "down 5 6 2"}, {0, "back"},      {3, "down 10 20"}, {4, "up 10 20"},
        {4, "down 0 0"},   {5, "move 30 10"}, {6, "move 60 20"}, {7, "move 90 30"},
        {8, "up 90 30"},
    };
    EXPECT_EQ(t.delivered, expected);
    // The last event lands in frame 8, and the counter then points at the next frame.
    EXPECT_EQ(t.frame, 9);
}

TEST(Monkey, SameSeedSameEventsOtherSeedOthers) {
    // Each run starts from a fresh Timeline at frame 0, so the delivered lists can be compared
    // directly, frame numbers included.
    const auto run = [](uint64_t seed) {
        Timeline t;
        Monkey(seed).play(200, t);
        t.finish();
        return t.delivered;
    };
    const auto a = run(7);
    EXPECT_EQ(a, run(7));
    EXPECT_NE(a, run(8));
    // Every finger that went down came up, and every background got its foreground.
    int fingers[kMaxFingers] = {}, background = 0, kinds = 0, pinchMoves = 0;
    bool seen[8] = {};
    for (const auto& [frame, line] : a) {
        // The timeline keeps events as text, so each line is parsed back. at(0) throws if a line
        // does not parse, where [0] would read past the end.
        const InputEvent e = parseScript(line).commands.at(0).event;
        seen[static_cast<int>(e.kind)] = true;
        for (const TouchAt& t : touchesOf(e)) {
            if (e.kind == InputKind::Down) ++fingers[t.finger];
            if (e.kind == InputKind::Up) --fingers[t.finger];
            EXPECT_GE(fingers[t.finger], 0);
            EXPECT_LE(fingers[t.finger], 1);
        }
        // `more` holds the fingers after the first, so a move that has any is a gesture of several
        // fingers.
        if (e.kind == InputKind::Move && !e.more.empty()) ++pinchMoves;
        if (e.kind == InputKind::Background) ++background;
        if (e.kind == InputKind::Foreground) --background;
    }
    for (int f : fingers) EXPECT_EQ(f, 0);
    EXPECT_EQ(background, 0);
    for (bool s : seen) kinds += s;
    EXPECT_EQ(kinds, 7);  // every kind but host callbacks
    EXPECT_GT(pinchMoves, 0) << "two-finger gestures move both fingers in one event";
}

TEST(Recorder, RecordedScriptReplaysTheSameFrames) {
    const std::string path = tempPath("recording.txt");
    // Lives outside the block because its events are compared after the recorder is gone.
    Timeline original;
    {
        // The block destroys the recorder before the file is read back. From then on
        // original.recorder points at a dead object, so no more frames may be run on `original`.
        std::string error;
        auto recorder = ScriptRecorder::open(path, "replay with --seed 3\nsecond line", &error);
        ASSERT_TRUE(recorder) << error;
        original.recorder = recorder.get();
        Monkey(3).play(150, original);
        original.runFrames(17);  // idle time at the end must be kept too
        original.finish();
    }
    const std::string text = readAll(path);
    // rfind with position 0 matches only at the start of the text. Each line of a header must get
    // its own "# ", or its second line would be read as a command.
    EXPECT_EQ(text.rfind("# replay with --seed 3\n# second line\n", 0), 0u);
    const ScriptResult r = parseScript(text);
    ASSERT_TRUE(r.ok()) << r.error;
    Timeline replay;
    playScript(r.commands, replay);
    replay.finish();
    EXPECT_EQ(replay.delivered, original.delivered);
    // The 17 idle frames leave no event behind, so only the frame count shows whether the
    // recording kept them.
    EXPECT_EQ(replay.frame, original.frame);
    std::remove(path.c_str());
}

TEST(TraceLine, StampKindAndFieldsInOrder) {
    // The explicit std::string and int64_t settle the type of each field instead of leaving it to
    // a conversion from a literal.
    kite::TraceEvent e{"sound", {{"op", std::string("effect")}, {"file", std::string("a \"b\".mp3")},
                                 {"loop", false}, {"id", int64_t{12}}, {"value", 0.5}}};
    const std::string line = formatTraceLine(61.0 / 60, e);
    // Checked as text because parsing into nlohmann::json sorts the keys and would lose their
    // order. The stamp 61/60 = 1.01666... is rounded to three decimals, 1.017.
    EXPECT_EQ(line.rfind("{\"t\":1.017,\"kind\":\"sound\",\"op\":\"effect\"", 0), 0u) << line;
    const nlohmann::json j = nlohmann::json::parse(line);
    EXPECT_EQ(j["file"], "a \"b\".mp3");
    EXPECT_EQ(j["loop"], false);
    EXPECT_EQ(j["id"], 12);
    EXPECT_EQ(j["value"], 0.5);
    EXPECT_EQ(formatTraceLine(2, {"log", {}}), "{\"t\":2.000,\"kind\":\"log\"}");
    // Bytes that are not UTF-8 must not make the line unparseable.
    const std::string bad = formatTraceLine(0, {"log", {{"text", std::string("ok \xff\xfe end")}}});
    EXPECT_TRUE(nlohmann::json::accept(bad)) << bad;
}

TEST(Progress, LineShowsVirtualTimeAndRealTimeLeft) {
    struct Case {
        int64_t done, planned;
        double real;
        const char* expected;
    };
    // Counts are frames at 60 to the virtual second, and real time is in seconds. Time left is
    // real * (planned - done) / done: in the third case 10861 s for 90 of 100 leaves 10861 / 9,
    // about 1207 s, or 20 min 07 s. With planned at 0 or below done, only the finished part is
    // shown.
    const Case cases[] = {
        // A quarter done in 10 s of real time leaves about 30 s.
        {15 * 60, 60 * 60, 10, "15.0 of 60.0 virtual s done (25.0 %), about 30 s left"},
        {60 * 60 * 6, 60 * 60 * 600, 7200, "360.0 of 36000.0 virtual s done (1.0 %), about 8 d 06 h left"},
        {60 * 90, 60 * 100, 3 * 3600 + 61, "90.0 of 100.0 virtual s done (90.0 %), about 20 min 07 s left"},
        // The length is not known (a monkey run), or the estimate was short.
        {600, 0, 5, "10.0 virtual s done"},
        {900, 600, 5, "15.0 virtual s done"},
    };
    for (const Case& c : cases) EXPECT_EQ(Progress::line(c.done, c.planned, c.real), c.expected);
}

// Scripts are read line by line as they arrive, with a length limit.
TEST(Script, ReadingIsStreamedAndBounded) {
    // mkdtemp writes the folder's name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/kite-script-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    // Returns the path it wrote, so the table below can create each case's file in place.
    const auto write = [&](const std::string& name, const std::string& text) {
        const std::string path = dir + "/" + name;
        EXPECT_TRUE(kite::writeFileAtomic(path, text.data(), text.size()));
        return path;
    };
    struct Case {
        const char* name;
        std::string path;
        size_t commands;
        std::string error;  // a part of the message, "" for none
    };
    // 3 + 300 = 303 characters, of which the message may quote only the first 80.
    const std::string longToken = "fly" + std::string(300, 'x');
    // A failure on a later line also drops the commands read before it: long.txt starts with a
    // good `wait 1`, yet 0 commands are expected. /dev/zero gives neither a newline nor an end, so
    // reading it returns only because the limit is applied while the line is still coming in.
    const Case cases[] = {
        {"byte-order mark", write("bom.txt", "\xEF\xBB\xBFwait 1\ntap 1 2\n"), 2, ""},
        {"no newline at the end", write("end.txt", "wait 1\nback"), 2, ""},
        {"line over the limit", write("long.txt", "wait 1\n" + std::string(kMaxScriptLineBytes + 1, 'w') + "\n"),
         0, "line 2 is longer than 4096 characters"},
        {"endless input", "/dev/zero", 0, "line 1 is longer than 4096 characters"},
        {"long bad token cut", write("token.txt", longToken + "\n"), 0,
         "unknown command \"" + longToken.substr(0, 80) + "\"... (303 characters)"},
        {"folder", dir, 0, "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScriptResult r = readScript(c.path);
        EXPECT_EQ(r.commands.size(), c.commands);
        if (c.error.empty()) {
            EXPECT_TRUE(r.ok()) << r.error;
        } else {
            EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
            // Keeps bad input from flooding the message, even with a token of 303 characters.
            EXPECT_LT(r.error.size(), 200u);
        }
    }
    // A pipe: lines arrive while the writer is still writing.
    const std::string fifo = dir + "/pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // Needs a thread of its own: opening a pipe for writing blocks until a reader opens it, and
    // that happens in readScript below.
    std::thread writer([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        for (int i = 0; i < 3; ++i) {
            const std::string line = "wait 0." + std::to_string(i + 1) + "\n";
            EXPECT_EQ(::write(fd, line.data(), line.size()), static_cast<ssize_t>(line.size()));
            // The pause spreads the lines out, so the reader has to cope with a pipe that is empty
            // for the moment but not at its end.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ::close(fd);
    });
    // Returns once the writer closes its end, which is what marks the end of the script.
    const ScriptResult piped = readScript(fifo);
    // Must come before the end of the test, because destroying a thread that was not joined
    // terminates the program.
    writer.join();
    EXPECT_TRUE(piped.ok()) << piped.error;
    EXPECT_EQ(piped.commands.size(), 3u);
    std::filesystem::remove_all(dir);
}
