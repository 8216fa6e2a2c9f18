// PlayroomLayer.cpp - the playroom scene: its elements, the baby's idle loop and
// boredom, the wants and their celebration, the return from painting and the
// finale. The touches, the toys and the ring pyramid are in PlayroomLayer_touch.cpp.
#include "garden/PlayroomLayer.h"

#include <cstdio>
#include <string>

#include "audio/audio.h"
#include "core/actions.h"
#include "core/log.h"
#include "core/random.h"
#include "framework/effects.h"
#include "particles/particle_system.h"
#include "shell/globals.h"
#include "shell/layout.h"
#include "skeleton/skeleton_node.h"
#include "store/key_value_store.h"

namespace {

// Builds the room from its table and then runs on timers. showThinkingBox opens the bubble for the
// first want not yet met; satisfy closes it and books both the next bubble and the sparkles, and
// the sparkles book the completion check, which passes only when every want is done. Beside this
// run the idle loop, which re-arms itself as an action on the skeleton, and the boredom timer.
// Idle loop, boredom and clapping share animation track 0, so each clears the track and stops the
// skeleton's actions before it starts.
constexpr float kBabyScale = 0.4f;

constexpr float kFirstWantSeconds = 5;
constexpr float kIdleRoundSeconds = 2;
constexpr float kCryAgainSeconds = 1.15f;
constexpr float kPyramidVocalSeconds = 2.7f;
constexpr float kBubbleGrowSeconds = 1;
constexpr float kBubbleShrinkSeconds = 0.2f;
// Counted from the sparkles, not from the met want: after painting they come at 0.1 s, so the
// check runs at about 4.1 s.
constexpr float kCompletionCheckSeconds = 4;
constexpr float kHappySoundSeconds = 2;
constexpr float kClapTouchSeconds = 1.75f;
constexpr float kClapBoredomSeconds = 6;

constexpr const char* kWantParticles = "ToolComplateParticle.plist";
constexpr int kWantParticleZ = 100000;
constexpr const char* kSparkle = "SFX_sparcle tap.mp3";
constexpr const char* kHappySound = "final happy.mp3";

// The idle animations by draw (0..3); in sad mode only the last two are drawn.
constexpr std::array<const char*, 4> kIdleLoops = {"happy_idle", "happy_idle_eyeblink",
                                                   "Sad_idle_eyeblink", "Sad_idle 2"};

}  // namespace

kite::Action* PlayroomLayer::pulse(float low, float high) {
    return kite::RepeatForever::create(
        kite::Sequence::create(kite::ScaleTo::create(0.15f, designScale(low)),
                               kite::ScaleTo::create(0.15f, designScale(high))));
}

kite::Vec2 PlayroomLayer::design(kite::Vec2 p) { return designPoint(p.x, p.y); }

size_t praiseIndex(uint32_t draw, size_t lines) {
    // The product needs 64 bits. With 3 lines, draw 0x80000000 gives 1.5, cut to 1, and the
    // largest draw gives just under 3, cut to 2. With no lines the result is still 0, so the list
    // must not be empty.
    return static_cast<size_t>((static_cast<uint64_t>(draw) * lines) >> 32);
}

PlayroomLayer::PlayroomLayer(const ActivityParams& activity, const PlayroomParams& room)
    : ActivityLayer(activity), room_(room) {}

bool PlayroomLayer::build() {
    isComeFromLevel = false;
    isGardenView = room_.isGarden;
    addElements();
    playSpeech(room_.openingVoice);
    // The elements must exist by now, because a room's entrance works on the baby.
    enter();
    scheduleOnce(&PlayroomLayer::showThinkingBox, kFirstWantSeconds);
    startIdleTimer();
    schedule(&PlayroomLayer::CheckPaintViewOpen);
    return true;
}

// --- elements ---

void PlayroomLayer::addElements() {
    for (const PlayroomElement& e : room_.elements) addElement(e);
}

void PlayroomLayer::addElement(const PlayroomElement& e) {
    switch (e.role) {
    case PlayroomRole::Rings: return addRings();
    case PlayroomRole::Bubble: return addBubble(e);
    case PlayroomRole::Baby: return addBaby(e);
    default: break;
    }
    const bool full = e.role == PlayroomRole::Background;
    kite::Sprite* s = addSprite(*this, e.picture, e.x, e.y, e.z, full ? fullScale() : uniformScale(1));
    s->setAnchorPoint(e.anchor);
    // Each role has one slot, so with several Decor entries element(Decor) returns the one added
    // last.
    byRole_[static_cast<size_t>(e.role)] = s;
    if (e.role == PlayroomRole::Hint) {
        s->setVisible(false);
        s->runAction(pulse(0.7f, 0.8f));
    }
    if (e.role == PlayroomRole::BabyShadow) {
        s->setScale(0);
        s->setOpacity(0);
    }
}

void PlayroomLayer::addRings() {
    auto name = [](const char* pattern, int n) {
        char file[48];
        std::snprintf(file, sizeof file, pattern, n);
        return std::string(file);
    };
    for (int n = 1; n <= kRingCount; ++n) {
        const kite::Vec2 home = room_.rings[n - 1].home;
        loose_[n - 1] = addSprite(*this, name("garden_ringout_%d.png", n), home.x, home.y, 2,
                                  uniformScale(1));
    }
    for (int n = 1; n <= kRingCount; ++n) {
        const kite::Vec2 at = room_.rings[n - 1].shadow;
        shadows_[n - 1] = addSprite(*this, name("garden_ringout_s_%d.png", n), at.x, at.y, 1,
                                    uniformScale(1));
    }
    // Ring 5 is held by its edge instead of its middle, so its table positions mean a different
    // point of the picture than those of rings 1 to 4.
    loose_[kRingCount - 1]->setAnchorPoint({0.5f, 0});
    shadows_[kRingCount - 1]->setAnchorPoint({0.4f, 0});
    for (int n = 1; n <= kRingCount; ++n) {
        // Stacked rings get z 3 to 7, so a later ring is drawn over an earlier one and all of them
        // over the garden's pole at z 2. They wait at opacity 0.
        stacked_[n - 1] = addSprite(*this, name("garden_ringin_%d.png", n), 0, 0, n + 2, uniformScale(1));
        stacked_[n - 1]->setOpacity(0);
    }
}

void PlayroomLayer::addBubble(const PlayroomElement& e) {
    kite::Sprite* bubble = addSprite(*this, e.picture, e.x, e.y, e.z, uniformScale(1));
    bubble->setAnchorPoint(e.anchor);
    // The picture is a child of the bubble, so scaling the bubble to 0 hides both until
    // showThinkingBox grows it.
    bubble->setScale(0);
    byRole_[static_cast<size_t>(PlayroomRole::Bubble)] = bubble;
    const kite::Size size = bubble->contentSize();
    // This is only a starting picture, replaced with each want, but it requires a room with at
    // least one want.
    bubblePicture_ = kite::Sprite::create(room_.wants.front().bubblePicture);
    bubblePicture_->setPosition(size.width * 0.5f, size.height * 0.67f);
    bubble->addChild(bubblePicture_, 1);
}

void PlayroomLayer::addBaby(const PlayroomElement& e) {
    // The skeleton file "<name>.json" comes with its atlas "<name>.atlas".
    std::string atlas(e.picture);
    // Swaps the last five characters: "toy view.json" has 13, so the first 8 stay and the result
    // is "toy view.atlas". The name must really end in ".json".
    atlas.replace(atlas.size() - 5, 5, ".atlas");
    kite::SkeletonNode* rig = addSkeleton(*this, e.picture, atlas, e.x, e.y, e.z, kBabyScale);
    rig->setToSetupPose();
    rig->addEmptyAnimation(0);
    setBaby(rig);
}

kite::Vec2 PlayroomLayer::homeOf(PlayroomRole role) const {
    for (const PlayroomElement& e : room_.elements)
        if (e.role == role) return {e.x, e.y};
    return {};
}

// --- the baby's idle loop and boredom ---

void PlayroomLayer::CallingIdealExpression() {
    kite::SkeletonNode* rig = baby();
    rig->stopAllActions();
    rig->clearTrack(0);
    rig->setToSetupPose();
    rig->addEmptyAnimation(0);
    char_ideal();
}

void PlayroomLayer::char_ideal() {
    kite::SkeletonNode* rig = baby();
    // In such a room every round turns touches back on, so code that switches them off for longer
    // must also stop this loop, as char_clapping does.
    if (room_.idleRoundRefreshes) setTouchEnabled(true);
    rig->clearTrack(0);
    rig->addEmptyAnimation(0);
    // Ends a round still waiting from an earlier call, so two idle loops never run side by side.
    rig->stopAllActions();
    if (room_.idleRoundRefreshes) rig->setToSetupPose();
    uint32_t draw = kite::random().next32() & 3;
    // Sad mode draws again: 2 plus 0 or 1 picks one of the last two loops.
    if (sadMode_) draw = 2 + (kite::random().next32() & 1);
    stopVoice();
    rig->addAnimation(0, kIdleLoops[draw], false);
    rig->runAction(kite::Sequence::create(kite::DelayTime::create(kIdleRoundSeconds),
                                          kite::CallFunc::create(this, &PlayroomLayer::char_ideal)));
}

void PlayroomLayer::Random_Expression() {
    // Stays set until a want is met; going back to the idle loop does not clear it.
    sadMode_ = true;
    const int counter = idleCounter() + 1;
    setIdleCounter(counter);
    // A tick that only counts (the toy room's counter starts at 0) leaves the baby
    // as it is.
    if (counter < 2) return;
    kite::SkeletonNode* rig = baby();
    rig->stopAllActions();
    rig->clearTrack(0);
    rig->addEmptyAnimation(0);
    idleStep(counter);
}

void PlayroomLayer::idleStep(int counter) {
    if (counter != 4) {
        ActivityLayer::idleStep(counter);  // oops (2) and sad (3)
        // Arms the crying sound once per sad step: the first crying tick uses the flag up, and
        // later ones only queue the animation.
        if (counter == 3) cryPending_ = true;
        return;
    }
    // Crying is queued again every 1.15 s; its sound starts once and loops.
    setIdleCounter(3);
    baby()->addAnimation(0, "crying_ani", false);
    kite::logLine("stuck");
    stopIdleTimer();
    startIdleTimer(kCryAgainSeconds);
    if (cryPending_) {
        cryPending_ = false;
        playVoice("crying anidk.m4a", true);
    }
}

void PlayroomLayer::restartBoredom() {
    stopIdleTimer();
    if (room_.restartCountsFromOne) setIdleCounter(1);
    startIdleTimer();
}

void PlayroomLayer::returnToIdleAfter(float seconds) {
    // The wait is an action on the skeleton, so whatever stops the skeleton's actions, such as
    // clapping, also cancels the return to idle.
    baby()->runAction(kite::Sequence::create(
        kite::DelayTime::create(seconds),
        kite::CallFunc::create(this, &PlayroomLayer::CallingIdealExpression)));
}

void PlayroomLayer::shakeHead(bool pole) {
    scheduleOnce(&PlayroomLayer::SetTouchOn, 2);
    kite::SkeletonNode* rig = baby();
    rig->clearTrack(0);
    rig->addEmptyAnimation(0);
    rig->stopAllActions();
    playVoice("a aw.mp3", false);
    // Comes last because the room's hook may start an action on the skeleton, which the
    // stopAllActions above would end.
    afterHeadShake(pole);
}

// --- touch switches ---

void PlayroomLayer::setTouchON() {
    touchAllowed_ = true;
    if (!room_.splitTouchSwitches) setTouchEnabled(true);
}

void PlayroomLayer::SetTouchOn() {
    if (!room_.splitTouchSwitches) touchAllowed_ = true;
    setTouchEnabled(true);
}

// --- wants ---

bool PlayroomLayer::allDone() const {
    // Wants count from 1, and only those the room has are checked, so the garden ignores the
    // horse's slot.
    for (int w = 1; w <= wantCount(); ++w)
        if (!done_[w]) return false;
    return true;
}

void PlayroomLayer::stopPrompts() {
    for (uint32_t id : prompts_)
        if (id != 0) kite::audio().stopEffect(id);
}

void PlayroomLayer::stopSpeech() {
    if (speechId_ != 0) kite::audio().stopEffect(speechId_);
}

// Overwrites the id of the line before, which can then no longer be stopped; call stopSpeech first
// if that line may still be playing.
void PlayroomLayer::playSpeech(const char* file) { speechId_ = kite::audio().playEffect(file); }

void PlayroomLayer::showThinkingBox() {
    // Also guards the search below: at least one want is open, so the loop stops inside the array.
    if (allDone()) return;
    want_ = 1;
    while (done_[want_]) ++want_;
    if (want_ == kRingsWant) looseRing(1)->runAction(pulse(0.9f, 1));
    const PlayroomWantInfo& info = room_.wants[static_cast<size_t>(want_ - 1)];
    bubblePicture_->setTexture(info.bubblePicture);
    stopPrompts();
    stopSpeech();
    prompts_[want_] = kite::audio().playEffect(info.prompt);
    if (want_ == kRingsWant) scheduleOnce(&PlayroomLayer::vocalForpyramid, kPyramidVocalSeconds);
    wantShown();
    element(PlayroomRole::Bubble)
        ->runAction(kite::EaseBackOut::create(
            kite::ScaleTo::create(kBubbleGrowSeconds, designScale(1))));
}

void PlayroomLayer::vocalForpyramid() {
    stopPrompts();
    stopSpeech();
    playSpeech("insert the rings to make pyramid .mp3");
}

void PlayroomLayer::satisfy(int want, kite::Vec2 at, float sparkleDelay, bool clap) {
    // Set before the next bubble is booked, so showThinkingBox skips this want when it runs.
    done_[want] = true;
    sadMode_ = false;
    element(PlayroomRole::Bubble)->runAction(kite::ScaleTo::create(kBubbleShrinkSeconds, 0));
    scheduleOnce(&PlayroomLayer::showThinkingBox, room_.nextWantSeconds);
    // The particles are made now but join the scene only in ShowEventPRT; until then wantParticle_
    // keeps them alive.
    wantParticle_ = kite::ParticleSystem::create(kWantParticles);
    wantParticle_->setPosition(design(at));
    scheduleOnce(&PlayroomLayer::ShowEventPRT, sparkleDelay);
    if (clap) char_clapping();
}

// --- celebration ---

void PlayroomLayer::char_clapping() {
    setTouchEnabled(false);
    touchAllowed_ = false;
    // A head shake's SetTouchOn still due must not turn touches on during the
    // celebration.
    unschedule(&PlayroomLayer::SetTouchOn);
    kite::SkeletonNode* rig = baby();
    rig->clearTrack(0);
    rig->setToSetupPose();
    rig->addEmptyAnimation(0);
    rig->stopAllActions();
    playVoice("BABY clapping ani.mp3", true);
    rig->addAnimation(0, "clapping_ani", false);
    scheduleOnce(&PlayroomLayer::HappyidleSound, kHappySoundSeconds);
    rig->addAnimation(0, room_.clapLoop, true);
    scheduleOnce(&PlayroomLayer::setTouchON, kClapTouchSeconds);
    // The boredom tick after 6 s raises this to 2 and so starts at the first visible step.
    // Random_Expression is virtual, so the timer reaches this class's override.
    setIdleCounter(1);
    if (room_.clapIdleRepeats)
        startIdleTimer(kClapBoredomSeconds);
    else
        scheduleOnce(&ActivityLayer::Random_Expression, kClapBoredomSeconds);
}

void PlayroomLayer::HappyidleSound() { playVoice(kHappySound, true); }

void PlayroomLayer::ShowEventPRT() {
    scheduleOnce(&PlayroomLayer::levelComplatePRT, kCompletionCheckSeconds);
    kite::audio().playEffect(kSparkle);
    // Emptied after use, so a second call without a newly met want adds no particles.
    if (wantParticle_) {
        wantParticle_->setScale(designScale(1));
        addChild(wantParticle_.get(), kWantParticleZ);
        wantParticle_.reset();
    }
    stopPrompts();
    stopSpeech();
    kite::audio().playEffect(kSparkle);
    playSpeech(room_.praise[praiseIndex(kite::random().next32(), room_.praise.size())]);
}

// --- painting ---

void PlayroomLayer::CheckPaintViewOpen() {
    // A reference, so that clearing it below changes the global flag itself.
    bool& painted = room_.isGarden ? GardenViewPaint : ToyViewPaint;
    if (!painted) return;
    // Cleared first, because this check runs every frame and would otherwise celebrate the same
    // painting again and again.
    painted = false;
    satisfy(kSlateWant, homeOf(PlayroomRole::Slate), 0.1f);
}

// --- finale ---

void PlayroomLayer::levelComplatePRT() {
    // Runs after each met want and does nothing until the last one is done.
    if (!allDone()) return;
    unschedule(&PlayroomLayer::showThinkingBox);
    playFinale();
    stopIdleTimer();
    kite::SkeletonNode* rig = baby();
    rig->clearTrack(0);
    rig->addEmptyAnimation(0);
    // Stopping the idle loop here also keeps its rounds from turning touches on again after the
    // finale switches them off.
    rig->stopAllActions();
    rig->setToSetupPose();
    rig->addEmptyAnimation(0);
    playVoice(kHappySound, true);
    rig->setAnimation(0, "final_happy", true);
    if (room_.storesLevelDone) {
        kite::KeyValueStore& store = kite::KeyValueStore::instance();
        store.setBool(kKeyLevelDone1, true);
        store.flush();
    }
    setTouchEnabled(false);
}
