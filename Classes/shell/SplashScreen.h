// SplashScreen.h - the first screen: a full-screen picture for one second.
//
// Hides the host's banner, then after 1 s starts the menu music (it keeps playing
// across every later screen) and replaces itself with the title screen.
// Depends on: screen_layer.h, Main_Screen.h, audio/audio.h, platform/host_bridge.h.
#pragma once

#include "shell/screen_layer.h"

class SplashScreen : public ScreenLayer {
public:
    static SplashScreen* create();
    static kite::Scene* scene();
    bool init() override;

private:
    void showTitle();

    kite::Sprite* picture_ = nullptr;
};
