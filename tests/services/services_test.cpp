// Log and assertion reports, message box, notifications, device language, the
// game-thread queue and the application lifecycle.
#include "core/services.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/app.h"
#include "core/log.h"
#include "core/trace.h"

namespace {

// The trace receives both lines in either pass; the echo setting decides only whether stderr gets
// them too. A recorder is built anew in each pass, so the count of two covers that pass alone.
TEST(Log, LinesReachTraceAndStderrUnlessSilenced) {
    for (bool echo : {true, false}) {
        SCOPED_TRACE(echo);
        kite::setLogEcho(echo);
        kite::TraceRecorder trace;
        testing::internal::CaptureStderr();
        kite::logLine("%d View Scale", 79);
        kite::logError("cannot open \"%s\"", "x.png");
        const std::string err = testing::internal::GetCapturedStderr();
        const auto events = trace.events();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].kind, "log");
        EXPECT_EQ(events[0].str("text"), "79 View Scale");
        EXPECT_EQ(events[1].kind, "error");
        EXPECT_EQ(events[1].str("text"), "cannot open \"x.png\"");
        EXPECT_EQ(err.find("79 View Scale\n") != std::string::npos, echo) << err;
        EXPECT_EQ(err.find("x.png") != std::string::npos, echo) << err;
    }
    // The last pass left echo off, and the setting outlives the test, so it is put back for the
    // tests that follow.
    kite::setLogEcho(true);
}

TEST(Log, AssertionReportNamesMessageFunctionAndLineAndGoesOn) {
    kite::setLogEcho(false);
    kite::TraceRecorder trace;
    int after = 0;
    // This must stay directly above the failing assertion: the number is this line plus one, and
    // anything put between the two makes the check on the reported line fail.
    const int line = __LINE__ + 1;
    KITE_ASSERT(after == 1, "bone not found");
    // Reached only because a failed assertion reports and returns to the code. It takes `after`
    // from 0 to 1, so the second assertion holds and adds no error line.
    ++after;
    KITE_ASSERT(after == 1, "never reported");
    EXPECT_EQ(after, 1);
    const auto errors = trace.ofKind("error");
    ASSERT_EQ(errors.size(), 1u);
    const std::string text = errors[0].str("text");
    EXPECT_NE(text.find("bone not found"), std::string::npos) << text;
    // gtest turns the body of a TEST into a method called TestBody, so that is the function name
    // the report carries.
    EXPECT_NE(text.find("TestBody"), std::string::npos) << text;
    EXPECT_NE(text.find(std::to_string(line)), std::string::npos) << text;
    kite::setLogEcho(true);
}

TEST(MessageBox, TracedLoggedAndPresented) {
    kite::setLogEcho(false);
    kite::TraceRecorder trace;
    std::vector<std::pair<std::string, std::string>> shown;
    kite::setMessagePresenter(
        [&](const std::string& t, const std::string& x) { shown.emplace_back(t, x); });
    kite::showMessageBox("AdColony ad Available", "AdColony ad Available");
    // The presenter holds `shown` by reference, so it has to be taken away before that vector goes
    // out of scope. The second call then shows nothing, yet it still leaves its message event and
    // its log line.
    kite::setMessagePresenter({});
    kite::showMessageBox("second", "no presenter");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, "AdColony ad Available");
    const auto messages = trace.ofKind("message");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].str("title"), "AdColony ad Available");
    EXPECT_EQ(messages[1].str("text"), "no presenter");
    EXPECT_EQ(trace.ofKind("log").size(), 2u);
    kite::setLogEcho(true);
}

TEST(Notifications, ObserversByOwnerAndRemovalDuringPost) {
    kite::Notifications centre;
    std::vector<std::string> calls;
    // Only the addresses of these ints matter: they tell the owners apart, and the values are not
    // read.
    int a = 0, b = 0, c = 0;
    centre.add(&a, "ev", [&] { calls.push_back("a"); });
    centre.add(&b, "ev", [&] {
        calls.push_back("b");
        centre.removeAll(&c);  // c registered later: must not run in this post
    });
    centre.add(&c, "ev", [&] { calls.push_back("c"); });
    centre.add(&a, "other", [&] { calls.push_back("a-other"); });
    centre.post("ev");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    calls.clear();
    // Takes away one name of one owner: a's "other" observer stays, so the next posts give "b" and
    // then "a-other".
    centre.remove(&a, "ev");
    centre.post("ev");
    centre.post("other");
    centre.post("nobody listens");
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a-other"}));
    centre.removeAll(&a);
    centre.remove(&c, "ev");  // already gone: nothing happens
    // Only b is left on "ev": c went during the first post and a just now.
    EXPECT_EQ(centre.observerCount("ev"), 1u);
    EXPECT_EQ(centre.observerCount("other"), 0u);
}

TEST(DeviceLanguage, LocaleNamesMapToTitleLanguages) {
    // The language part chooses the id whatever its case, and an encoding or "@" suffix changes
    // nothing. Chinese also depends on region or script: zh_CN, zh-Hans and plain zh give 0, while
    // zh_TW and zh-Hant-HK give 10, the id that English, the unmapped pt, "C" and an empty name
    // get as well.
    const struct {
        const char* locale;
        int id;
    } cases[] = {
        {"zh_CN.UTF-8", 0},  {"zh-Hans", 0},     {"zh", 0},    {"zh_TW", 10}, {"zh-Hant-HK", 10},
        {"fr_FR", 1},        {"de_DE.UTF-8", 2}, {"DE", 2},    {"es_MX", 3},  {"ru_RU.KOI8-R", 4},
        {"ko_KR", 5},        {"ja_JP", 6},       {"nl_BE", 7}, {"ar_EG", 8},  {"hi_IN", 9},
        {"en_US.UTF-8", 10}, {"pt_BR", 10},      {"C", 10},    {"POSIX", 10}, {"", 10},
        {"de@euro", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(kite::languageForLocale(c.locale), c.id) << c.locale;
}

// The sources are added from the weakest to the strongest while the earlier ones stay set, so each
// check shows that the newcomer wins over all those below it.
TEST(DeviceLanguage, OverrideThenLcAllThenLcMessagesThenLang) {
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> saved;
    for (const char* n : names) {
        const char* v = std::getenv(n);
        // Copied at once, because the pointer from getenv may not survive the environment changes
        // below. An empty optional keeps "not set" apart from "set to an empty string" for the
        // restore at the end.
        saved.push_back(v ? std::optional<std::string>(v) : std::nullopt);
        unsetenv(n);
    }
    EXPECT_EQ(kite::deviceLanguage(), kite::kLanguageDefault);
    setenv("LANG", "fr_FR.UTF-8", 1);
    EXPECT_EQ(kite::deviceLanguage(), kite::kLanguageFrench);
    setenv("LC_MESSAGES", "ja_JP", 1);
    EXPECT_EQ(kite::deviceLanguage(), kite::kLanguageJapanese);
    setenv("LC_ALL", "de_DE", 1);
    EXPECT_EQ(kite::deviceLanguage(), kite::kLanguageGerman);
    kite::setDeviceLocale("ko");
    EXPECT_EQ(kite::deviceLanguage(), kite::kLanguageKorean);
    // Dropping the override uncovers the environment again, where LC_ALL still says de_DE.
    kite::setDeviceLocale(std::nullopt);
    EXPECT_EQ(kite::deviceLanguage(), kite::kLanguageGerman);
    for (size_t i = 0; i < 3; ++i)
        saved[i] ? setenv(names[i], saved[i]->c_str(), 1) : unsetenv(names[i]);
}

TEST(TaskQueue, TasksFromManyThreadsRunInOrderOnTheDrainingThread) {
    kite::TaskQueue queue;
    constexpr int kThreads = 4, kEach = 1000;
    // One list for each posting thread. They are filled by the tasks, which run on the draining
    // thread, so they need no lock; the counter below is atomic because a task on a wrong thread
    // would raise it from there.
    std::vector<std::vector<int>> seen(kThreads);
    const auto drainer = std::this_thread::get_id();
    std::atomic<int> wrongThread{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                queue.post([&, t, i] {
                    if (std::this_thread::get_id() != drainer) ++wrongThread;
                    seen[t].push_back(i);
                });
        });
    // drain() returns how many tasks it ran, so the loop ends once 4 x 1000 = 4000 have run; a
    // lost task would keep it going forever. The drain after the joins has to add 0, or the total
    // no longer matches.
    size_t ran = 0;
    while (ran < kThreads * kEach) ran += queue.drain();  // drains while posting goes on
    for (auto& thread : threads) thread.join();
    ran += queue.drain();
    EXPECT_EQ(ran, static_cast<size_t>(kThreads * kEach));
    EXPECT_EQ(wrongThread, 0);
    for (const auto& s : seen) {
        ASSERT_EQ(s.size(), static_cast<size_t>(kEach));
        // Order is promised for the tasks of one thread; how the four threads mix is left open.
        EXPECT_TRUE(std::is_sorted(s.begin(), s.end()));
    }
    // A task posted while draining waits for the next drain.
    int later = 0;
    // The first drain runs the outer task alone and counts 1. The inner one stays pending until
    // the second drain, so a task that posts itself again cannot hold a drain forever.
    queue.post([&] { queue.post([&] { ++later; }); });
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(queue.pending(), 1u);
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(later, 1);
}

// Writes down which hooks the base class calls and in what order; `launchResult` sets what
// launch() hands back to its caller.
struct RecordingApp : kite::App {
    std::vector<std::string> events;
    bool launchResult = true;
    bool onLaunch() override {
        events.push_back("launch");
        return launchResult;
    }
    void onEnterBackground() override { events.push_back("background"); }
    void onEnterForeground() override { events.push_back("foreground"); }
};

TEST(App, PlatformCallsReachTheCurrentAppOncePerChange) {
    EXPECT_EQ(kite::App::current(), nullptr);
    {
        // Constructing the object makes it the current app and destroying it clears that again,
        // which is why it lives in a block of its own with a null check on either side.
        RecordingApp app;
        ASSERT_EQ(kite::App::current(), &app);
        app.launchResult = false;
        EXPECT_FALSE(kite::App::current()->launch());
        kite::App* current = kite::App::current();
        current->enterForeground();  // not in the background: ignored
        current->enterBackground();
        current->enterBackground();
        EXPECT_TRUE(current->inBackground());
        current->enterForeground();
        current->enterForeground();
        // Three foreground and two background calls leave one event each: a call that does not
        // change the state reaches no hook.
        EXPECT_EQ(app.events, (std::vector<std::string>{"launch", "background", "foreground"}));
    }
    EXPECT_EQ(kite::App::current(), nullptr);
}

}  // namespace
