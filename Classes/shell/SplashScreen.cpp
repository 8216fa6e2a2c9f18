// SplashScreen.cpp - splash picture, banner off, then music and the title screen.
#include "shell/SplashScreen.h"

#include "shell/Main_Screen.h"
#include "audio/audio.h"
#include "core/log.h"
#include "platform/host_bridge.h"
#include "shell/scene_registry.h"

// Shows one full-screen picture, hides the banner and, one second later, hands over to the title
// screen through a single timer.
TW_REGISTER_SCREEN(SplashScreen);

SplashScreen* SplashScreen::create() { return kite::make<SplashScreen>(); }

kite::Scene* SplashScreen::scene() { return wrapScreen<SplashScreen>("SplashScreen"); }

bool SplashScreen::init() {
    setTouchEnabled(true);
    picture_ = addSprite(*this, "Default.png", 512, 384, 0, fullScale());
    demoClass::Hide_Banner();
    scheduleOnce(&SplashScreen::showTitle, 1.0f);
    return true;
}

void SplashScreen::showTitle() {
    // The music is started inside the scene builder, before Main_Screen is built, because that
    // screen's init() sets the volume again from the music switch.
    leave([] {
        kite::logLine("TEST1");
        kite::audio().playBackgroundMusic("MAIN SCREEN.mp3", true);
        kite::audio().setBackgroundMusicVolume(0.5f);
        return Main_Screen::scene();
    });
}
