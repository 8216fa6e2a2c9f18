// Level_Screen.cpp - the selection screen's build, locks, welcome move and taps.
#include "shell/Level_Screen.h"

#include <string>

#include "shell/Main_Screen.h"
#include "audio/audio.h"
#include "shell/clouds.h"
#include "core/actions.h"
#include "core/log.h"
#include "framework/effects.h"
#include "shell/globals.h"
#include "shell/layout.h"
#include "platform/host_bridge.h"
#include "shell/scene_registry.h"

// Builds the selection screen with its buttons outside the view, slides them in after half a
// second and turns a tap into a change of scene. One table, indexed by activity number minus one,
// gives the build, the move and the tap particles their values. A tap goes from touchBegan to
// takeActivity, which stores the choice in selected_; a second later openActivity reads it and
// tries to leave.
TW_REGISTER_SCREEN(Level_Screen);

namespace {

struct ButtonPlace {
    const char* picture;
    kite::Vec2 start;     // off screen to the right
    kite::Vec2 final;     // after the welcome move
    float seconds;        // length of the welcome move
    kite::Vec2 feedback;  // where the tap particles appear
};

// Activity 1..8 at index 0..7. The rows arrive in mirror order.
constexpr std::array<ButtonPlace, 8> kButtons = {{
    {"Level_Bath view.png", {1400, 497}, {176, 497}, 1.3f, {177, 491}},
    {"Level_Care view.png", {1600, 497}, {408, 497}, 1.4f, {412, 493}},
    {"Level_Dressup view.png", {1800, 498}, {642, 498}, 1.5f, {641, 477}},
    {"Level_Food view.png", {2000, 497}, {875, 497}, 1.6f, {887, 494}},
    {"Level_Garden toy view.png", {1400, 253}, {176, 253}, 1.6f, {176, 239}},
    {"Level_Paint view.png", {1600, 253}, {408, 253}, 1.5f, {408, 249}},
    {"Level_Sleeping view.png", {1800, 253}, {642, 253}, 1.4f, {648, 247}},
    {"Level_Toy view.png", {2000, 253}, {875, 253}, 1.3f, {877, 237}},
}};

// Matches the "Level_Paint view.png" row of kButtons, at index 5.
constexpr int kPaintActivity = 6;

}  // namespace

Level_Screen* Level_Screen::create() { return kite::make<Level_Screen>(); }

kite::Scene* Level_Screen::scene() { return wrapScreen<Level_Screen>("Level_Screen"); }

bool Level_Screen::init() {
    demoClass::setMultiTouchOn(false);
    setBackKeyEnabled(true);
    setTouchEnabled(true);
    demoClass::ZeltPromotion_ShowHomeScreenPopup(false);
    demoClass::ShowFullScreenAd();

    sky_ = addSprite(*this, "sky.png", 512, 384, 1, fullScale());
    ground_ = addSprite(*this, "bg.png", 512, 384, 3, fullScale());
    for (size_t i = 0; i < kButtons.size(); ++i) {
        const ButtonPlace& place = kButtons[i];
        buttons_[i] = addSprite(*this, place.picture, place.start.x, place.start.y, 3, fullScale());
    }
    // Starts below the view; welcomeMove brings it up to y 697.
    backButton_ = addSprite(*this, "Level_back.png", 76, -100, 3, uniformScale(1));

    // Must follow the loop above, because it dims the sprites stored in buttons_.
    showLocks();
    scheduleOnce(&Level_Screen::welcomeMove, 0.5f);
    startClouds(*this);
    GoogleAnalytics::sendScreen("Tindlewick_Level_Screen");
    schedule(&Level_Screen::pollZoom);
    setupViewZoom(*this);
    return true;
}

kite::Sprite* Level_Screen::activityButton(int activity) const {
    // Activity numbers start at 1: 8 reads index 7, while 0 or 9 gives null.
    if (activity < 1 || activity > static_cast<int>(buttons_.size())) return nullptr;
    return buttons_[static_cast<size_t>(activity - 1)];
}

void Level_Screen::showLocks() {
    // With an open level of 3, activities 4 to 8 are dimmed and 1 to 3 keep their opacity.
    const int open = readOpenLevelNo();
    for (int i = 1; i <= 8; ++i)
        if (open < i) activityButton(i)->setOpacity(kLockedOpacity);
}

void Level_Screen::welcomeMove() {
    // All moves start together, so the times set the order of arrival: the first four take 1.3 to
    // 1.6 s and fill from the left, the last four 1.6 down to 1.3 s and fill from the right.
    for (size_t i = 0; i < kButtons.size(); ++i) {
        const ButtonPlace& place = kButtons[i];
        buttons_[i]->runAction(bounceTo(place.seconds, place.final.x, place.final.y));
    }
    backButton_->runAction(bounceTo(0.6f, 76, 697));
}

void Level_Screen::pollZoom() { pollViewZoom(*this); }

void Level_Screen::touchBegan(kite::Vec2 point) {
    if (hits(*backButton_, point)) {
        leave([this] {
            kite::audio().playEffect(kClick);
            backButton_->runAction(pressPulse());
            return Main_Screen::scene();
        });
        return;
    }
    for (int n = 1; n <= 8; ++n) {
        const kite::Sprite* button = activityButton(n);
        // Opacity doubles as the lock: a button at anything but 255 is skipped, so a fade on these
        // sprites would also block their taps.
        if (button->opacity() == 255 && hits(*button, point)) {
            takeActivity(n);
            return;
        }
    }
}

void Level_Screen::takeActivity(int activity) {
    // Touches stay off during the one-second wait, so a second tap cannot replace selected_ or
    // schedule another opening.
    setTouchEnabled(false);
    kite::Sprite* button = activityButton(activity);
    button->runAction(kite::Sequence::create(kite::RotateTo::create(0.1f, 5),
                                             kite::RotateTo::create(0.1f, -5),
                                             kite::RotateTo::create(0.1f, 0)));
    kite::audio().playEffect(kClick);
    kite::audio().playEffect("SFX_sparcle tap.mp3");
    const kite::Vec2 feedback = kButtons[static_cast<size_t>(activity - 1)].feedback;
    spawnParticles(*this, "Dirt_Clining_Particals.plist", designPoint(feedback.x, feedback.y), 40);
    selected_ = activity;
    // Set before openActivity asks for the scene, so the flag is already up when that scene is
    // built.
    if (activity == kPaintActivity) isComeFromLevel = true;
    scheduleOnce(&Level_Screen::openActivity, 1.0f);
}

void Level_Screen::openActivity() {
    // The back key still works during the wait and may have started leaving already; this keeps a
    // second leave() from following.
    if (isLeaving()) return;
    const std::string name(activityScreenName(selected_));
    // The lambda holds name by reference, so it must run before this function returns. A false
    // result from leave() falls through to the log line.
    if (leave([&name] {
            demoClass::ZeltPromotion_HideMoreButton();
            return createScreen(name);
        }))
        return;
    // Not in this build yet: say so and let the child pick again.
    kite::logLine("%s is not available", name.c_str());
    setTouchEnabled(true);
}

void Level_Screen::onBackKey() {
    // This route cuts effects that are still playing, whereas the on-screen back button starts a
    // click.
    leave([] {
        kite::audio().stopAllEffects();
        return Main_Screen::scene();
    });
}
