// Durable settings: a process killed at random moments, with no flush ever called,
// leaves a whole store file holding every key it set more than the persist delay
// before the kill.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/files.h"
#include "core/log.h"
#include "numbered.h"
#include "store/key_value_store.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// One child: sets key k<i> = i every 20 ms and reports each i on its pipe.
struct Child {
    pid_t pid = -1;
    int pipe = -1;
    std::string file;
    Clock::time_point killAt;
    std::vector<Clock::time_point> setAt;  // when each key was reported set
    bool killed = false;
};

[[noreturn]] void childMain(const std::string& file, int out) {
    kite::setLogEcho(false);
    kite::KeyValueStore store(file);
    for (int i = 0;; ++i) {
        store.setInt(numbered("k", i), i);
        if (::write(out, &i, sizeof i) != sizeof i) ::_exit(1);
        ::usleep(20000);
    }
}

TEST(StoreDurability, KilledWithoutFlushKeepsEveryKeySetBeforeTheDelay) {
    constexpr int kChildren = 30;
    // The write and fsync after the delay take a moment on a loaded machine.
    const auto settled = kite::KeyValueStore::kPersistDelay + std::chrono::milliseconds(400);
    char pattern[] = "/tmp/kite-store-kill-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;

    std::mt19937 rng(2026);
    std::uniform_int_distribution<int> lifeMs(300, 3500);
    std::vector<Child> children(kChildren);
    const Clock::time_point start = Clock::now();
    for (int c = 0; c < kChildren; ++c) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        Child& child = children[static_cast<size_t>(c)];
        child.file = dir + numbered("/settings", c) + ".json";
        child.killAt = start + std::chrono::milliseconds(lifeMs(rng));
        child.pid = ::fork();
        ASSERT_GE(child.pid, 0);
        if (child.pid == 0) {
            ::close(fds[0]);
            childMain(child.file, fds[1]);
        }
        ::close(fds[1]);
        child.pipe = fds[0];
    }
    // Collect the reports and kill each child at its moment.
    for (int alive = kChildren; alive > 0;) {
        std::vector<pollfd> fds;
        for (const Child& c : children)
            if (!c.killed) fds.push_back({c.pipe, POLLIN, 0});
        ::poll(fds.data(), fds.size(), 5);
        const Clock::time_point now = Clock::now();
        for (Child& c : children) {
            if (c.killed) continue;
            int i = 0;
            pollfd one{c.pipe, POLLIN, 0};
            while (::poll(&one, 1, 0) > 0 && (one.revents & POLLIN) && ::read(c.pipe, &i, sizeof i) == sizeof i)
                c.setAt.push_back(now);
            if (now >= c.killAt) {
                ::kill(c.pid, SIGKILL);
                ::waitpid(c.pid, nullptr, 0);
                ::close(c.pipe);
                c.killAt = Clock::now();  // the moment it was really gone
                c.killed = true;
                --alive;
            }
        }
    }
    int checked = 0;
    for (const Child& c : children) {
        std::string text;
        const bool exists = kite::readFile(c.file, text);
        const nlohmann::json stored = exists ? nlohmann::json::parse(text, nullptr, false) : nlohmann::json::object();
        ASSERT_TRUE(stored.is_object()) << c.file << " is not whole: " << text;
        for (size_t i = 0; i < c.setAt.size(); ++i) {
            if (c.setAt[i] + settled > c.killAt) break;
            const std::string key = numbered("k", static_cast<long long>(i));
            ASSERT_TRUE(stored.contains(key)) << c.file << " lost " << key;
            EXPECT_EQ(stored.at(key), static_cast<int>(i));
            ++checked;
        }
    }
    EXPECT_GT(checked, 0) << "no key was set long enough before a kill";
    std::printf("[          ] %d kills, %d keys set more than %lld ms before their kill, all kept\n", kChildren,
                checked, static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(settled).count()));
    fs::remove_all(dir);
}

}  // namespace
