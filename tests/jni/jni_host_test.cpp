// jni_host_test.cpp - the game inside a real Java VM with every host double present.
//
// Each test needs a fresh process (one VM and one game per process): ctest runs
// every test on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <thread>

#include "core/director.h"
#include "core/layer.h"
#include "core/services.h"
#include "core/trace.h"
#include "shell/globals.h"
#include "jni_harness.h"
#include "platform/host_loop.h"
#include "store/key_value_store.h"

namespace {

// Trace events with the thread they were emitted on.
class ThreadTrace {
public:
    // The sink runs on the thread that emits the event, which is why the thread id is taken inside
    // it and the list is locked. It captures this, so the object has to stay where it was built.
    ThreadTrace() {
        handle_ = kite::addTraceSink([this](const kite::TraceEvent& e) {
            std::lock_guard lock(mutex_);
            events_.push_back({e, std::this_thread::get_id()});
        });
    }
    // The sink is removed in the destructor body, before the mutex and the list it uses are
    // destroyed.
    ~ThreadTrace() { kite::removeTraceSink(handle_); }

    struct Entry {
        kite::TraceEvent event;
        std::thread::id thread;
    };
    // Copies are returned, so a test can walk the result without the lock while another thread
    // goes on adding events.
    std::vector<Entry> ofKind(const std::string& kind) {
        std::lock_guard lock(mutex_);
        std::vector<Entry> out;
        for (const Entry& e : events_)
            if (e.event.kind == kind) out.push_back(e);
        return out;
    }

private:
    int handle_;
    std::mutex mutex_;
    std::vector<Entry> events_;
};

// The cast is unchecked: it relies on the scene's first child being the screen's layer. Null comes
// back when there is no running scene or it has no children.
kite::Layer* screenLayer() {
    kite::Scene* scene = kite::Director::instance().runningScene();
    return scene && !scene->children().empty() ? static_cast<kite::Layer*>(scene->children()[0])
                                               : nullptr;
}

// Centre of the running screen's picture `file`, in design units.
kite::Vec2 centreOf(const std::string& file) {
    for (kite::Node* child : screenLayer()->children())
        if (child->displayName() == file) {
            // The middle is taken in the picture's own space and then converted, so the positions
            // and scales of its parents are accounted for. A 40 x 20 picture gives the local point
            // (20, 10).
            const kite::Size s = child->contentSize();
            return child->convertToWorldSpace({s.width / 2, s.height / 2});
        }
    ADD_FAILURE() << "no picture " << file << " on " << runningSceneName();
    return {};
}

class JniHost : public ::testing::Test {
protected:
    // The skip keeps a second test in the same process from running on a game that an earlier one
    // has already moved on. The host member is initialised before SetUp, so the VM and the library
    // are ready for surfaceCreated.
    void SetUp() override {
        if (hostGameStarted()) GTEST_SKIP() << "needs a fresh process: run it through ctest";
        host.surfaceCreated(1024, 768);
    }
    JavaHost& host = JavaHost::get();
};

TEST_F(JniHost, LaunchSplashAndTitleCallTheHostInOrder) {
    EXPECT_EQ(host.takeCalls(), kLaunchCalls);
    EXPECT_EQ(runningSceneName(), "SplashScreen");
    host.seconds(1.0);
    EXPECT_EQ(runningSceneName(), "Main_Screen");
    EXPECT_EQ(host.takeCalls(), kTitleCalls);

    host.backKey();
    EXPECT_EQ(host.takeCalls(), Calls{"TindlewickActivity.getInstance"});
    EXPECT_EQ(runningSceneName(), "Main_Screen");
}

TEST_F(JniHost, PlayLeadsToSelectionAndAnActivityHidesTheMoreButton) {
    if (!assetsPresent()) FAIL() << "needs the generated pictures in " << assetDir();
    host.seconds(4.0);  // splash, then the play button's slide-in
    // Calls from the splash and title are thrown away here, so the later comparison covers just
    // what the tap and the change of screen cause.
    host.takeCalls();
    const kite::Vec2 play = centreOf("play.png");
    host.tap(play.x, play.y);
    // The two waits bracket the change of screen: still on the title about 1.2 s after the tap, on
    // the selection screen by 1.4 s.
    host.seconds(1.2);
    EXPECT_EQ(runningSceneName(), "Main_Screen");
    host.seconds(0.2);
    ASSERT_EQ(runningSceneName(), "Level_Screen");
    EXPECT_EQ(host.takeCalls(), kSelectionCalls);

    host.seconds(2.0);  // the welcome move has ended
    const kite::Vec2 bath = centreOf("Level_Bath view.png");
    host.tap(bath.x, bath.y);
    host.seconds(1.0);
    const Calls calls = host.takeCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "TindlewickActivity.hideMore");
}

TEST_F(JniHost, ZoomCallbacksFromTheUiThreadReachTheMenuScreen) {
    ThreadTrace trace;
    host.seconds(1.0);
    host.scaleFromUiThread("79");
    // The stored scale is one more than the text, 79 giving 80. No frame has run since the
    // callback, so the value must have been set by the callback itself.
    EXPECT_FLOAT_EQ(ScalePixels.load(), 80.0f);
    EXPECT_TRUE(IsScaleWithAnimation.load());

    const auto callbacks = trace.ofKind("callback");
    ASSERT_EQ(callbacks.size(), 1u);
    EXPECT_EQ(callbacks[0].event.str("arg"), "79");
    EXPECT_NE(callbacks[0].thread, std::this_thread::get_id());

    host.seconds(0.6);  // the 0.5 s animation starts at the next frame's poll
    EXPECT_FALSE(IsScaleWithAnimation.load());
    // The zoom applies to the height alone, as a percentage: 80 becomes 0.8 while the width keeps
    // its scale of 1.
    EXPECT_FLOAT_EQ(screenLayer()->scaleY(), 0.8f);
    EXPECT_FLOAT_EQ(screenLayer()->scaleX(), 1.0f);

    // Text with trailing letters is refused whole rather than read as 12: the old 80 stays, no
    // animation is requested and one error is logged.
    host.scaleFromUiThread("12abc");
    EXPECT_FLOAT_EQ(ScalePixels.load(), 80.0f);
    EXPECT_FALSE(IsScaleWithAnimation.load());
    const auto errors = trace.ofKind("error");
    const long zoomErrors = std::count_if(errors.begin(), errors.end(), [](const auto& e) {
        return e.event.str("text").find("ScaleMyView") != std::string::npos;
    });
    EXPECT_EQ(zoomErrors, 1);
}

TEST_F(JniHost, AdvertCallbacksStoreAtOnceAndShowTheMessageOnTheGameThread) {
    ThreadTrace trace;
    kite::KeyValueStore& store = kite::KeyValueStore::instance();
    struct Case {
        void (JavaHost::*call)();
        const char* message;
        bool stored;
    };
    const Case cases[] = {
        {&JavaHost::adAvailableFromUiThread, "AdColony ad Available", true},
        {&JavaHost::videoShownFromUiThread, "AdColony Video Compelte", false},
    };
    // Each case adds one callback and one message, so a single counter serves both. In the first
    // case there is one callback and no message before the frame, then one message after it.
    size_t shown = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        (host.*c.call)();
        const auto callbacks = trace.ofKind("callback");
        ASSERT_EQ(callbacks.size(), shown + 1);
        EXPECT_NE(callbacks.back().thread, std::this_thread::get_id()) << "came from host-ui";
        EXPECT_EQ(store.getBool(kKeyIsAdColonyAdAvailable), c.stored);
        EXPECT_EQ(trace.ofKind("message").size(), shown) << "shown before the game thread ran";
        host.frames(1);
        const auto messages = trace.ofKind("message");
        ASSERT_EQ(messages.size(), ++shown);
        EXPECT_EQ(messages.back().event.str("title"), c.message);
        EXPECT_EQ(messages.back().event.str("text"), c.message);
        EXPECT_EQ(messages.back().thread, std::this_thread::get_id());
    }
}

// The host's UI thread calls back while the game thread draws the title screen's
// frames: every callback is traced once from its own thread, every message box shows
// on the game thread in the order the callbacks came, and the last values win.
TEST_F(JniHost, CallbacksArrivingWhileFramesRunAllTakeEffect) {
    ThreadTrace trace;
    host.seconds(1.0);
    ASSERT_EQ(runningSceneName(), "Main_Screen");
    constexpr int kRounds = 301;  // NativeBridge.startCallbacks: round i scales to 50 + i % 50
    host.startCallbacks(kRounds);
    int frames = 0;
    while (!host.callbacksDone()) {
        // The limit turns a callback thread that hangs into a test failure instead of an endless
        // loop.
        ASSERT_LT(++frames, 1'000'000) << "the callback thread did not end";
        host.frames(1);
    }
    host.seconds(0.6);  // the last zoom's animation

    // Each round reports an available advert and odd rounds also a shown video: 301 + 150 = 451
    // messages. With one zoom per round that makes 752 callbacks.
    const int shown = kRounds + kRounds / 2;
    const auto callbacks = trace.ofKind("callback");
    ASSERT_EQ(callbacks.size(), static_cast<size_t>(kRounds + shown));
    for (const auto& c : callbacks) EXPECT_NE(c.thread, std::this_thread::get_id());
    std::vector<std::string> expected;
    for (int i = 0; i < kRounds; ++i) {
        expected.push_back("AdColony ad Available");
        if (i % 2 == 1) expected.push_back("AdColony Video Compelte");
    }
    std::vector<std::string> messages;
    for (const auto& m : trace.ofKind("message")) {
        EXPECT_EQ(m.thread, std::this_thread::get_id()) << m.event.str("title");
        messages.push_back(m.event.str("title"));
    }
    EXPECT_EQ(messages, expected);
    // The last round is i = 300, an even one, so its final advert callback is the one that stores
    // true. An even kRounds would end on a shown video, which stores false.
    EXPECT_TRUE(kite::KeyValueStore::instance().getBool(kKeyIsAdColonyAdAvailable));
    // Round 300 sends 50 + 300 % 50 = 50, and the callback stores one more.
    EXPECT_FLOAT_EQ(ScalePixels.load(), 51.0f);
    EXPECT_FALSE(IsScaleWithAnimation.load());
    EXPECT_FLOAT_EQ(screenLayer()->scaleY(), 0.51f);
    EXPECT_TRUE(trace.ofKind("error").empty()) << trace.ofKind("error")[0].event.str("text");
}

TEST_F(JniHost, SurfaceComingBackPostsTheForegroundEventOnly) {
    host.seconds(1.0);
    host.takeCalls();
    kite::Scene* before = kite::Director::instance().runningScene();
    int posted = 0;
    // The address of the counter serves as the observer's key. The handler refers to this local
    // variable, so removeAll must run before the test returns.
    kite::Notifications::instance().add(&posted, kite::kEventComeToForeground, [&] { ++posted; });

    host.pause();
    host.resume();
    host.surfaceCreated(1024, 768);
    host.frames(1);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(kite::Director::instance().runningScene(), before);
    EXPECT_TRUE(host.takeCalls().empty());
    kite::Notifications::instance().removeAll(&posted);
}

}  // namespace
