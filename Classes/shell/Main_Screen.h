// Main_Screen.h - the title screen: a garden with the animated baby, toys, clouds,
// the spoken title, a music switch and the play button to the selection screen.
//
// Built from scratch on every visit; everything starts from its initial state. The
// back key is handed to the host. The screen zooms vertically on the host's request
// (layout.h).
// Depends on: screen_layer.h, layout.h, clouds.h, globals.h, audio/audio.h,
// platform/host_bridge.h, skeleton and particle nodes of the engine.
#pragma once

#include "shell/screen_layer.h"

// Title picture for a language id; "title.png" for anything outside 0..9.
const char* titlePictureFor(int languageId);

// Sets LanguageID from the stored language choice (or 10), logs it and tells the
// host the language code 10.
void decideLanguage();

class Main_Screen : public ScreenLayer {
public:
    static Main_Screen* create();
    static kite::Scene* scene();
    bool init() override;
    void onBackKey() override;

    void chooseBabyAnimation();
    void pollZoom();
    void openSelection();

    kite::Sprite* musicButton() const { return musicButton_; }
    kite::Sprite* title() const { return title_; }
    kite::Sprite* playButton() const { return playButton_; }
    kite::Node* baby() const { return baby_; }

protected:
    void touchBegan(kite::Vec2 point) override;

private:
    void showHostItems();
    void addBackdrop();
    void addTitle();
    void addMusicButton();
    void addToys();
    void addPlayButton();
    void addBaby();
    void toggleMusic();
    void wobbleTitle();
    void pressPlay();

    kite::Sprite* sky_ = nullptr;
    kite::Sprite* ground_ = nullptr;
    kite::Sprite* shadow_ = nullptr;
    kite::Sprite* musicButton_ = nullptr;
    kite::Sprite* title_ = nullptr;
    kite::Sprite* toy_ = nullptr;
    kite::Sprite* toyCar_ = nullptr;
    kite::Sprite* secondToy_ = nullptr;
    kite::Sprite* gift_ = nullptr;
    kite::Sprite* balloons_ = nullptr;
    kite::Sprite* balloon_ = nullptr;
    kite::Sprite* playButton_ = nullptr;
    kite::Node* baby_ = nullptr;
};
