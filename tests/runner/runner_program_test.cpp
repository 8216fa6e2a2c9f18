// The tindlewick program end to end: exit statuses, repeatable traces, record and
// replay, a killed run, dumps, --scene, shots, the temporary store and the window
// under SDL's offscreen driver. Each test runs the built program in a child process.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "core/files.h"
#include "core/png.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Runs the built program as a child process and judges it from outside, by its exit status, its
// stderr and the files it leaves. The fixture gives each test a folder of its own; `start` forks
// the child, `finish` waits for it and fills a Result, `run` does both, and `trace` adds a script
// and parses the JSON lines written. A status of 2 is expected where the command line, script or
// output path is refused, 1 where a run could not do its work. Since each child truncates the same
// stderr file, a test must finish one child before it starts the next.
struct Result {
    int status = -1;  // exit status, or 128 + signal
    std::string err;
};

// The outcome of readFile is not passed on, so a test that depends on the file has to check the
// text.
std::string readAll(const fs::path& path) {
    std::string text;
    kite::readFile(path.string(), text);
    return text;
}

// The temporary stream closes at the end of the statement, so the file is complete before a child
// opens it.
void writeText(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

// The folder name holds the test's name and the process id, so tests running side by side do not
// share files.
class Program : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("tw_program_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        // Creates the test's folder as well as `tmp` inside it, which `start` hands to the child
        // as TMPDIR.
        fs::create_directories(dir_ / "tmp");
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path path(const std::string& name) const { return dir_ / name; }

    // Starts the program; its stderr goes to a file, TMPDIR to the test's own folder.
    pid_t start(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
        const pid_t pid = ::fork();
        // Everything in this branch happens in the child. execv returns only when it fails, and
        // _exit then ends the child at once with 127, without running the test's own teardown in a
        // second process.
        if (pid == 0) {
            const int err = ::open(path("stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int out = ::open("/dev/null", O_WRONLY);
            ::dup2(err, 2);
            ::dup2(out, 1);
            ::setenv("TMPDIR", path("tmp").c_str(), 1);
            // putenv keeps the pointer instead of copying, which is fine because `env` stays alive
            // in the child until execv.
            for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
            std::vector<char*> argv{const_cast<char*>(TW_PROGRAM)};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            // execv finds the end of the arguments by this null pointer.
            argv.push_back(nullptr);
            ::execv(TW_PROGRAM, argv.data());
            ::_exit(127);
        }
        return pid;
    }

    // Blocks until the child has ended, and must be called once for each `start`, or the child
    // stays behind as a zombie.
    Result finish(pid_t pid) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        Result r;
        // A child ended by a signal has no exit code; SIGKILL, signal 9, becomes 137, the way
        // shells report it.
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        r.err = readAll(path("stderr.txt"));
        return r;
    }

    Result run(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
        return finish(start(args, env));
    }

    // A headless run with a script; returns the trace lines.
    std::vector<json> trace(const std::string& script, std::vector<std::string> extra = {}) {
        writeText(path("script.txt"), script);
        std::vector<std::string> args = {"--headless", "--script", path("script.txt"), "--trace",
                                         path("trace.jsonl")};
        args.insert(args.end(), extra.begin(), extra.end());
        const Result r = run(args);
        // EXPECT and not ASSERT, since a function that returns a value cannot use ASSERT; the
        // caller still gets whatever lines were written.
        EXPECT_EQ(r.status, 0) << r.err;
        return parseLines(readAll(path("trace.jsonl")));
    }

    // Each line must be a whole JSON value: json::parse throws on a blank or cut-off line, which
    // fails the test.
    static std::vector<json> parseLines(const std::string& text) {
        std::vector<json> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
        return out;
    }

    fs::path dir_;
};

// Keeps the order of the trace. Each line must have "kind", because [] on a const json object
// requires the key to exist.
std::vector<json> ofKind(const std::vector<json>& lines, const std::string& kind) {
    std::vector<json> out;
    for (const json& j : lines)
        if (j["kind"] == kind) out.push_back(j);
    return out;
}

// The selection screen's activity buttons in a dump, by picture, with their opacity.
std::map<std::string, int> buttonOpacities(const json& dump) {
    std::map<std::string, int> opacity;
    // A std::function, because the lambda has to call itself by name.
    std::function<void(const json&)> walk = [&](const json& node) {
        const std::string name = node["name"];
        // The back button shares the prefix but is no activity. If a picture occurs twice, the one
        // visited later wins.
        if (name.starts_with("Level_") && name != "Level_back.png") opacity[name] = node["opacity"];
        for (const json& child : node["children"]) walk(child);
    };
    walk(dump["root"]);
    return opacity;
}

}  // namespace

TEST_F(Program, BadCommandLinesAndScriptsStopBeforeRunning) {
    struct Case {
        std::vector<std::string> args;
        std::string script;  // written to script.txt when not empty
        // Only a part of the expected stderr, found by substring.
        std::string message;
    };
    const Case cases[] = {
        {{"--headless", "--bogus"}, "", "unknown option \"--bogus\""},
        {{"--headless", "--seed", "x"}, "", "--seed: \"x\""},
        {{"--headless", "--set", "openLevelNo=long:3"}, "", "unknown type \"long\""},
        {{"--headless", "--scene", "NoSuchView"}, "", "no screen named \"NoSuchView\""},
        {{"--headless", "--assets", "no/such/folder"}, "", "--assets: no folder \"no/such/folder\""},
        {{"--headless", "--script", "missing.txt"}, "", "cannot read missing.txt"},
        {{"--headless"}, "wait 1\nfly 3 4\n", "line 2: unknown command \"fly\""},
        {{"--headless"}, "tap 100\n", "line 1: tap needs X Y"},
        {{"--headless"}, "# x\nwait 0.5\ndrag 1 2 3 4 soon\n", "line 3: drag: S \"soon\" is not a number"},
        {{"--headless"}, "host ScaleMyView\n", "line 1: host ScaleMyView needs TEXT"},
        {{"--monkey", "5"}, "", "--monkey works only with --headless"},
        {{"--headless", "--scene", ""}, "", "--scene: needs a screen name"},
        {{"--headless", "--script", "/dev/zero"}, "", "line 1 is longer than 4096 characters"},
        {{"--headless", "--monkey", "9223372036854775807"}, "", "--monkey: \"9223372036854775807\" is not"},
        {{"--headless", "--monkey", "10000001"}, "", "from 0 to 1e7"},
        {{"--headless", "--store", path("trace.jsonl")}, "", "--store and --trace name the same file"},
        {{"--headless", "--record", path("script.txt")}, "wait 1\n", "--record and --script name the same file"},
        {{"--headless", "--record", path("link.txt")}, "wait 1\n", "--record and --script name the same file"},
    };
    // The link is made before script.txt exists, which symlinks allow. The last case then names
    // the script through it, so comparing the path texts alone would miss that both are one file.
    fs::create_symlink(path("script.txt"), path("link.txt"));
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // Cases that bring their own --script leave this empty, so the option is not given twice.
        if (!c.script.empty()) {
            writeText(path("script.txt"), c.script);
            args.insert(args.end(), {"--script", path("script.txt")});
        }
        args.insert(args.end(), {"--trace", path("trace.jsonl")});
        const Result r = run(args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << "stderr: " << r.err;
        // The trace file is absent only if the program stopped before it opened its outputs.
        EXPECT_FALSE(fs::exists(path("trace.jsonl"))) << c.message << ": something ran";
    }
}

// Files the run replaces whole: only a regular file or nothing may be at the path;
// a link is followed; anything else stops the run and stays as it was.
TEST_F(Program, ReplacedFilesMustBeRegularFiles) {
    enum class Kind { Fifo, Folder, Loop, Device };
    // Returns false when the file could not be made, and the caller then skips that combination.
    const auto make = [&](Kind kind, const fs::path& at) {
        switch (kind) {
        case Kind::Fifo: return ::mkfifo(at.c_str(), 0644) == 0;
        case Kind::Folder: return fs::create_directory(at);
        // A link that points to itself, so following it ends in the error ELOOP.
        case Kind::Loop: return ::symlink(at.c_str(), at.c_str()) == 0;
        case Kind::Device: return ::mknod(at.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
        }
        return false;
    };
    struct Case {
        const char* name;
        Kind kind;
        const char* message;
    };
    const Case kinds[] = {{"fifo", Kind::Fifo, "is a FIFO"},
                          {"folder", Kind::Folder, "is a folder"},
                          {"loop", Kind::Loop, "too many levels of symbolic links"},
                          {"device", Kind::Device, "is a device"}};
    for (const Case& c : kinds) {
        for (const char* use : {"--store", "--shot", "script shot", "script dump"}) {
            const fs::path target = path(std::string(c.name) + "_target");
            // Clears what the previous use left; remove_all deletes a link itself and does not
            // follow it.
            fs::remove_all(target);
            if (!make(c.kind, target)) continue;  // a device needs root
            const std::string u = use;
            std::vector<std::string> args = {"--headless"};
            if (u.starts_with("script")) {
                // substr(7) cuts "script " off, so "script shot" writes the line "shot" followed
                // by the target's path.
                writeText(path("script.txt"), "wait 0.1\n" + u.substr(7) + " " + target.string() + "\n");
                args.insert(args.end(), {"--script", path("script.txt")});
            } else {
                args.insert(args.end(), {u, target.string()});
            }
            const Result r = run(args);
            EXPECT_EQ(r.status, 2) << c.name << " " << use << ": " << r.err;
            EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << " " << use << ": " << r.err;
            struct stat after {};
            // lstat looks at the path itself; stat would fail on the looping link even though it
            // is still there.
            ASSERT_EQ(::lstat(target.c_str(), &after), 0) << c.name << " " << use << " was removed";
            EXPECT_FALSE(S_ISREG(after.st_mode)) << c.name << " " << use << " was replaced";
        }
    }
    // A linked store is read through the link and its target is written in place.
    writeText(path("real.json"), "{\"openLevelNo\": 3, \"isOpenLevelNoSet\": true}");
    fs::create_symlink(path("real.json"), path("store.json"));
    // The store starts at 3 and the option sets 5. The file behind the link must show the 5, keep
    // its other value, and the link must still be a link.
    const Result r = run({"--headless", "--store", path("store.json"), "--set", "openLevelNo=int:5"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(path("store.json")));
    const json stored = json::parse(readAll(path("real.json")));
    EXPECT_EQ(stored.value("openLevelNo", 0), 5);
    EXPECT_TRUE(stored.value("isOpenLevelNoSet", false));
}

// A long run shows its progress on a terminal and says nothing into a file.
TEST_F(Program, LongRunShowsProgressOnlyOnATerminal) {
    // Opens the master side of a pseudo-terminal. O_NOCTTY keeps it from becoming the test's
    // controlling terminal.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    // Copied at once, because ptsname returns a buffer it reuses.
    const std::string terminal = ::ptsname(master);
    // Forks by hand since `start` always sends stderr to a file, and here it has to be a terminal.
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int tty = ::open(terminal.c_str(), O_RDWR);
        ::dup2(tty, 2);
        const int out = ::open("/dev/null", O_WRONLY);
        ::dup2(out, 1);
        ::setenv("TMPDIR", path("tmp").c_str(), 1);
        ::execl(TW_PROGRAM, TW_PROGRAM, "--headless", "--seconds", "20000", "--trace", "/dev/null", nullptr);
        ::_exit(127);
    }
    std::string shown;
    char buffer[4096];
    // Read before waiting, or a child with much to say could block on a full terminal buffer. Only
    // the child opens the other side, so on Linux read fails once it has exited, and that ends the
    // loop.
    for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;) shown.append(buffer, static_cast<size_t>(n));
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(master);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
    EXPECT_NE(shown.find(" of 20000.0 virtual s done ("), std::string::npos) << shown;
    EXPECT_NE(shown.find(" left"), std::string::npos) << shown;

    // The same run with stderr in a file must leave that file empty.
    const Result quiet = run({"--headless", "--seconds", "20000", "--trace", "/dev/null"});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");
}

TEST_F(Program, FailedRecordingIsAFailure) {
    // /dev/full can be opened, but writes to it fail for lack of space, so the error comes up
    // during the run and the status is 1, not 2.
    const Result r = run({"--headless", "--monkey", "50", "--record", "/dev/full"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("writing the recording /dev/full failed"), std::string::npos) << r.err;
}

// Two fingers in one script line reach the game as one event: on the dress-up's cap a
// turn of the line between them turns the cap and their spread resizes it.
TEST_F(Program, TwoFingerLinesTurnAndResizeTheCap) {
    // Cap 2 sits at (407, 545); the fingers go down 80 apart across it, then move as
    // one pair: the first move sets the angle the turn starts from (5 degrees), each
    // move scales by its spread over the last one's, up to 104 apart at 30 degrees.
    std::string script = "wait 2\ntap 73 525\nwait 1\ndown 367 545 0 447 545 1\n";
    for (const auto& [degrees, apart] : {std::pair{5.0, 84.0}, {15.0, 94.0}, {30.0, 104.0}}) {
        // Each finger is half the spread away from the cap's centre. For 30 degrees and 104 apart,
        // r is 52 and the fingers are at about (361.97, 519) and (452.03, 571).
        const double a = degrees * M_PI / 180, r = apart / 2;
        char line[160];
        std::snprintf(line, sizeof line, "move %.4f %.4f 0 %.4f %.4f 1\nwait 0.05\n", 407 - r * std::cos(a),
                      545 - r * std::sin(a), 407 + r * std::cos(a), 545 + r * std::sin(a));
        script += line;
    }
    // The dump comes after the last move with both fingers still down.
    script += "dump " + path("cap.json").string() + "\n";
    trace(script, {"--scene", "DressupView", "--set", "isOpenLevelNoSet=bool:true", "--set", "openLevelNo=int:3"});
    json cap;
    std::function<void(const json&)> find = [&](const json& node) {
        // Copies the node, since the parsed dump is a temporary that is gone after the search.
        // Without a match `cap` stays null, which the ASSERT below catches.
        if (node["name"] == "Dressup_Cap_2.png") cap = node;
        for (const json& child : node["children"]) find(child);
    };
    find(json::parse(readAll(path("cap.json")))["root"]);
    ASSERT_FALSE(cap.is_null());
    // Turned 25 degrees anticlockwise (rotation is clockwise) and scaled 104 / 80.
    EXPECT_NEAR(cap["rotation"].get<double>(), -25.0, 0.01);
    // The steps between cancel out: 84/80 * 94/84 * 104/94 = 104/80 = 1.3.
    EXPECT_NEAR(cap["scaleX"].get<double>(), 104.0 / 80.0, 0.001);
}

TEST_F(Program, SameSeedSameTraceOtherSeedAnother) {
    const auto monkeyTrace = [&](const std::string& seed, const std::string& name) {
        // A separate trace file for each run, all in the test's folder.
        const Result r = run({"--headless", "--seed", seed, "--monkey", "300", "--trace", path(name)});
        EXPECT_EQ(r.status, 0) << r.err;
        return readAll(path(name));
    };
    const std::string a = monkeyTrace("4", "a.jsonl");
    // Guards against an empty success: two traces in which nothing happened would be equal as
    // well.
    EXPECT_GT(ofKind(parseLines(a), "scene").size(), 1u) << "the monkey never left the first screen";
    // Compared as raw text, so the order of keys and the form of numbers must repeat too.
    EXPECT_EQ(a, monkeyTrace("4", "b.jsonl"));
    EXPECT_NE(a, monkeyTrace("5", "c.jsonl"));
}

TEST_F(Program, DrawingDoesNotChangeWhatHappens) {
    // The window draws every refresh, a headless run only with --render: a recording
    // made in one must replay the same in the other.
    const auto monkeyTrace = [&](std::vector<std::string> extra, const std::string& name) {
        std::vector<std::string> args = {"--headless", "--seed", "4", "--scene", "BathView", "--monkey", "40",
                                         "--trace", path(name)};
        args.insert(args.end(), extra.begin(), extra.end());
        const Result r = run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        return readAll(path(name));
    };
    const std::string plain = monkeyTrace({}, "plain.jsonl");
    EXPECT_GT(parseLines(plain).size(), 50u);
    // Rendering is the only difference between the two command lines apart from the trace's file
    // name.
    EXPECT_EQ(plain, monkeyTrace({"--render"}, "drawn.jsonl"));
}

TEST_F(Program, RecordingReplaysToTheSameTrace) {
    // The 1e-7 must come through the recording's first line as text and be read back as the same
    // number.
    const Result original = run({"--headless", "--seed", "9", "--set", "Scale_Ratio=float:1e-7", "--monkey", "250",
                                 "--seconds", "1.5", "--record", path("recorded.txt"), "--trace",
                                 path("original.jsonl")});
    ASSERT_EQ(original.status, 0) << original.err;
    // The recording starts with the command line that replays it.
    EXPECT_EQ(readAll(path("recorded.txt"))
                  .rfind("# replay: tindlewick --headless --seed 9 --set Scale_Ratio=float:1e-7 --script FILE\n", 0),
              0u);
    // Same seed and settings, but neither --monkey nor --seconds: both the events and the length
    // of the run must come from the recording.
    const Result replay = run({"--headless", "--seed", "9", "--set", "Scale_Ratio=float:1e-7", "--script",
                               path("recorded.txt"), "--trace", path("replay.jsonl")});
    ASSERT_EQ(replay.status, 0) << replay.err;
    const std::string a = readAll(path("original.jsonl")), b = readAll(path("replay.jsonl"));
    EXPECT_GT(parseLines(a).size(), 50u);
    // Equal byte for byte, times included.
    EXPECT_EQ(a, b);
}

TEST_F(Program, KilledRunLeavesWholeLines) {
    // Uses `start` and not `run`, as the child has to be killed while it works. The count is the
    // largest the program accepts; one more is refused in the command line test.
    const pid_t pid = start({"--headless", "--monkey", "10000000", "--trace", path("trace.jsonl")});
    // A child that stalls makes the test fail after 30 seconds instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    const auto size = [&] {
        std::error_code ec;
        const auto n = fs::file_size(path("trace.jsonl"), ec);
        // The file may not exist yet just after the start; that counts as size 0.
        return ec ? 0 : n;
    };
    while (size() < 20000 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ::kill(pid, SIGKILL);
    // This status also shows that the child was still running when the signal came.
    EXPECT_EQ(finish(pid).status, 128 + SIGKILL);
    const std::string text = readAll(path("trace.jsonl"));
    // Fails here if the loop above ended by its deadline.
    ASSERT_GE(text.size(), 20000u);
    EXPECT_EQ(text.back(), '\n');
    double last = 0;
    for (const json& j : parseLines(text)) {
        ASSERT_TRUE(j.contains("t") && j.contains("kind")) << j.dump();
        // Several lines may share a time, but time must not run backwards.
        EXPECT_GE(j["t"].get<double>(), last);
        last = j["t"].get<double>();
    }
}

TEST_F(Program, DumpOfSelectionScreenShowsLockedButtonsDimmed) {
    const std::vector<json> lines = trace("wait 2.5\ndump " + path("level.json").string() + "\n",
                                          {"--scene", "Level_Screen", "--set", "isOpenLevelNoSet=bool:true",
                                           "--set", "openLevelNo=int:3"});
    const json dump = json::parse(readAll(path("level.json")));
    EXPECT_EQ(dump["scene"], "Level_Screen");
    // Not const, because [] on a std::map may insert.
    std::map<std::string, int> opacity = buttonOpacities(dump);
    const std::pair<const char*, int> expected[] = {
        {"Level_Bath view.png", 255},  {"Level_Care view.png", 255},      {"Level_Dressup view.png", 255},
        {"Level_Food view.png", 150},  {"Level_Garden toy view.png", 150}, {"Level_Paint view.png", 150},
        {"Level_Sleeping view.png", 150}, {"Level_Toy view.png", 150},
    };
    for (const auto& [name, value] : expected) {
        // Checked before [] is used, which would add a missing name with opacity 0 and hide that
        // it was absent.
        ASSERT_TRUE(opacity.count(name)) << name << " missing from the dump";
        EXPECT_EQ(opacity[name], value) << name;
    }
    // Every node carries the whole record.
    for (const char* key : {"type", "x", "y", "z", "scaleX", "scaleY", "rotation", "visible", "tag", "anchorX",
                            "anchorY", "box", "world", "actions", "children"})
        EXPECT_TRUE(dump["root"].contains(key)) << key;
}

TEST_F(Program, SceneOptionStartsThatScreen) {
    for (const std::string name : {"Main_Screen", "Level_Screen"}) {
        const std::vector<json> scenes = ofKind(trace("wait 0.1\n", {"--scene", name}), "scene");
        ASSERT_FALSE(scenes.empty()) << name;
        // The first screen is traced as "run"; a later change, as in the tap test below, as
        // "replace".
        EXPECT_EQ(scenes.front()["op"], "run");
        EXPECT_EQ(scenes.front()["name"], name);
    }
    // Without --scene the splash runs first and hands over to the title after a second.
    const std::vector<json> scenes = ofKind(trace("wait 1.5\n"), "scene");
    ASSERT_GE(scenes.size(), 2u);
    EXPECT_EQ(scenes[0]["name"], "SplashScreen");
    EXPECT_EQ(scenes[1]["name"], "Main_Screen");
    // The splash lasts one second of the program's own time, with room for a few frames.
    EXPECT_NEAR(scenes[1]["t"].get<double>(), 1.0, 0.05);
}

TEST_F(Program, HostCallbacksAndTemporaryStore) {
    const std::vector<json> lines = trace("host ScaleMyView 79\nwait 0.1\nhost isAdColonyAdAvailable\nwait 0.1\n");
    const std::vector<json> callbacks = ofKind(lines, "callback");
    ASSERT_EQ(callbacks.size(), 2u);
    EXPECT_EQ(callbacks[0]["name"], "ScaleMyView");
    // Arguments stay text, even when they look like numbers.
    EXPECT_EQ(callbacks[0]["arg"], "79");
    EXPECT_EQ(callbacks[1]["name"], "isAdColonyAdAvailable");
    EXPECT_EQ(ofKind(lines, "message").size(), 1u);
    // The fresh store was a temporary file, and it is gone.
    EXPECT_TRUE(fs::is_empty(path("tmp")));
}

TEST_F(Program, TapsAreDesignUnitsFromTheBottomLeft) {
    // The title's play button settles at (699, 178); with y taken from the top the tap
    // would land at (699, 590) and nothing would happen.
    const std::vector<json> scenes =
        ofKind(trace("wait 4\ntap 699 178\nwait 3\n", {"--scene", "Main_Screen"}), "scene");
    // Exactly two: the screen started by --scene and the one the tap opened.
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[1]["op"], "replace");
    EXPECT_EQ(scenes[1]["name"], "Level_Screen");
}

TEST_F(Program, StoreFileKeepsWhatTheRunWrote) {
    // An empty object, so each value found later was written by this run.
    writeText(path("store.json"), "{}");
    const Result first = run({"--headless", "--store", path("store.json"), "--set", "openLevelNo=int:4",
                              "--set", "isOpenLevelNoSet=bool:true", "--seconds", "0.1"});
    ASSERT_EQ(first.status, 0) << first.err;
    const json stored = json::parse(readAll(path("store.json")));
    EXPECT_EQ(stored["openLevelNo"], 4);
    // Not given on the command line: the run stores this value and the next by itself.
    EXPECT_EQ(stored["Scale_Ratio"], 1.0);
    EXPECT_EQ(stored["Ad_Gravity_Bottom"], true);
    // A second run starts from that store: four activities are open.
    trace("wait 2.5\ndump " + path("level.json").string() + "\n",
          {"--store", path("store.json"), "--scene", "Level_Screen"});
    std::map<std::string, int> opacity = buttonOpacities(json::parse(readAll(path("level.json"))));
    // With openLevelNo 4 the fourth button is lit; the dump test above, with 3, expects it at 150.
    // The fifth stays dimmed.
    EXPECT_EQ(opacity["Level_Food view.png"], 255);
    EXPECT_EQ(opacity["Level_Garden toy view.png"], 150);
}

TEST_F(Program, ShotWritesTheFrame) {
    // `trace` has already checked the exit status, so what is left to check is the picture.
    trace("wait 1.5\nshot " + path("title.png").string() + "\nwait 0.5\n");
    kite::PngImage image;
    ASSERT_TRUE(kite::readPng(path("title.png"), image));
    EXPECT_EQ(image.width, 1024);
    EXPECT_EQ(image.height, 768);
}

TEST_F(Program, WindowWithoutDisplaySaysSoAndPointsToHeadless) {
    // SDL would otherwise fall back to its offscreen driver and play where nobody sees it.
    const Result r = run({"--seconds", "0.5"}, {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="});
    // The command line is valid, so this is a failed start, status 1, and not a refusal, status 2.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no display is available"), std::string::npos) << r.err;
    // The hint names the program by the path it was started with.
    EXPECT_NE(r.err.find(std::string(TW_PROGRAM) + " --headless"), std::string::npos) << r.err;
}

TEST_F(Program, WindowRecordingReplaysHeadless) {
    // Two stores that start out the same, so the replay does not begin with what the window run
    // saved.
    writeText(path("window_store.json"), "{}");
    writeText(path("replay_store.json"), "{}");
    const Result window = run({"--store", path("window_store.json"), "--record", path("recorded.txt"), "--seconds",
                               "1.5", "--trace", path("window.jsonl")},
                              {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
    ASSERT_EQ(window.status, 0) << window.err;
    // The recording holds the length of the run as a wait, and so the replay lasts as long.
    EXPECT_NE(readAll(path("recorded.txt")).find("wait 1.5"), std::string::npos);
    const Result replay = run({"--headless", "--store", path("replay_store.json"), "--script", path("recorded.txt"),
                               "--trace", path("replay.jsonl")});
    ASSERT_EQ(replay.status, 0) << replay.err;
    const std::string a = readAll(path("window.jsonl"));
    // Splash and title: the run was long enough to reach a change of screen, which makes the
    // comparison below worth something.
    EXPECT_EQ(ofKind(parseLines(a), "scene").size(), 2u);
    EXPECT_EQ(a, readAll(path("replay.jsonl")));
}

TEST_F(Program, WindowStartsDrawsAndQuitsOnATimer) {
    // No --store here, so the settings go to the folder under XDG_DATA_HOME, which points into the
    // test's own folder and keeps the user's files out of it.
    const Result r = run({"--seconds", "1.2", "--shot", path("window.png"), "--trace", path("trace.jsonl")},
                         {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                          "XDG_DATA_HOME=" + path("data").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    kite::PngImage image;
    ASSERT_TRUE(kite::readPng(path("window.png"), image));
    EXPECT_EQ(image.width, 1024);
    EXPECT_EQ(image.height, 768);
    const std::vector<json> scenes = ofKind(parseLines(readAll(path("trace.jsonl"))), "scene");
    // The 1.2 seconds outlast the one-second splash, so the title has begun by the time the run
    // ends.
    ASSERT_GE(scenes.size(), 2u);
    EXPECT_EQ(scenes[1]["name"], "Main_Screen");
    // The window mode keeps its settings in the user's store.
    EXPECT_TRUE(fs::exists(path("data") / "tindlewick" / "settings.json"));
    // With the game's pictures built, the title screen is more than one colour.
    if (fs::exists(fs::path(TW_ASSET_DIR) / "sky.png")) {
        // Views the four bytes of a pixel as one number. They are only compared for equality, so
        // byte order does not matter.
        const uint32_t* px = reinterpret_cast<const uint32_t*>(image.rgba.data());
        // If all 786432 pixels equalled the first, the picture would be a single colour.
        EXPECT_NE(std::count(px, px + 1024 * 768, px[0]), 1024 * 768);
    }
}
