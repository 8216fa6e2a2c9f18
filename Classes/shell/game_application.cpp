// game_application.cpp - launch order, lifecycle volumes and first-start settings.
#include "shell/game_application.h"

#include <cstdlib>

#include "audio/audio.h"
#include "core/director.h"
#include "core/layer.h"
#include "core/log.h"
#include "core/services.h"
#include "shell/globals.h"
#include "platform/host_bridge.h"
#include "shell/scene_registry.h"
#include "store/key_value_store.h"

// Starts the game and carries it through background and foreground. onLaunch() sets up analytics,
// the design space, the language and the stored defaults before it builds the first scene, since
// screens read these while they are built. Going to the background silences and saves; returning
// undoes the pause and the muting. The tracking id falls back to the default when the environment
// variable is unset or empty.
std::string trackingId() {
    const char* id = std::getenv("TINDLEWICK_TRACKING_ID");
    return id && *id ? id : kDefaultTrackingId;
}

GameApplication::GameApplication(std::string_view firstScreen) : firstScreen_(firstScreen) {}

namespace {

void initialiseStore() {
    kite::KeyValueStore& store = kite::KeyValueStore::instance();
    store.setFloat(kKeyScaleRatio, 1.0f);
    store.flush();
    store.setBool(kKeyAdGravityBottom, true);
    store.flush();
    // The two settings above are rewritten at every launch, but the progress counter is set to 1
    // only while this flag is missing, so later launches keep the player's progress.
    if (!store.getBool(kKeyIsOpenLevelNoSet)) {
        store.setBool(kKeyIsOpenLevelNoSet, true);
        store.setInt(kKeyOpenLevelNo, 1);
    }
}

// An empty name goes straight to the splash; an unknown one is logged first.
kite::Scene* firstScene(const std::string& name) {
    if (!name.empty()) {
        if (kite::Scene* scene = createScreen(name)) return scene;
        kite::logError("no screen named \"%s\"; starting with the splash", name.c_str());
    }
    return createScreen("SplashScreen");
}

}  // namespace

bool GameApplication::onLaunch() {
    GoogleAnalytics::setTrackerWithTrackingId(trackingId());
    kite::Director& director = kite::Director::instance();
    // Must precede the first scene, whose sprites are placed using the window size the director
    // reports.
    director.setDesignResolution(1024, 768, kite::FitPolicy::ExactFit);

    kite::KeyValueStore& store = kite::KeyValueStore::instance();
    LanguageID = store.getBool(kKeyIsLocalAppLanguage) ? store.getInt(kKeyMyMultiLanguageID)
                                                       : kite::deviceLanguage();
    demoClass::My_LanguageCodeIs(10);
    initialiseStore();

    director.setFrameInterval(1.0 / 60.0);
    // A null scene is possible if even the splash cannot be created; nothing is run then.
    if (kite::Scene* scene = firstScene(firstScreen_)) director.runWithScene(scene);
    return true;
}

void GameApplication::onEnterBackground() {
    kite::Director::instance().pause();
    kite::audio().setBackgroundMusicVolume(0);
    kite::audio().setEffectsVolume(0);
    // A process in the background may be ended without warning, and the progress
    // advances are not flushed where they are made: write the store now.
    kite::KeyValueStore::instance().flush();
}

void GameApplication::onEnterForeground() {
    kite::Director::instance().resume();
    kite::logLine("sdfsdfdsfsdfdsfadsfadsfdsafdsf");
    kite::audio().setEffectsVolume(10.0f);
    // With the switch off, the volume stays at the 0 set on entering the background.
    if (music == 1) kite::audio().setBackgroundMusicVolume(1.0f);
}
