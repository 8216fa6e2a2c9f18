// Settings store: typed round trips, defaults, corrupt files, failing writes,
// crash safety under SIGKILL and concurrent writers.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <limits>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <thread>
#include <type_traits>
#include <variant>

#include "core/files.h"
#include "core/log.h"
#include "numbered.h"
#include "core/trace.h"
#include "store/key_value_store.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Runs a kite::KeyValueStore against real files and checks both what it answers and what it leaves
// on disk. The fixture gives each test its own temporary folder and a settings path in it with no
// file there yet; a test plants bytes, opens a store, sets and flushes, then parses the file
// itself or opens a second store on it. Errors and trace events are counted by a TraceRecorder
// that must be alive before the action it watches. Two tests fork: one for the process id of a
// dead writer, the other for writers to kill.
class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kite::setLogEcho(false);
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/kite-store-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        path_ = dir_ / "settings.json";
    }
    void TearDown() override {
        fs::remove_all(dir_);
        kite::setLogEcho(true);
    }

    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the caller opens a store on it. Earlier content is truncated away.
    void writeRaw(const std::string& bytes) const {
        std::ofstream(path_, std::ios::binary) << bytes;
    }
    // A missing or empty file gives an empty string here, without an error.
    std::string readRaw() const {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Parsing throws on anything that is not whole JSON, an empty string included, so a test that
    // reads a missing or half-written file fails right here.
    json readJson() const { return json::parse(readRaw()); }
    // Directory order is unspecified, so callers compare the list only when one name is expected,
    // or look at its size or at single names.
    std::vector<std::string> filesInDir() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
        return names;
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(StoreTest, AbsentKeysReadDefaults) {
    kite::KeyValueStore store(path_);
    // One key is set so that the misses are looked up in a store that has content, not only in an
    // empty one.
    store.setInt("other", 5);
    EXPECT_FALSE(store.getBool("missing"));
    EXPECT_EQ(store.getInt("missing"), 0);
    EXPECT_EQ(store.getFloat("missing"), 0.0f);
    EXPECT_FALSE(store.contains("missing"));
    EXPECT_EQ(store.getInt("other"), 5);
}

// Each value comes back with its type after a flush and a reopen, and the file holds
// the JSON type that matches (a float 1.0 is a float, not an integer).
TEST_F(StoreTest, ValuesKeepTheirTypeAcrossReopen) {
    struct Case {
        const char* key;
        std::variant<bool, int, float> value;
        json::value_t jsonType;
    };
    const Case cases[] = {
        {"t", true, json::value_t::boolean},
        {"f", false, json::value_t::boolean},
        {"zero", 0, json::value_t::number_integer},
        {"neg", -42, json::value_t::number_integer},
        {"max", std::numeric_limits<int>::max(), json::value_t::number_integer},
        {"min", std::numeric_limits<int>::min(), json::value_t::number_integer},
        {"one", 1.0f, json::value_t::number_float},
        {"tenth", 0.1f, json::value_t::number_float},
        {"big", 1e20f, json::value_t::number_float},
        {"tiny", -3.5e-7f, json::value_t::number_float},
    };
    {
        // The inner scope ends this store before the second one opens, so the values read later
        // can only have come through the file.
        kite::KeyValueStore store(path_);
        for (const Case& c : cases) {
            if (auto* b = std::get_if<bool>(&c.value))
                store.setBool(c.key, *b);
            else if (auto* i = std::get_if<int>(&c.value))
                store.setInt(c.key, *i);
            else
                store.setFloat(c.key, std::get<float>(c.value));
        }
        ASSERT_TRUE(store.flush());
    }
    const json file = readJson();
    kite::KeyValueStore reopened(path_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The JSON parser marks integers without a minus sign as unsigned: 0 and the int maximum
        // come back as number_unsigned, -42 as number_integer. Both count as integer here, while a
        // float stays apart.
        const json::value_t type = file.at(c.key).type();
        EXPECT_EQ(type == json::value_t::number_unsigned ? json::value_t::number_integer : type,
                  c.jsonType);
        if (auto* b = std::get_if<bool>(&c.value))
            EXPECT_EQ(reopened.getBool(c.key), *b);
        else if (auto* i = std::get_if<int>(&c.value))
            EXPECT_EQ(reopened.getInt(c.key), *i);
        else
            EXPECT_EQ(reopened.getFloat(c.key), std::get<float>(c.value));
    }
    // Short decimal forms: 0.1f is written as 0.1, not as its double expansion.
    EXPECT_NE(readRaw().find("\"tenth\": 0.1,"), std::string::npos) << readRaw();
    // The comma in the pattern ends the number, so 1.0 followed by more digits would not match. It
    // is there because json objects keep their keys sorted: "one" is followed by "t", and "tenth"
    // by "tiny".
    EXPECT_NE(readRaw().find("\"one\": 1.0,"), std::string::npos) << readRaw();
}

TEST_F(StoreTest, SetAndFlushAreTraced) {
    // The recorder comes before the store and its calls, so the three sets and the flush are all
    // seen, in call order.
    kite::TraceRecorder trace;
    kite::KeyValueStore store(path_);
    store.setBool("b", true);
    store.setInt("i", 7);
    store.setFloat("f", 1.5f);
    store.flush();
    const auto events = trace.ofKind("store");
    ASSERT_EQ(events.size(), 4u);
    const struct {
        const char* key;
        const char* type;
        // The trace carries an int as a 64-bit integer and a float as a double. 1.5 is exact in
        // both float widths, so plain equality works.
        kite::TraceValue value;
    } expected[] = {{"b", "bool", true}, {"i", "int", int64_t{7}}, {"f", "float", 1.5}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(events[i].str("op"), "set");
        EXPECT_EQ(events[i].str("key"), expected[i].key);
        EXPECT_EQ(events[i].str("type"), expected[i].type);
        ASSERT_NE(events[i].find("value"), nullptr);
        EXPECT_EQ(*events[i].find("value"), expected[i].value);
    }
    EXPECT_EQ(events[3].str("op"), "flush");
    // Together with the line above this shows that "op" is the only field of a flush event.
    EXPECT_EQ(events[3].fields.size(), 1u);
}

TEST_F(StoreTest, ChangesReachTheFileWithinTheDelayOrAtDestruction) {
    {
        kite::KeyValueStore store(path_);
        store.setInt("level", 3);
        // A read sees the new value at once, whether or not it has been written yet.
        EXPECT_EQ(store.getInt("level"), 3);
        // Written by the store's own thread once the delay has passed, with no flush.
        const auto deadline = std::chrono::steady_clock::now() + kite::KeyValueStore::kPersistDelay +
                              std::chrono::seconds(2);
        while (!fs::exists(path_) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(fs::exists(path_));
        // The file is parsed as soon as it exists, which works only if it appears under its name
        // already complete.
        EXPECT_EQ(readJson().at("level"), 3);
        store.setInt("level", 4);  // pending when the store goes away
    }
    EXPECT_EQ(readJson().at("level"), 4);
}

// Only a regular file (or nothing, or a link to either) is a store; anything else is
// left as it is and the settings live in memory.
TEST_F(StoreTest, StorePathsThatAreNotRegularFilesAreRefused) {
    enum class Kind { Regular, Missing, Symlink, Loop, Device, Fifo, Folder };
    const struct {
        const char* name;
        Kind kind;
        bool usable;
    } cases[] = {{"regular", Kind::Regular, true}, {"missing", Kind::Missing, true},
                 {"symlink", Kind::Symlink, true}, {"symlink loop", Kind::Loop, false},
                 {"device", Kind::Device, false},  {"fifo", Kind::Fifo, false},
                 {"folder", Kind::Folder, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all takes away a link itself and not what it points to, so the target of the
        // symlink case needs its own removal on the next line.
        fs::remove_all(path_);
        fs::remove(dir_ / "real.json");
        bool made = true;
        switch (c.kind) {
        case Kind::Regular: writeRaw(R"({"openLevelNo": 3})"); break;
        case Kind::Missing: break;
        case Kind::Symlink:
            std::ofstream(dir_ / "real.json") << R"({"openLevelNo": 3})";
            fs::create_symlink("real.json", path_);
            break;
        // The link points to its own name, so resolving it never reaches a file.
        case Kind::Loop: fs::create_symlink("settings.json", path_); break;
        case Kind::Device: made = ::mknod(path_.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; break;
        // A plain open for reading blocks on a fifo that has no writer, so a store that tried to
        // read it would hang the test instead of failing it.
        case Kind::Fifo: made = ::mkfifo(path_.c_str(), 0644) == 0; break;
        case Kind::Folder: fs::create_directory(path_); break;
        }
        if (!made) continue;  // a device needs root
        // lstat describes the link itself rather than its target. In the missing case the call
        // fails and the struct stays zeroed, which does no harm because it is compared only for
        // refused paths.
        struct stat before {};
        ::lstat(path_.c_str(), &before);
        kite::TraceRecorder trace;
        kite::KeyValueStore store;
        EXPECT_EQ(store.open(path_), c.usable);
        EXPECT_EQ(trace.ofKind("error").size(), c.usable ? 0u : 1u);
        store.setInt("openLevelNo", 5);
        EXPECT_EQ(store.getInt("openLevelNo"), 5);  // memory works either way
        store.flush();
        struct stat after {};
        ASSERT_EQ(::lstat(path_.c_str(), &after), 0);
        if (!c.usable) {
            // Same mode and same inode mean the thing at the path was neither changed nor replaced
            // by a new file, even after a set and a flush.
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_TRUE(store.path().empty());
        } else {
            // For a symlink the new value must land in the target, and the next check wants the
            // link to still be a link; a rename over the link would break both.
            const std::string real = c.kind == Kind::Symlink ? (dir_ / "real.json").string() : path_;
            EXPECT_EQ(c.kind == Kind::Symlink, S_ISLNK(after.st_mode));
            std::string text;
            ASSERT_TRUE(kite::readFile(real, text));
            EXPECT_EQ(json::parse(text).at("openLevelNo"), 5);
        }
    }
}

TEST_F(StoreTest, OversizedStoreIsRefusedAndLeftAlone) {
    // The text is valid JSON and exceeds the limit only by the 11 characters around the padding,
    // so size is the one reason left to refuse it.
    const std::string big = "{\"pad\": \"" + std::string(kite::KeyValueStore::kMaxFileBytes, 'x') + "\"}";
    writeRaw(big);
    kite::TraceRecorder trace;
    kite::KeyValueStore store;
    EXPECT_FALSE(store.open(path_));
    ASSERT_EQ(trace.ofKind("error").size(), 1u);
    EXPECT_NE(trace.ofKind("error")[0].str("text").find("larger than"), std::string::npos);
    store.setInt("openLevelNo", 2);
    store.flush();
    EXPECT_EQ(readRaw().size(), big.size());
}

TEST_F(StoreTest, OpeningRemovesTemporaryFilesOfKilledWriters) {
    writeRaw("{}");
    // The child exits at once and is reaped, which yields a process id that belonged to a real
    // process and is now free.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    // The leftover's name carries the dead writer's process id, which ties the file to a process
    // that no longer runs.
    const fs::path leftover = dir_ / ("settings.json.tmp." + std::to_string(gone) + ".4");
    std::ofstream(leftover) << "{\"half";
    kite::KeyValueStore store(path_);
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"settings.json"});
}

TEST_F(StoreTest, CloseWritesPendingThenDetaches) {
    kite::KeyValueStore store(path_);
    store.setInt("level", 4);
    store.close();
    EXPECT_EQ(readJson().at("level"), 4);
    // The file is removed so that the last check can tell whether a closed store writes it again.
    fs::remove(path_);
    // Closing also drops the values from memory: level was 4 and now reads as the default.
    EXPECT_EQ(store.getInt("level"), 0);
    store.setInt("after", 1);
    // With no file attached there is nothing to write, and flush counts that as success.
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(fs::exists(path_));  // memory only now
}

TEST_F(StoreTest, FlushMakesMissingFolders) {
    const std::string nested = (dir_ / "a" / "b" / "settings.json").string();
    kite::KeyValueStore store(nested);
    store.setBool("x", true);
    ASSERT_TRUE(store.flush());
    EXPECT_TRUE(kite::KeyValueStore(nested).getBool("x"));
}

// Every unusable file gives defaults for what it cannot supply, one error naming the
// file, and the next flush rewrites it whole as a clean object.
TEST_F(StoreTest, CorruptFilesGiveDefaultsOneErrorAndAreRewritten) {
    const struct {
        const char* name;
        // A std::string can hold a zero byte. The garbage case passes its length of 7, because the
        // constructor without a length would stop at the zero and keep one byte.
        std::string bytes;
        json survivors;  // values that were usable and stay
    } cases[] = {
        {"truncated", R"({"openLevelNo": 4, "music": tr)", json::object()},
        {"array", "[1, 2, 3]", json::object()},
        {"string", "\"hello\"", json::object()},
        {"garbage", std::string("\x89\x00\xff\xfe{\x01\x02", 7), json::object()},
        {"empty", "", json::object()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeRaw(c.bytes);
        kite::TraceRecorder trace;
        kite::KeyValueStore store;
        // An empty file is unusable and reported, unlike a missing one, which opens as an empty
        // store without error.
        EXPECT_FALSE(store.open(path_));
        const auto errors = trace.ofKind("error");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].str("text").find(path_), std::string::npos) << errors[0].str("text");
        for (const char* key : {"openLevelNo", "music"}) {
            // The truncated case has a complete openLevelNo of 4 before the break, yet it reads as
            // 0: nothing is salvaged from a file that does not parse.
            EXPECT_EQ(store.getInt(key), 0);
            EXPECT_FALSE(store.contains(key));
        }
        for (const auto& [key, value] : c.survivors.items())
            EXPECT_EQ(store.getInt(key), value.get<int>());
        // No key was set since opening, so this flush must write because the file was bad, not
        // because a value changed.
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(readJson(), c.survivors);
        EXPECT_EQ(trace.ofKind("error").size(), 1u);
    }
}

// The file is shared with the host: what the game does not hold stays as it was.
TEST_F(StoreTest, KeysOfOtherTypesAreKeptUntilTheGameSetsThem) {
    writeRaw(R"({"lang": "de", "openLevelNo": "3", "n": null, "a": [1, {"x": 2}], "o": {"k": "v"},
                 "big": 99999999999, "good": 7})");
    kite::TraceRecorder trace;
    kite::KeyValueStore store;
    EXPECT_TRUE(store.open(path_));
    EXPECT_TRUE(trace.ofKind("error").empty());
    // To the getters these keys count as absent, without an error. 99999999999 is a number but
    // does not fit in an int, so it is treated like the strings, null, array and object.
    for (const char* key : {"lang", "openLevelNo", "n", "a", "o", "big"}) {
        EXPECT_EQ(store.getInt(key), 0) << key;
        EXPECT_FALSE(store.contains(key)) << key;
    }
    store.setInt("openLevelNo", 4);  // the game's own key replaces the stranger
    store.setBool("music", true);
    ASSERT_TRUE(store.flush());
    const json expected = json::parse(R"({"lang": "de", "openLevelNo": 4, "n": null, "a": [1, {"x": 2}],
                                           "o": {"k": "v"}, "big": 99999999999, "good": 7, "music": true})");
    // json equality ignores the order of keys, so only the content has to survive, not the layout
    // of the file.
    EXPECT_EQ(readJson(), expected);
    // And they survive the next run.
    kite::KeyValueStore again(path_);
    EXPECT_EQ(again.getInt("openLevelNo"), 4);
    ASSERT_TRUE(again.flush());
    EXPECT_EQ(readJson(), expected);
}

TEST_F(StoreTest, MissingFileIsAnEmptyStoreWithoutError) {
    kite::TraceRecorder trace;
    kite::KeyValueStore store;
    EXPECT_TRUE(store.open(path_));
    EXPECT_TRUE(trace.ofKind("error").empty());
}

// A failing write keeps the old file byte for byte, leaves no temporary file behind,
// keeps the new values in memory and reports the file.
TEST_F(StoreTest, FailedWriteKeepsOldFileAndMemoryValues) {
    struct FileSizeLimit {  // writes past `bytes` fail with EFBIG, like a full disk
        rlimit saved{};
        explicit FileSizeLimit(rlim_t bytes) {
            // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it
            // lets the write fail with an error that the store can handle.
            signal(SIGXFSZ, SIG_IGN);
            getrlimit(RLIMIT_FSIZE, &saved);
            // Only the soft limit is lowered. Keeping the hard limit lets the destructor raise the
            // soft one again without privileges.
            rlimit limit{bytes, saved.rlim_max};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved); }
    };
    const struct {
        const char* name;
        bool fullDisk;  // else the file's folder is a regular file
    } cases[] = {{"full disk", true}, {"folder is a file", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // In the second case "plain" is a regular file, so no folder can be made there and s.json
        // cannot be created. The settings file is then a bystander that must also stay unchanged.
        const std::string target = c.fullDisk ? path_ : (dir_ / "plain" / "s.json").string();
        if (!c.fullDisk) std::ofstream(dir_ / "plain") << "x";
        writeRaw(R"({"old": 1})");
        const std::string before = readRaw();
        kite::KeyValueStore store(target);
        for (int i = 0; i < 50; ++i) store.setInt(numbered("key", i), i);
        kite::TraceRecorder trace;
        bool ok;
        {
            // The limit covers the whole process, so it lives in its own scope and is gone before
            // the retry below. 16 bytes cannot hold 50 keys.
            FileSizeLimit limit(c.fullDisk ? 16 : RLIM_INFINITY);
            ok = store.flush();
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(readRaw(), before);
        EXPECT_EQ(store.getInt("key49"), 49);
        const auto errors = trace.ofKind("error");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].str("text").find(target), std::string::npos);
        // One name is the settings file; the second case adds "plain". One more would be a
        // temporary file left by the failed write.
        EXPECT_EQ(filesInDir().size(), c.fullDisk ? 1u : 2u);
        if (c.fullDisk) {
            // Nothing is set between the two flushes, so this works only if a failed flush keeps
            // its values pending.
            ASSERT_TRUE(store.flush());  // the disk has room again
            EXPECT_EQ(readJson().at("key49"), 49);
        }
        store.clear();
        fs::remove(dir_ / "plain");
    }
}

// A child process rewrites the store in a loop and is killed at random moments. After
// every kill the file must parse and hold one whole snapshot (all values from the same
// round), never older than the last one seen.
TEST_F(StoreTest, SurvivesSigkillAtRandomMoments) {
    constexpr int kKills = 300;
    constexpr int kKeys = 64;
    {
        // A kill may come before the child has written anything, so a whole file for round 0 must
        // exist beforehand.
        kite::KeyValueStore seed(path_);
        seed.setInt("round", 0);
        for (int k = 0; k < kKeys; ++k) seed.setInt(numbered("v", k), 0);
        ASSERT_TRUE(seed.flush());
    }
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> delayUs(0, 3000);
    int lastRound = 0, midWrite = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // fork copies only the calling thread, so the child builds its own store, and with it
            // the store's writer thread, instead of inheriting one.
            kite::KeyValueStore store(path_);
            // Each child goes on from the round in the file. That keeps rounds rising across
            // kills, which the check against lastRound relies on.
            for (int round = store.getInt("round") + 1; round < 1000000; ++round) {
                store.setInt("round", round);
                for (int k = 0; k < kKeys; ++k) store.setInt(numbered("v", k), round);
                store.setFloat("f", static_cast<float>(round) + 0.5f);
                store.flush();
            }
            _exit(0);
        }
        usleep(static_cast<useconds_t>(delayUs(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        // With exceptions turned off a broken file parses to a discarded value, which is not an
        // object, so the next line can report the kill number and the raw text.
        const json file = json::parse(readRaw(), nullptr, false);
        ASSERT_TRUE(file.is_object()) << "kill " << kill << ": " << readRaw();
        const int round = file.at("round").get<int>();
        // An equal round is fine: the child was killed before it finished a newer write.
        ASSERT_GE(round, lastRound);
        for (int k = 0; k < kKeys; ++k) ASSERT_EQ(file.at(numbered("v", k)), round);
        // The seed has no "f", so there is nothing to compare until a child's first round has
        // landed.
        if (round > 0) {
            ASSERT_EQ(file.at("f").get<double>(), round + 0.5);
        }
        lastRound = round;
        // Leftovers are counted before the next child starts, since opening a store removes those
        // of killed writers. The names are a copy, so deleting files while looping is fine.
        for (const std::string& name : filesInDir()) {
            if (name == "settings.json") continue;
            ++midWrite;  // a temporary file left by a kill during a write
            fs::remove(dir_ / name);
        }
    }
    // Without a finished round the loop would only have read the seed again and again and proved
    // nothing.
    EXPECT_GT(lastRound, 0);
    std::printf("[          ] %d kills, %d during a write, %d rounds written\n", kKills, midWrite,
                lastRound);
}

TEST_F(StoreTest, ConcurrentSettersAndFlushesLoseNothing) {
    constexpr int kPerThread = 5000;
    kite::KeyValueStore store(path_);
    auto writer = [&](char prefix) {
        for (int i = 0; i < kPerThread; ++i) {
            // A char plus a std::string joins text, so 'a' and 12 give "a12", the same key that
            // numbered("a", 12) builds when reading back.
            store.setInt(prefix + std::to_string(i), i);
            store.setInt("shared", i);
        }
    };
    std::atomic<bool> done{false};
    std::thread flusher([&] {
        while (!done) store.flush();
    });
    std::thread a(writer, 'a'), b(writer, 'b');
    a.join();
    b.join();
    done = true;
    flusher.join();
    // Values set after the flusher's last pass may still be pending, so one more flush is needed
    // before the file is read.
    ASSERT_TRUE(store.flush());
    const kite::KeyValueStore reopened(path_);
    for (int i = 0; i < kPerThread; ++i) {
        ASSERT_EQ(reopened.getInt(numbered("a", i)), i);
        ASSERT_EQ(reopened.getInt(numbered("b", i)), i);
    }
    // Both writers count upwards on this key, so whichever thread sets it last leaves 4999.
    EXPECT_EQ(reopened.getInt("shared"), kPerThread - 1);
}

TEST_F(StoreTest, DefaultPathFollowsXdgThenHome) {
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    // setenv and unsetenv may invalidate what getenv returned, so the texts are copied first.
    // Afterwards the saved pointers only tell whether a variable was set.
    const std::string xdg = savedXdg ? savedXdg : "", home = savedHome ? savedHome : "";
    const struct {
        const char* xdg;  // nullptr: unset
        const char* home;
        const char* expected;
    } cases[] = {
        {"/data", "/home/u", "/data/tindlewick/settings.json"},
        {nullptr, "/home/u", "/home/u/.local/share/tindlewick/settings.json"},
        {"relative", "/home/u", "/home/u/.local/share/tindlewick/settings.json"},
        {nullptr, "", "./tindlewick/settings.json"},
    };
    for (const auto& c : cases) {
        c.xdg ? setenv("XDG_DATA_HOME", c.xdg, 1) : unsetenv("XDG_DATA_HOME");
        setenv("HOME", c.home, 1);
        // A failed EXPECT does not leave the test, so the environment, which the whole process
        // shares, is still restored below.
        EXPECT_EQ(kite::KeyValueStore::defaultPath(), c.expected);
    }
    savedXdg ? setenv("XDG_DATA_HOME", xdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    savedHome ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
}

TEST_F(StoreTest, NonFiniteFloatIsReportedAndIgnored) {
    kite::TraceRecorder trace;
    kite::KeyValueStore store(path_);
    store.setFloat("f", 2.0f);
    store.setFloat("f", std::numeric_limits<float>::infinity());
    store.setFloat("f", std::nanf(""));
    // JSON has no form for infinity or NaN. Both sets are dropped and the last finite value stays,
    // in memory and later in the file.
    EXPECT_EQ(store.getFloat("f"), 2.0f);
    // Both are reported: the same line twice in a row is written once, then counted.
    kite::flushRepeatedErrors();
    const auto errors = trace.ofKind("error");
    ASSERT_EQ(errors.size(), 2u);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(errors[1].str("text").rfind("last error repeated 1 more times: ", 0), 0u);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(readJson().at("f"), 2.0);
}

// A value read as another type converts where the conversion is defined; a float
// whose truncation does not fit in int reads as 0 with one error naming the key,
// whether it was set by the game or came from the file.
TEST_F(StoreTest, NumericReadsOfAnyStoredValueAreDefined) {
    constexpr int kMin = std::numeric_limits<int>::min();
    enum class As { Bool, Int, Float };
    // Floats just below 2^31 are 128 apart, so 2147483520 is the largest one that fits in an int
    // and 2147483648 is the next. At the low end -2147483648 is exact and still fits.
    const struct {
        const char* name;
        std::variant<bool, int, float> stored;
        As as;
        // A double holds every int and every float exactly, so one field can be compared with all
        // three getters without rounding.
        double expected;
        bool logged;
    } cases[] = {
        {"float truncates toward zero", 2.9f, As::Int, 2, false},
        {"negative float truncates toward zero", -2.9f, As::Int, -2, false},
        {"float just inside int", 2147483520.0f, As::Int, 2147483520.0, false},
        {"float at INT_MIN", -2147483648.0f, As::Int, kMin, false},
        {"float at 2^31", 2147483648.0f, As::Int, 0, true},
        {"float 1e10", 1e10f, As::Int, 0, true},
        {"float -3e9", -3e9f, As::Int, 0, true},
        {"largest float", std::numeric_limits<float>::max(), As::Int, 0, true},
        {"float 1e10 as bool", 1e10f, As::Bool, 1, false},
        {"float 1e10 as float", 1e10f, As::Float, 1e10f, false},
        {"int as float", kMin, As::Float, -2147483648.0, false},
        {"bool as int", true, As::Int, 1, false},
        {"int as bool", -3, As::Bool, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This store has no path, so the conversions are tested on values held in memory alone.
        kite::KeyValueStore store;
        std::visit(
            [&](auto v) {
                if constexpr (std::is_same_v<decltype(v), bool>) store.setBool("k", v);
                else if constexpr (std::is_same_v<decltype(v), int>) store.setInt("k", v);
                else store.setFloat("k", v);
            },
            c.stored);
        kite::TraceRecorder trace;
        double got = 0;
        for (int read = 0; read < 2; ++read) {  // every failing read logs once
            if (c.as == As::Bool) got = store.getBool("k");
            else if (c.as == As::Int) got = store.getInt("k");
            else got = store.getFloat("k");
            EXPECT_EQ(got, c.expected) << "read " << read;
        }
        kite::flushRepeatedErrors();  // the second of two identical lines is a count
        const auto errors = trace.ofKind("error");
        ASSERT_EQ(errors.size(), c.logged ? 2u : 0u);
        if (c.logged) {
            EXPECT_NE(errors[0].str("text").find("\"k\""), std::string::npos);
        }
    }
}

TEST_F(StoreTest, FloatOutsideIntInTheFileReadsAsZeroAsInt) {
    writeRaw(R"({"openLevelNo": 3e9, "near": -2147483000.5})");
    kite::KeyValueStore store;
    ASSERT_TRUE(store.open(path_));
    // The recorder starts after the open, so the single error counted below comes from a read and
    // not from loading the file.
    kite::TraceRecorder trace;
    EXPECT_EQ(store.getInt("openLevelNo"), 0);
    // The failed int read leaves the stored value alone, and as a float it is still readable
    // without an error.
    EXPECT_EQ(store.getFloat("openLevelNo"), 3e9f);
    // Floats of this size are 128 apart. The nearest to -2147483000.5 is 16777211 times -128,
    // which is -2147483008 and fits in an int.
    EXPECT_EQ(store.getInt("near"), -2147483008);  // the float nearest, truncated
    const auto errors = trace.ofKind("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].str("text").find("openLevelNo"), std::string::npos);
}

}  // namespace
