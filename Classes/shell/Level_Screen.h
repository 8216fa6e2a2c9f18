// Level_Screen.h - the activity selection screen: eight picture buttons in a 4 x 2
// grid that bounce in from the right, and a back button.
//
// Activities open in play order: a button is dimmed to opacity 150 and ignores taps
// while the progress counter (readOpenLevelNo, at least 1) is below its number
// (opacity is both the display and the test). A tap on an open button plays its feedback and one second later
// opens the activity by its screen class name through the scene registry; an
// activity that is not in the build logs that it is not available instead.
// Depends on: screen_layer.h, layout.h, clouds.h, globals.h, scene_registry.h,
// audio/audio.h, platform/host_bridge.h, effects.h.
#pragma once

#include <array>

#include "shell/screen_layer.h"

inline constexpr uint8_t kLockedOpacity = 150;

class Level_Screen : public ScreenLayer {
public:
    static Level_Screen* create();
    static kite::Scene* scene();
    bool init() override;
    void onBackKey() override;

    void welcomeMove();
    void pollZoom();
    void openActivity();

    // Button of activity 1..8.
    kite::Sprite* activityButton(int activity) const;
    kite::Sprite* backButton() const { return backButton_; }
    int selectedActivity() const { return selected_; }

protected:
    void touchBegan(kite::Vec2 point) override;

private:
    void showLocks();
    void takeActivity(int activity);

    kite::Sprite* sky_ = nullptr;
    kite::Sprite* ground_ = nullptr;
    std::array<kite::Sprite*, 8> buttons_{};
    kite::Sprite* backButton_ = nullptr;
    int selected_ = 0;
};
