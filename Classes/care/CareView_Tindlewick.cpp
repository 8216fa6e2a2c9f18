// CareView_Tindlewick.cpp - the care scene: its elements, the marks on the baby's
// bones, the mood loops, crying and the completion. The tools are in
// CareView_tools.cpp.
#include "care/CareView_Tindlewick.h"

#include "audio/audio.h"
#include "core/actions.h"
#include "core/director.h"
#include "core/random.h"
#include "framework/effects.h"
#include "shell/layout.h"
#include "shell/scene_registry.h"
#include "skeleton/skeleton_node.h"
#include "utils/SkeletonSprite.h"

TW_REGISTER_SCREEN(CareView_Tindlewick);

namespace {

constexpr float kSquare = 10;        // side of a sore's or the nose's hit square
constexpr float kCrySeconds = 25;    // no touch for this long and the baby cries
constexpr float kFinaleDelay = 5;    // from the completing touch end to the finale
constexpr const char* kHint = "CAREhintCircle.png";

// --- the marks on the baby's bones ---

struct SoreSpot {
    const char* bone;
    float dx, dy;  // offset from the bone, design units
    float hx, hy;  // lower-left corner of the hit square, design units
};

constexpr std::array<SoreSpot, kSoreCount> kSoreSpots = {{
    {"left_eyebro", 70, -10, 513, 613},
    {"right_ear", -110, -150, 636, 418},
    {"right_ear", -65, -60, 668, 480},
    {"left_ear", 65, -125, 429, 434},
    {"face", -15, 5, 532, 376},
    {"body", 53, 215, 577, 332},
    {"body", -6, 178, 540, 309},
    {"body", -80, 160, 488, 297},
    {"body", 50, 140, 577, 284},
}};

constexpr const char* kNoseBone = "Untitled-1dd";
constexpr std::array<kite::Vec2, 2> kMucusOffsets = {{{-15, 53}, {5, 53}}};
constexpr kite::Vec2 kNoseHintOffset{-5, 53};
constexpr kite::Vec2 kNoseCorner{550, 463};

// --- layer elements ---

constexpr std::array<kite::Vec2, 4> kFlowerPlaces = {{{522, 231}, {561, 230}, {518, 209}, {555, 209}}};
constexpr std::array<kite::Vec2, 2> kPowderPlaces = {{{564, 311}, {508, 301}}};

// Forever: scale to `a` u in `seconds`, then to `b` u in `seconds`.
kite::Action* pulseForever(float seconds, float a, float b) {
    return kite::RepeatForever::create(
        kite::Sequence::create(kite::ScaleTo::create(seconds, designScale(a)),
                               kite::ScaleTo::create(seconds, designScale(b))));
}

// --- mood loops ---

// The draws r of 0..15 that give one outcome, as a bit set.
constexpr uint16_t draws(int from, int to) {
    uint16_t bits = 0;
    for (int r = from; r <= to; ++r) bits = static_cast<uint16_t>(bits | (1u << r));
    return bits;
}

}  // namespace

// One outcome of a mood loop's draw: the animation set (or queued) on track 0, the
// voice that plays looping with it (or none) and the wait before the loop runs again.
struct CareView_Tindlewick::MoodDraw {
    uint16_t draws;
    bool queue;
    const char* animation;
    bool loop;
    const char* voice;
    float seconds;
};

struct CareView_Tindlewick::MoodLoop {
    uint32_t n;  // r = random % n
    std::array<MoodDraw, 4> outcomes;
};

namespace {

using Loop = CareView_Tindlewick::MoodLoop;
constexpr const char* kHappyVoice = "final happy.mp3";

constexpr Loop kSadDirtyDiper{10, {{
    {draws(2, 6), false, "Sad idle_(dirty dyper)", true, nullptr, 4.2f},
    {draws(0, 1) | draws(7, 9), false, "Sad idle_eyeblink_(dirty dyper)", true, nullptr, 4.6f},
}}};

constexpr Loop kSadWithoutDiper{9, {{
    {draws(0, 0), true, "eyeball_rotation_sad_(without dyper)", false, "eyeball_rotation_sad.mp3", 3},
    {draws(1, 3), false, "Sad idle_eyeblink_(without dyper)", true, nullptr, 4.4f},
    {draws(4, 8), false, "Sad idle_(without dyper)", true, nullptr, 4.2f},
}}};

constexpr Loop kSed{9, {{
    {draws(0, 5), true, "Sad idle", true, nullptr, 4},
    {draws(6, 8), false, "Sad idle_eyeblink", false, nullptr, 3},
}}};

constexpr Loop kHappyClnDiper{9, {{
    {draws(0, 2), false, "final_happy", true, kHappyVoice, 4.4f},
    {draws(3, 3), false, "happy_idle_eyeblink", true, nullptr, 4},
    {draws(4, 5), false, "final_happy_eyeblink", true, kHappyVoice, 4},
    {draws(6, 8), false, "happy_idle", true, nullptr, 4.1f},
}}};

}  // namespace

CareView_Tindlewick::CareView_Tindlewick()
    : ActivityLayer([] {
          ActivityParams p = activityParams(2);
          p.panelInDesignScale = true;
          p.finaleInDesignScale = true;
          p.finalePoint = {384, 1030};
          return p;
      }()) {}

CareView_Tindlewick* CareView_Tindlewick::create() { return kite::make<CareView_Tindlewick>(); }

kite::Scene* CareView_Tindlewick::scene() {
    return wrapScreen<CareView_Tindlewick>("CareView_Tindlewick");
}

kite::Rect CareView_Tindlewick::noseSquare() {
    return {designPoint(kNoseCorner.x, kNoseCorner.y), {POSX() * kSquare, POSY() * kSquare}};
}

bool CareView_Tindlewick::build() {
    kite::audio().playEffect("hey the baby is sick let's help him.mp3");
    state_ = CareState{};
    addSprite(*this, "tindlewicki-pad.png", 512, 384, 0, fullScale());
    addPanelElements();
    addBaby();
    addBoneSprites();
    addToolElements();
    armCrying();
    return true;
}

namespace {

// A picture at design position `at`, z, scale `u` design units; hidden when asked.
kite::Sprite* place(kite::Node& layer, const char* picture, kite::Vec2 at, int z, float u,
                    bool shown = true) {
    kite::Sprite* sprite = addSprite(layer, picture, at.x, at.y, z, uniformScale(u));
    sprite->setVisible(shown);
    return sprite;
}

}  // namespace

void CareView_Tindlewick::addPanelElements() {
    place(*this, "CAREpannal.png", {953, 419}, 0, 1);
    tissueBox_ = place(*this, "CAREtissuePnl.png", {951, 625}, 0, 1);
    tube_ = place(*this, "CAREtubePnl.png", {942, 480}, 0, 1);
    diaperPack_ = place(*this, "CAREDiperPnl.png", {950, 355}, 0, 1);
    powderTin_ = place(*this, "CAREpowderPnl.png", {947, 232}, 0, 1);
    place(*this, "CAREDustbeenshadow.png", {82, 194}, 0, 1);
    dustbin_ = place(*this, "CAREdust-been.png", {84, 188}, 0, 1);
    dustbinMouth_ = place(*this, "CAREDustOpen.png", {16, 196}, 0, 1, false);
    dustbinMouth_->setAnchorPoint({0, 0});
}

void CareView_Tindlewick::addBaby() {
    kite::SkeletonNode* baby =
        addSkeleton(*this, "care view.json", "care view.atlas", 545, 57, 0, 0.65f);
    baby->setSlotsToSetupPose();
    setBaby(baby);
    funSadDirtyDiper();
}

void CareView_Tindlewick::addBoneSprites() {
    kite::SkeletonNode* rig = baby();
    // A mark on `bone` at a design-unit offset; never follows the bone's scale.
    auto mark = [rig](const char* picture, const char* bone, kite::Vec2 offset, bool turns) {
        SkeletonSprite* sprite = SkeletonSprite::create(picture, rig);
        sprite->CanUpdateScaling(false);
        sprite->CanUpdateRotation(turns);
        sprite->setScale(kCareMarkScale);
        sprite->AttachBone(bone, POSX() * offset.x, POSY() * offset.y);
        return sprite;
    };
    for (size_t i = 0; i < mucus_.size(); ++i)
        mucus_[i] = mark("CAREdrop.png", kNoseBone, kMucusOffsets[i], true);
    noseHint_ = mark(kHint, kNoseBone, kNoseHintOffset, true);
    noseHint_->setScale(0.3f);
    noseHint_->setOpacity(0);
    pulseNoseHint();
    for (size_t i = 0; i < kSoreCount; ++i) {
        const SoreSpot& s = kSoreSpots[i];
        spots_[i].sore = mark("CAREtubeinjure.png", s.bone, {s.dx, s.dy}, true);
        spots_[i].square = {designPoint(s.hx, s.hy), {POSX() * kSquare, POSY() * kSquare}};
    }
    for (size_t i = 0; i < kSoreCount; ++i) {
        const SoreSpot& s = kSoreSpots[i];
        spots_[i].cream = mark("CAREcream.png", s.bone, {s.dx, s.dy}, false);
        spots_[i].cream->setVisible(false);
    }
    for (size_t i = 0; i < kSoreCount; ++i) {
        const SoreSpot& s = kSoreSpots[i];
        spots_[i].hint = mark(kHint, s.bone, {s.dx, s.dy}, true);
        spots_[i].hint->setVisible(false);
        spots_[i].hint->runAction(pulseForever(1, 0.4f, 0.5f));
    }
}

void CareView_Tindlewick::pulseNoseHint() { noseHint_->runAction(pulseForever(0.5f, 0.4f, 0.5f)); }

void CareView_Tindlewick::addToolElements() {
    tissueHand_ = place(*this, "CAREpaper.png", {951, 625}, 0, 0);
    for (size_t i = 0; i < flowers_.size(); ++i) {
        flowers_[i] = place(*this, "CAREflower.png", kFlowerPlaces[i], 0, 1, false);
        flowers_[i]->runAction(kite::RepeatForever::create(kite::RotateBy::create(0.3f, 20)));
    }
    openTube_ = place(*this, "CAREopen-tube.png", {951, 625}, 2, 0);
    openTube_->setAnchorPoint({0.25f, 0.15f});
    toolTip_ = place(*this, kHint, {951, 625}, 0, 0.1f, false);
    for (size_t i = 0; i < powderHints_.size(); ++i) {
        powderHints_[i] = place(*this, kHint, kPowderPlaces[i], 0, 0.4f, false);
        powderHints_[i]->runAction(pulseForever(1, 0.4f, 0.3f));
    }
    for (size_t i = 0; i < powderMarks_.size(); ++i)
        powderMarks_[i] = place(*this, "CAREpowder.png", kPowderPlaces[i], 0, 0);
    powderHand_ = place(*this, "CAREpowderbox.png", {947, 232}, 0, 0);
    hintHand_ = place(*this, "CAREhand.png", {532, 233}, 3, 0.6f, false);
    dirtyDiaper_ = place(*this, "CAREdaiper.png", {539, 233}, 1, 0);
    diaperSpot_ = place(*this, kHint, {541, 226}, 0, 0.7f, false);
}

// --- moods ---

void CareView_Tindlewick::resetBaby() {
    kite::SkeletonNode* rig = baby();
    rig->stopAllActions();
    rig->clearTrack(0);
    rig->setToSetupPose();
}

void CareView_Tindlewick::runMoodLoop(const MoodLoop& loop, void (CareView_Tindlewick::*self)()) {
    resetBaby();
    const uint32_t r = kite::random().uniform(loop.n);
    stopVoice();
    for (const MoodDraw& d : loop.outcomes) {
        if ((d.draws & (1u << r)) == 0) continue;
        if (d.queue)
            baby()->addAnimation(0, d.animation, d.loop);
        else
            baby()->setAnimation(0, d.animation, d.loop);
        if (d.voice) playVoice(d.voice, true);
        baby()->runAction(kite::Sequence::create(kite::DelayTime::create(d.seconds),
                                                 kite::CallFunc::create(this, self)));
        return;
    }
}

void CareView_Tindlewick::funSadDirtyDiper() {
    runMoodLoop(kSadDirtyDiper, &CareView_Tindlewick::funSadDirtyDiper);
}

void CareView_Tindlewick::funSadWithoutDiper() {
    runMoodLoop(kSadWithoutDiper, &CareView_Tindlewick::funSadWithoutDiper);
}

void CareView_Tindlewick::funsed() { runMoodLoop(kSed, &CareView_Tindlewick::funsed); }

void CareView_Tindlewick::funHappyClnDiper() {
    runMoodLoop(kHappyClnDiper, &CareView_Tindlewick::funHappyClnDiper);
}

// --- crying ---

void CareView_Tindlewick::armCrying() { scheduleOnce(&CareView_Tindlewick::funcrying, kCrySeconds); }

void CareView_Tindlewick::funcrying() {
    if (state_.diaperPromptStage == 2) return;
    playVoice("crying anidk.m4a", true);
    resetBaby();
    baby()->setAnimation(0, state_.diaperState == 3 ? "crying_ani" : "crying ani_(dirty dyper)",
                         true);
    state_.isCrying = 1;
}

// The first steps of every touch begin: no crying while the child plays, and a
// crying baby goes back to the mood of its diaper.
void CareView_Tindlewick::recoverFromTouch() {
    unschedule(&CareView_Tindlewick::funcrying);
    unschedule(&CareView_Tindlewick::funsed);
    if (state_.isCrying != 1) return;
    if (state_.dirtyDiaperState == 2)
        funSadWithoutDiper();
    else if (state_.diaperState == 3)
        state_.tubeState == 2 ? funHappyClnDiper() : funsed();
    else if (state_.dirtyDiaperState == 0)
        funSadDirtyDiper();
    state_.isCrying = 0;
}

// Touches come back. When the touch that switched them off has already been lifted,
// its end never reached the scene: arm the crying timer it would have armed. A
// finger still down will deliver its end, which arms it.
void CareView_Tindlewick::settouch() {
    setTouchEnabled(true);
    const bool lifted = kite::Director::instance().input().activeTouches() == 0;
    if (touchEndSwallowed_ && lifted && state_.isCrying == 0) armCrying();
    touchEndSwallowed_ = false;
}

// --- completion ---

void CareView_Tindlewick::checkCompletion() {
    const CareState& s = state_;
    if (s.tissueDone == 1 && s.powderSpotDone[0] == 1 && s.powderSpotDone[1] == 1 &&
        s.diaperState == 3)
        scheduleOnce(&CareView_Tindlewick::fullScreenParticle, kFinaleDelay);
}

void CareView_Tindlewick::fullScreenParticle() {
    for (int healed : state_.spotHealed)
        if (healed != 1) return;
    kite::audio().stopAllEffects();
    playVoice(kHappyVoice, true);
    unscheduleAllTimers();
    kite::SkeletonNode* rig = baby();
    rig->stopAllActions();
    rig->clearTrack(0);
    rig->setEmptyAnimation(0);
    rig->setToSetupPose();
    rig->addAnimation(0, "final_happy", true);
    kite::audio().playEffect("SFX_sparcle tap.mp3");
    showSettingPanel();
    setTouchEnabled(false);
    playFinale();
}
