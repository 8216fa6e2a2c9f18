// game_application.h - the application object: launch, background, foreground.
//
// The platform (desktop loop, headless runner, the Java host's surface callback)
// makes one GameApplication and calls kite::App::launch(), which runs onLaunch():
// analytics tracking id, 1024 x 768 exact-fit design resolution, the language, the
// first-start settings, 60 frames per second and the first screen. The first screen
// is the splash unless the platform names another registered screen (--scene).
// Going to the background pauses the director, mutes music and effects and writes
// the settings store (a process in the background may be ended at any time);
// coming back resumes and restores the volumes.
//
// Configure: the analytics tracking id comes from the environment variable
// TINDLEWICK_TRACKING_ID (default kDefaultTrackingId).
// Depends on: core/app.h, core/director.h, audio/audio.h, store/key_value_store.h,
// scene_registry.h, platform/host_bridge.h.
#pragma once

#include <string>
#include <string_view>

#include "core/app.h"

inline constexpr const char* kDefaultTrackingId = "tindlewick-dev";

// The analytics tracking id setting.
std::string trackingId();

class GameApplication : public kite::App {
public:
    // `firstScreen`: a registered screen class name; empty for the splash.
    explicit GameApplication(std::string_view firstScreen = {});

    bool onLaunch() override;
    void onEnterBackground() override;
    void onEnterForeground() override;

private:
    std::string firstScreen_;
};
