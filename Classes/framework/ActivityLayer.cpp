// ActivityLayer.cpp - settings panel, leaving, finale, voice channel and idle
// escalation shared by the activity scenes.
#include "framework/ActivityLayer.h"

#include <array>

#include "shell/Level_Screen.h"
#include "audio/audio.h"
#include "framework/effects.h"
#include "shell/globals.h"
#include "shell/layout.h"
#include "platform/host_bridge.h"
#include "skeleton/skeleton_node.h"

namespace {

constexpr const char* kGearPicture = "Setting_setting.png";
constexpr const char* kHomePicture = "Setting_Menu.png";
constexpr const char* kMusicOnPicture = "Setting_sound-on.png";
constexpr const char* kMusicOffPicture = "Setting_sound-off.png";

// Panel geometry: the menu's origin and the items' heights above it.
constexpr float kMenuX = 512;
constexpr float kMenuY = 384;
// Heights step down by 95: the gear stays at 325, home opens to 230 and music to 135, so open
// items never share a spot.
constexpr float kGearY = 325;
constexpr float kHomeOpenY = 230;
constexpr float kMusicOpenY = 135;
constexpr float kPanelMoveSeconds = 1;

constexpr const char* kFinaleParticles = "fullscreenMulti.plist";
constexpr const char* kFinaleChime = "Chaimes_EF 1.mp3";
constexpr float kFinaleSeconds = 3;

// How long the voice of an idle step lasts.
constexpr float kIdleVoiceSeconds = 2.6f;

// The common variant of each activity, by number.
struct Variant {
    const char* screenName;
    float panelSide;
    bool panelOnlyFromSelection = false;
    bool homePulses = false;
};
// A row's place is its activity number minus 1, so the order matters: activity 6 reads row 5, the
// paint view, whose panel needs the selection screen.
constexpr std::array<Variant, 8> kVariants = {{
    {"Tindlewick_BathView", kPanelRight},
    {"Tindlewick_CareView_Tindlewick", kPanelLeft},
    {"Tindlewick_CareView_DressupView", kPanelRight, false, true},
    {"Tindlewick_FoodView", kPanelRight},
    {"Tindlewick_GardenView", kPanelLeft},
    {"Tindlewick_PaintView", kPanelRight, true},
    {"Tindlewick_SleepingView", kPanelRight},
    {"Tindlewick_ToyView", kPanelRight},
}};

// The music item's picture for the current music setting.
const char* musicPicture() { return music == 1 ? kMusicOnPicture : kMusicOffPicture; }

// Scale 1, absolute or in design units.
float unitScale(bool inDesignUnits) { return inDesignUnits ? designScale(1) : 1.0f; }

}  // namespace

ActivityParams activityParams(int activity) {
    // The range is checked before the subtraction, because 0 minus 1 cast to size_t would become a
    // huge index. 0 and 9 both return the default params.
    if (activity < 1 || activity > static_cast<int>(kVariants.size())) return {};
    const Variant& v = kVariants[static_cast<size_t>(activity - 1)];
    return {.activity = activity,
            .screenName = v.screenName,
            .panelSide = v.panelSide,
            .panelOnlyFromSelection = v.panelOnlyFromSelection,
            .homePulses = v.homePulses};
}

// The counter is raised before a step runs, so an idleStart of 1 makes the first tick run step 2.
ActivityLayer::ActivityLayer(const ActivityParams& params)
    : params_(params), idleCounter_(params.idleStart) {}

bool ActivityLayer::init() {
    if (!ScreenLayer::init()) return false;
    setTouchEnabled(true);
    setBackKeyEnabled(true);
    // isComeFromLevel is read once, here. Without a panel menu_ stays null, which is what the
    // panel methods test. The panel comes before build(), so an activity can already use its items
    // there.
    if (params_.panelBuilt && (!params_.panelOnlyFromSelection || isComeFromLevel))
        buildSettingPanel();
    if (!build()) return false;
    GoogleAnalytics::sendScreen(params_.screenName);
    return true;
}

// --- settings panel ---

void ActivityLayer::buildSettingPanel() {
    const kite::Vec2 closed = designPoint(params_.panelSide, kGearY);
    auto item = [&](const char* picture, int tag) {
        kite::MenuItemImage* it =
            kite::MenuItemImage::create(picture, picture, this, &ActivityLayer::Settings);
        it->setTag(tag);
        it->setPosition(closed);
        it->setScale(unitScale(params_.panelInDesignScale));
        return it;
    };
    music_ = item(musicPicture(), kMusicTag);
    home_ = item(kHomePicture, kHomeTag);
    gear_ = item(kGearPicture, kGearTag);
    // Drawing order music, home, gear: the gear covers the stacked items.
    menu_ = kite::Menu::create(music_, home_, gear_);
    menu_->setPosition(designPoint(kMenuX, kMenuY));
    addChild(menu_, kPanelZ);

    panelState_ = PanelState::Closed;
    // Only the volume is set here, and only while music is on; nothing is started.
    if (music == 1) kite::audio().setBackgroundMusicVolume(screenMusicVolume());
    // Closed, the three items lie on one point, so only the gear may take taps there.
    home_->setEnabled(false);
    music_->setEnabled(false);
}

void ActivityLayer::Settings(kite::MenuItemImage* item) {
    switch (item->tag()) {
    case kGearTag:
        kite::audio().playEffect(kClick);
        // The state flips when a move starts, not when it ends, so a gear tap during the 1 s move
        // turns the items back.
        if (panelState_ == PanelState::Closed)
            openSettingPanel();
        else
            closeSettingPanel();
        break;
    case kMusicTag: toggleMusic(); break;
    case kHomeTag: goHome(); break;
    default: break;
    }
}

void ActivityLayer::movePanelItems(float homeY, float musicY) {
    const float x = params_.panelSide;
    // Ends a move still running, so that two moves never pull one item to different heights.
    home_->stopAllActions();
    music_->stopAllActions();
    home_->runAction(bounceTo(kPanelMoveSeconds, x, homeY));
    music_->runAction(bounceTo(kPanelMoveSeconds, x, musicY));
}

void ActivityLayer::openSettingPanel() {
    if (!menu_) return;
    movePanelItems(kHomeOpenY, kMusicOpenY);
    // After the finale has disabled the panel, opening still moves the items but leaves them
    // untappable.
    home_->setEnabled(!panelDisabled_);
    music_->setEnabled(!panelDisabled_);
    panelState_ = PanelState::Open;
}

void ActivityLayer::closeSettingPanel() {
    if (!menu_) return;
    if (params_.homePulses) {
        // Ends a pulse the activity may have started on the home item.
        home_->stopAllActions();
        // Stopping a pulse leaves the item at whatever scale it had reached, so the scale is set
        // back explicitly.
        home_->setScale(unitScale(params_.panelInDesignScale));
        kite::audio().playEffect(kClick);
    }
    movePanelItems(kGearY, kGearY);
    home_->setEnabled(false);
    music_->setEnabled(false);
    panelState_ = PanelState::Closed;
}

void ActivityLayer::showSettingPanel() {
    if (!menu_) return;
    // Only the menu is switched, not its items, so a panel hidden while closed returns with home
    // and music still disabled.
    menu_->setVisible(true);
    menu_->setEnabled(true);
}

void ActivityLayer::hideSettingPanel() {
    if (!menu_) return;
    menu_->setVisible(false);
    menu_->setEnabled(false);
}

void ActivityLayer::disableSettingPanel() {
    if (!menu_) return;
    // Nothing sets this flag back, so it holds for the rest of the layer's life.
    panelDisabled_ = true;
    for (kite::MenuItemImage* item : {music_, home_, gear_}) item->setEnabled(false);
}

void ActivityLayer::showMusicState() {
    const char* picture = musicPicture();
    music_->setNormalImage(picture);
    music_->setPressedImage(picture);
}

void ActivityLayer::toggleMusic() {
    // The switch comes first because showMusicState() picks the picture from the current music
    // setting.
    switchMusic();
    showMusicState();
}

void ActivityLayer::goHome() {
    leave([] {
        kite::audio().stopAllEffects();
        // The click follows stopAllEffects(), which would otherwise cut it off.
        kite::audio().playEffect(kClick);
        return Level_Screen::scene();
    });
}

// --- leaving ---

void ActivityLayer::onBackKey() { Level_Complete(); }

void ActivityLayer::Level_Complete() {
    leave([] {
        kite::audio().stopAllEffects();
        return Level_Screen::scene();
    });
}

// --- finale ---

kite::Node* ActivityLayer::playFinale() {
    const kite::Vec2 at = params_.finalePoint;
    kite::Node* particles =
        spawnParticles(*this, kFinaleParticles, designPoint(at.x, at.y), kFinaleParticleZ);
    if (particles) particles->setScale(unitScale(params_.finaleInDesignScale));
    // The chime loops and its id is not kept; the stopAllEffects() on the way out ends it.
    kite::audio().playEffect(kFinaleChime, true);
    // Progress advances at the start of the finale, so leaving before the 3 s are over still
    // counts.
    advanceProgress(params_.activity);
    disableSettingPanel();
    scheduleOnce(&ActivityLayer::Level_Complete, kFinaleSeconds);
    return particles;
}

// --- voice channel ---

uint32_t ActivityLayer::playVoice(std::string_view file, bool loop) {
    stopVoice();
    voiceId_ = kite::audio().playEffect(file, loop);
    return voiceId_;
}

void ActivityLayer::stopVoice() {
    // An id of 0 is the starting value, before any voice has played.
    if (voiceId_ != 0) kite::audio().stopEffect(voiceId_);
}

void ActivityLayer::longTimeAnimationSound() { stopVoice(); }

// --- idle escalation ---

void ActivityLayer::startIdleTimer() { startIdleTimer(params_.idleInterval); }

void ActivityLayer::startIdleTimer(float interval) {
    schedule(&ActivityLayer::Random_Expression, interval);
}

void ActivityLayer::stopIdleTimer() { unschedule(&ActivityLayer::Random_Expression); }

void ActivityLayer::interruptIdle() {
    // The timer stops before babyRecovers() runs, so an override may arm it again and keep it. The
    // counter is reset afterwards, so the override can still read how far the baby had got.
    stopIdleTimer();
    if (idleCounter_ > 1) babyRecovers();
    idleCounter_ = 1;
}

void ActivityLayer::onTouchesBegan(const kite::TouchList& touches) {
    interruptIdle();
    ScreenLayer::onTouchesBegan(touches);
}

// With the default params and no touch, ticks come 6, 12 and 18 s after arming and give counters
// 2, 3 and 4. Without a baby the counter and voices still advance.
void ActivityLayer::Random_Expression() {
    ++idleCounter_;
    if (baby_) {
        baby_->stopAllActions();
        // The steps queue their animations, so the track is emptied first; otherwise they would
        // line up behind the previous step's loop.
        baby_->clearTrack(0);
    }
    idleStep(idleCounter_);
}

void ActivityLayer::idleStep(int counter) {
    switch (counter) {
    case 2:
        idleReaction("eyeball_rotation_oopps", "Sad_idle_eyeblink", "eyeball_rotation_ooppss.mp3");
        break;
    case 3:
        idleReaction("eyeball_rotation_sad", "Sad_idle_eyeblink", "eyeball_rotation_sad.mp3");
        break;
    case 4: startCrying(); break;
    // Counter 1, reached from an idleStart of 0, passes silently and delays the first reaction by
    // one interval.
    default: break;
    }
}

void ActivityLayer::idleReaction(const char* once, const char* loop, const char* voice) {
    if (baby_) {
        baby_->addAnimation(0, once, false);
        baby_->addAnimation(0, loop, true);
    }
    playVoice(voice, true);
    // The default interval of 6 s is longer than these 2.6 s, so one step's voice ends before the
    // next step starts its own.
    scheduleOnce(&ActivityLayer::longTimeAnimationSound, kIdleVoiceSeconds);
}

void ActivityLayer::startCrying() {
    if (baby_) baby_->addAnimation(0, "crying_ani", true);
    playVoice("crying anidk.m4a", true);
    // With the timer stopped the counter rests at 4 and the crying loops on; the next touch finds
    // it above 1 and calls babyRecovers().
    stopIdleTimer();
}
