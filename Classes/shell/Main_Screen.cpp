// Main_Screen.cpp - the title screen's build, idle motion, touches and back key.
#include "shell/Main_Screen.h"

#include <array>

#include "shell/Level_Screen.h"
#include "audio/audio.h"
#include "shell/clouds.h"
#include "core/actions.h"
#include "core/log.h"
#include "core/random.h"
#include "framework/effects.h"
#include "shell/globals.h"
#include "shell/layout.h"
#include "platform/host_bridge.h"
#include "shell/scene_registry.h"
#include "skeleton/skeleton_node.h"
#include "store/key_value_store.h"

// Builds the title screen, keeps it moving with looping actions and timers, and turns taps into
// sound, music and the way to the selection screen. init() adds the sprites back to front by
// feature and then arms the per-frame zoom poll. Taps arrive in touchBegan(), which hands them to
// a toggle, a wobble or the play button. Pressing play turns touch off and leaves through a timer,
// so the feedback has time to run. The process-wide music switch and LanguageID decide which
// pictures are shown.
TW_REGISTER_SCREEN(Main_Screen);

namespace {

constexpr const char* kSpokenTitle = "tindlewick.mp3";

// The music button's picture for the current music setting.
const char* musicButtonPicture() { return music == 1 ? "sound-on.png" : "sound-off.png"; }

kite::Action* forever(kite::Action* steps) { return kite::RepeatForever::create(steps); }

// The target is in design units and is converted once, when the action is made; a later change of
// window size does not move it.
kite::Action* moveTo(float seconds, float x, float y) {
    return kite::MoveTo::create(seconds, designPoint(x, y));
}

}  // namespace

// The position in the table is the language id, so the order of the names matters: 3 gives
// Spanish.png, while 10 and -1 both give title.png. The negative test has to come before the cast
// to size_t.
const char* titlePictureFor(int languageId) {
    static constexpr std::array<const char*, 10> kTitles = {
        "Chinese(Simplified).png", "French.png", "German.png", "Spanish.png", "Russian.png",
        "Korean.png",              "Japanese.png", "Dutch.png", "Arabic.png", "Hindi.png"};
    if (languageId < 0 || languageId >= static_cast<int>(kTitles.size())) return "title.png";
    return kTitles[static_cast<size_t>(languageId)];
}

void decideLanguage() {
    kite::KeyValueStore& store = kite::KeyValueStore::instance();
    if (store.getBool(kKeyIsLocalAppLanguage)) {
        // The stored id is taken without a range check; titlePictureFor() absorbs a stray value,
        // so a stored 12 still shows title.png.
        LanguageID = store.getInt(kKeyMyMultiLanguageID);
        kite::logLine("LanguageID IsLocalAppLanguage true %d", LanguageID);
    } else {
        LanguageID = 10;
        kite::logLine("LanguageID IsLocalAppLanguage false %d", LanguageID);
    }
    demoClass::My_LanguageCodeIs(10);
}

Main_Screen* Main_Screen::create() { return kite::make<Main_Screen>(); }

kite::Scene* Main_Screen::scene() { return wrapScreen<Main_Screen>("Main_Screen"); }

bool Main_Screen::init() {
    decideLanguage();
    setBackKeyEnabled(true);
    setTouchEnabled(true);
    showHostItems();
    addBackdrop();
    addTitle();
    addToys();
    addPlayButton();
    startClouds(*this);
    addBaby();
    kite::audio().playEffect(kSpokenTitle);
    GoogleAnalytics::sendScreen("Tindlewick_Main_Screen");
    // The zoom poll only starts a change the host has asked for; setupViewZoom() below applies the
    // current zoom at once, so the screen opens at the right height.
    schedule(&Main_Screen::pollZoom);
    setupViewZoom(*this);
    return true;
}

// Single touch, the banner, the promotion's more-button and its home-screen pop-up.
void Main_Screen::showHostItems() {
    demoClass::setMultiTouchOn(false);
    demoClass::Show_Banner();
    demoClass::ZeltPromotion_ShowMoreButton();
    demoClass::ZeltPromotion_ShowHomeScreenPopup(true);
}

// Sky, ground, the baby's shadow and the music button, with the music at its volume.
void Main_Screen::addBackdrop() {
    // The fifth argument is the depth: sky 1, clouds and the single balloon 2, ground and toys 3,
    // title and baby 4. Depth 2 keeps whatever drifts in front of the sky but behind the garden.
    sky_ = addSprite(*this, "sky.png", 512, 384, 1, fullScale());
    ground_ = addSprite(*this, "bg.png", 512, 384, 3, fullScale());
    shadow_ = addSprite(*this, "baby-shadow.png", 427, 294, 3, uniformScale(1.5f));
    addMusicButton();
    kite::audio().setBackgroundMusicVolume(screenMusicVolume());
}

// The language is decided again right before its title picture drops in.
void Main_Screen::addTitle() {
    decideLanguage();
    title_ = addSprite(*this, titlePictureFor(LanguageID), 761, 1500, 4, fullScale());
    // The title starts at y 1500, well above the 768 high design space, and drops to 463. While
    // this runs, touchBegan() ignores taps on it.
    title_->runAction(bounceTo(1.5f, 761, 463));
}

void Main_Screen::addMusicButton() {
    musicButton_ = addSprite(*this, musicButtonPicture(), 1200, 152, 3, uniformScale(1));
    // Starts off the right edge, at x 1200 of 1024. The bounce and the endless pulse and hop are
    // separate actions running side by side, so the button is already lively on its way in.
    musicButton_->runAction(bounceTo(4, 877, 152));
    musicButton_->runAction(forever(kite::Sequence::create(
        pressPulse(), jumpInPlace(2, 10, 2), kite::DelayTime::create(3))));
}

void Main_Screen::addToys() {
    toy_ = addSprite(*this, "toy.png", 987, 270, 3, fullScale());
    toy_->runAction(
        forever(kite::Sequence::create(jumpInPlace(2, 30, 3), kite::DelayTime::create(3))));

    // The car waits where it starts, drives left, turns round and comes back.
    toyCar_ = addSprite(*this, "toy1.png", 1000, 100, 3, fullScale());
    // One round takes 32.5 s: four legs of 8 s and a pause of 0.5 s. From the second round on, the
    // first leg covers just the 27 units from x 973 back to 1000, which reads as waiting.
    toyCar_->runAction(forever(kite::Sequence::create(
        moveTo(8, 1000, 100), moveTo(8, 75, 106), kite::FlipX::create(true), moveTo(8, 550, 229),
        moveTo(8, 973, 94), kite::FlipX::create(false), kite::DelayTime::create(0.5f))));

    secondToy_ = addSprite(*this, "toy-2.png", 19, 195, 3, fullScale());
    gift_ = addSprite(*this, "gift.png", 186, 163, 3, fullScale());

    balloons_ = addSprite(*this, "balloons.png", 904, 535, 3, fullScale());
    // Sways 20 units between x 895 and 915, two seconds each way, starting from 904 in the first
    // round.
    balloons_->runAction(
        forever(kite::Sequence::create(moveTo(2, 895, 535), moveTo(2, 915, 535))));

    // The single balloon's start is left at the origin; its loop brings it in.
    balloon_ = addSprite(*this, "balloon2.png", 0, 0, 2, fullScale());
    // Rises until its centre is at y 800, above the top edge at 768, and is then put back at y 261
    // without a visible glide. Later rounds therefore start from 261, not from the origin.
    balloon_->runAction(forever(kite::Sequence::create(
        moveTo(8, 171, 467), moveTo(8, 178, 800), kite::Place::create(designPoint(178, 261)))));
}

void Main_Screen::addPlayButton() {
    playButton_ = addSprite(*this, "play.png", 1200, 178, 3, uniformScale(1));
    playButton_->runAction(bounceTo(3, 699, 178));
    // Rocks 10 degrees to either side and snaps upright in 0.1 s, a 4.1 s round that runs
    // alongside the slide in from the right.
    playButton_->runAction(forever(kite::Sequence::create(kite::RotateTo::create(2, 10),
                                                          kite::RotateTo::create(2, -10),
                                                          kite::RotateTo::create(0.1f, 0))));
}

void Main_Screen::addBaby() {
    baby_ = addSkeleton(*this, "toy view.json", "toy view.atlas", 360, 111, 4, 0.5f);
    // The direct call gives the baby its first animation; the timer then picks a new one every 5
    // s.
    chooseBabyAnimation();
    schedule(&Main_Screen::chooseBabyAnimation, 5.0f);
}

void Main_Screen::chooseBabyAnimation() {
    struct Choice {
        const char* once;
        const char* loop;
    };
    static constexpr std::array<Choice, 4> kChoices = {{
        {"clapping_ani", "happy_idle_eyeblink"},
        {"final_happy_eyeblink", "happy_idle_eyeblink"},
        {"final_extra_smile", "happy_idle"},
        {"eyeball_rotation_happy", "happy_idle"},
    }};
    // The 4 must match the number of rows in kChoices: a larger draw would read past the table, a
    // smaller one would leave rows unused. The same row may come up twice running.
    const Choice& choice = kChoices[kite::random().uniform(4)];
    playOnceThenLoop(baby_, choice.once, choice.loop);
}

void Main_Screen::pollZoom() { pollViewZoom(*this); }

void Main_Screen::touchBegan(kite::Vec2 point) {
    // The three tests are independent, so a point inside two overlapping boxes triggers both. The
    // title reacts only when it has no action running, which keeps taps from stacking wobbles or
    // repeating the spoken title.
    if (hits(*musicButton_, point)) toggleMusic();
    if (hits(*title_, point) && title_->numberOfRunningActions() == 0) wobbleTitle();
    if (hits(*playButton_, point)) pressPlay();
}

void Main_Screen::toggleMusic() {
    musicButton_->runAction(pressPulse());
    // The switch has to flip before the picture is chosen, because musicButtonPicture() reads it:
    // going from 1 to 0 must show sound-off.png.
    switchMusic();
    musicButton_->setTexture(musicButtonPicture());
}

void Main_Screen::wobbleTitle() {
    kite::audio().playEffect(kSpokenTitle);
    // Five swings of 0.2 s and a rest of 0.5 s make 1.5 s in which further taps on the title are
    // ignored. The swing to 0 leaves it upright.
    title_->runAction(kite::Sequence::create(
        kite::RotateTo::create(0.2f, -10), kite::RotateTo::create(0.2f, 10),
        kite::RotateTo::create(0.2f, -5), kite::RotateTo::create(0.2f, 5),
        kite::RotateTo::create(0.2f, 0), kite::DelayTime::create(0.5f)));
}

void Main_Screen::pressPlay() {
    kite::audio().playEffect("SFX_sparcle tap.mp3");
    // The burst sits 40 design units above the button's position, scaled by hand because
    // position() is already in node units.
    const kite::Vec2 at = playButton_->position() + kite::Vec2{0, 40 * POSY()};
    spawnParticles(*this, "Dirt_Clining_Particals.plist", at, 10);
    // Ends touch for this screen, so a second tap cannot schedule openSelection() again during the
    // 1.3 s wait.
    setTouchEnabled(false);
    playButton_->runAction(kite::Sequence::create(pressPulse(), jumpInPlace(1, 7, 2)));
    kite::audio().playEffect("play button.mp3");
    scheduleOnce(&Main_Screen::openSelection, 1.3f);
}

// Passes the function that builds the selection scene, not a finished scene.
void Main_Screen::openSelection() { leave(&Level_Screen::scene); }

void Main_Screen::onBackKey() {
    kite::logLine("Open Web View......");
    demoClass::BackKey();
}
