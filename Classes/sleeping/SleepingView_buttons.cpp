// SleepingView_buttons.cpp - the sleeping scene's touches: taps on the carousel and
// the shaker toy, the three buttons with their cycles, sparkles and praise, and
// the chance of a happy baby after a press.
#include <array>
#include <cstdio>
#include <string>

#include "audio/audio.h"
#include "core/actions.h"
#include "core/random.h"
#include "framework/effects.h"
#include "particles/particle_system.h"
#include "shell/layout.h"
#include "skeleton/skeleton_node.h"
#include "sleeping/SleepingView.h"

namespace {

constexpr const char* kTapSound = "tap button.mp3";
constexpr const char* kSparkleSound = "SFX_sparcle tap.mp3";
constexpr const char* kSparkles = "clean.plist";
constexpr const char* kSoundsGood = "SleepingView_sounds good .mp3";
constexpr int kSparkleZ = 50;
constexpr int kCarouselZ = 10;
constexpr float kTapBlockSeconds = 1;  // a tapped toy or carousel turns back to 0 meanwhile

// Spoken after a press by r = random % 15; the shaker and the carousel use the
// first three rows, the bed sheet all five.
constexpr std::array<const char*, 5> kPraise = {
    "SleepingView_baby likes it .mp3", "SleepingView_good choice .mp3",
    "SleepingView_great 1 .mp3",       "SleepingView_nice color .mp3",
    "SleepingView_looks so colorful .mp3"};
constexpr int kPraiseForToys = 3;
constexpr int kPraiseForSheets = 5;

// Carousel N (1..5): where it hangs, design units.
constexpr std::array<kite::Vec2, 5> kCarouselPlaces = {{
    {495, 437}, {495, 514}, {495, 575}, {495, 537}, {495, 492}}};

std::string numbered(const char* format, int n) {
    char name[64];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

// The next index of a cycle 1..count.
int next(int index, int count) { return index % count + 1; }

// One in ten taps is praised.
void maybeSoundsGood() {
    if (kite::random().uniform(10) == 2) kite::audio().playEffect(kSoundsGood);
}

}  // namespace

void SleepingView::touchBegan(kite::Vec2 point) {
    tapCarousel(point);
    tapShaker(point);
    if (hits(*shakerButton_, point))
        pressShakerButton();
    else if (hits(*carouselButton_, point))
        pressCarouselButton();
    else if (hits(*bedButton_, point))
        pressBedButton();
}

// --- taps on the toys ---

void SleepingView::tapCarousel(kite::Vec2 point) {
    if (!carousel_ || state_.carouselIndex == kNoCarousel || !hits(*carousel_, point) ||
        carousel_->numberOfRunningActions() != 0)
        return;
    carousel_->runAction(kite::RotateTo::create(kTapBlockSeconds, 0));
    Single_Activity_Done_Animation();
    kite::audio().playEffect("wind chimes tap.mp3");
    maybeSoundsGood();
}

void SleepingView::tapShaker(kite::Vec2 point) {
    // Its endless rocking is the one action of an idle toy.
    if (!toy_->isVisible() || !hits(*toy_, point) || toy_->numberOfRunningActions() != 1) return;
    Single_Activity_Done_Animation();
    toy_->runAction(kite::RotateTo::create(kTapBlockSeconds, 0));
    kite::audio().playEffect(numbered("toy shaker %d.mp3", state_.shakerIndex));
    maybeSoundsGood();
}

// --- the buttons ---

// What every press does first: its flag, the rocking woken up, the button's pulse.
void SleepingView::press(kite::Sprite* button, bool& flag) {
    flag = true;
    state_.rockCount = 0;
    sleepParticles_->setScale(0);
    tiltHint_->setScale(designScale(1));
    schedule(&SleepingView::update, kRockingInterval);
    button->stopAllActions();
    button->setScale(POSX(), POSY());
    button->runAction(kite::Sequence::create(kite::ScaleTo::create(0.15f, 0.9f * POSX(), 0.9f * POSY()),
                                             kite::ScaleTo::create(0.15f, POSX(), POSY())));
}

void SleepingView::pressShakerButton() {
    press(shakerButton_, state_.shakerChosen);
    toy_->setVisible(true);
    state_.shakerIndex = next(state_.shakerIndex, kNoShaker);
    toy_->setTexture(numbered("Sleeping_Toy_%d.png", state_.shakerIndex));
    if (state_.shakerIndex == kNoShaker) {
        toy_->setVisible(false);
        kite::audio().stopAllEffects();
        kite::audio().playEffect(kTapSound);
        return;
    }
    reactionChance();
    kite::audio().playEffect(kSparkleSound);
    sparkle(351, 410, 0.5f);
    kite::audio().playEffect(kTapSound);
    praise(kPraiseForToys);
}

void SleepingView::pressCarouselButton() {
    press(carouselButton_, state_.carouselChosen);
    state_.carouselIndex = next(state_.carouselIndex, kNoCarousel);
    if (state_.carouselIndex == kNoCarousel) {
        kite::audio().stopAllEffects();
        kite::audio().playEffect(kTapSound);
        if (carousel_) carousel_->removeFromParent();
        carousel_ = nullptr;
        return;
    }
    reactionChance();
    kite::audio().playEffect(kTapSound);
    praise(kPraiseForToys);
    showCarousel(state_.carouselIndex);
}

// Carousel n (1..5) replaces the one shown, turning at half speed, with sparkles.
void SleepingView::showCarousel(int n) {
    if (carousel_) carousel_->removeFromParent();
    const kite::Vec2 at = kCarouselPlaces[static_cast<size_t>(n - 1)];
    carousel_ = addSkeleton(*this, numbered("hanger_%d.json", n), numbered("hanger_%d.atlas", n),
                            at.x, at.y, kCarouselZ, 1);
    carousel_->setAnimation(0, numbered("hanger_%d", n), true);
    carousel_->setTimeScale(0.5f);
    kite::audio().playEffect(kSparkleSound);
    sparkle(at.x, at.y, 1.25f);
}

void SleepingView::pressBedButton() {
    press(bedButton_, state_.bedChanged);
    state_.sheetIndex = next(state_.sheetIndex, kSheetCount);
    sheet_->setTexture(numbered("Sleeping_BedSheet_%d.png", state_.sheetIndex));
    reactionChance();
    Item_Change_Particle();
    kite::audio().playEffect(kTapSound);
    praise(kPraiseForSheets);
}

void SleepingView::Item_Change_Particle() {
    kite::audio().playEffect(kSparkleSound);
    sparkle(625, 384, 1.25f);
}

// --- reactions ---

// A sad baby always cheers up; otherwise one press in three makes it happy.
void SleepingView::reactionChance() {
    kite::audio().stopAllEffects();
    if (state_.babySad) {
        Single_Activity_Done_Animation();
        state_.babySad = false;
    } else if (kite::random().uniform(3) == 1) {
        Single_Activity_Done_Animation();
    }
}

void SleepingView::sparkle(float x, float y, float scale) {
    clean_ = static_cast<kite::ParticleSystem*>(
        spawnParticles(*this, kSparkles, designPoint(x, y), kSparkleZ));
    clean_->setScale(designScale(scale));
}

void SleepingView::praise(int rows) {
    const uint32_t r = kite::random().uniform(15);
    if (r < static_cast<uint32_t>(rows)) kite::audio().playEffect(kPraise[r]);
}
