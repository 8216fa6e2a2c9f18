// jni_no_analytics_test.cpp - the game in a Java VM whose class path lacks the
// analytics wrapper: every screen still builds, the other host calls still happen
// and each failed analytics lookup is logged under its tag.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/director.h"
#include "core/layer.h"
#include "core/trace.h"
#include "jni_harness.h"
#include "shell/scene_registry.h"

namespace {

long logCount(const kite::TraceRecorder& trace, const std::string& line) {
    const auto logs = trace.ofKind("log");
    return std::count_if(logs.begin(), logs.end(),
                         [&](const kite::TraceEvent& e) { return e.str("text") == line; });
}

TEST(JniNoAnalytics, ScreensBuildAndTheFailedLookupsAreLogged) {
    JavaHost& host = JavaHost::get();
    kite::TraceRecorder trace;
    host.surfaceCreated(1024, 768);
    EXPECT_EQ(runningSceneName(), "SplashScreen");
    host.seconds(1.0);
    EXPECT_EQ(runningSceneName(), "Main_Screen");
    kite::Director::instance().replaceScene(createScreen("Level_Screen"));
    host.frames(1);
    EXPECT_EQ(runningSceneName(), "Level_Screen");

    const Calls expected = withoutAnalytics(kLaunchCalls + kTitleCalls + kSelectionCalls);
    EXPECT_EQ(host.takeCalls(), expected);

    const std::string tag = "GoogleAnalyticsJni: ";
    EXPECT_EQ(logCount(trace, tag + "Failed to find static method of setTrackerWithTrackingId"), 1);
    EXPECT_EQ(logCount(trace, tag + "Failed to find static method of sendScreen"), 2);
    EXPECT_EQ(logCount(trace, tag + "called"), 2);
    // 2 at launch, 1 on the splash, 7 on the title, 4 on the selection screen.
    EXPECT_EQ(trace.ofKind("host").size(), 14u) << "every call is traced, found or not";
}

}  // namespace
