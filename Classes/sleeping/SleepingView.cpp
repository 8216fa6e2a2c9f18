// SleepingView.cpp - the sleeping scene: its elements, the tilt hint, the idle
// timeline, the happy reaction, the rocking and the completion. The buttons and the
// taps on the toys are in SleepingView_buttons.cpp.
#include "sleeping/SleepingView.h"

#include <array>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "core/actions.h"
#include "core/frame_animation.h"
#include "core/log.h"
#include "core/random.h"
#include "framework/effects.h"
#include "particles/particle_system.h"
#include "shell/globals.h"
#include "shell/layout.h"
#include "shell/scene_registry.h"
#include "skeleton/skeleton_node.h"
#include "utils/SoundAction.h"

// Runs the baby's bedtime as a set of timers and actions over one shared SleepingState. build()
// creates the nodes and then starts the timers: update() turns stored tilt samples into rocks,
// Random_Expression() plays the idle timeline, and checkToolComplete() watches the flags. Timeline
// steps run on the layer and reaction sounds on the backdrop, so stopping one node's actions
// leaves the other's running. The tilt hint's scale doubles as the awake or asleep marker.
TW_REGISTER_SCREEN(SleepingView);

namespace {

constexpr int kActivity = 7;
constexpr double kAccelerometerInterval = 0.5;
constexpr float kHintShakeSeconds = 20;
constexpr float kTimelineDelay = 3;  // after the build and after every touch end
constexpr float kCryAt = 32.64f;
// Tilts from -0.01 to 0.01 count as level and start no swing in either direction.
constexpr double kTiltThreshold = 0.01;
constexpr float kSwingSeconds = 0.5f;
constexpr float kBackdropRestRaise = 250;  // above the window centre, design units
// An upward swing ends 300 - 250 = 50 design units above the rest position.
constexpr float kBackdropUpRaise = 300;
constexpr float kSleepParticlesDelay = 1.5f;

// --- elements from the backdrop to the bed part 3, in the order they are added ---

struct ElementPlace {
    const char* picture;
    float x, y;
    int z;
    float scale;  // times (POSX, POSY)
};

constexpr std::array<ElementPlace, 9> kElements = {{
    {"Sleeping_Ipad_BG2.png", 512, 384 + kBackdropRestRaise, 0, 1},
    {"Sleeping_Bg_Extra_1.png", 591, 578, 0, 1},
    {"Sleeping_Bg_Extra_2.png", 735, 766, 8, 1},
    {"Sleeping_Bg_Extra_3.png", 940, 536, 8, 1},
    {"Sleeping_Bg_Extra_black.png", 512, 384, 10, 1},
    {"Sleeping_Bed_Shadow.png", 528, 375, 5, 1},
    {"Sleeping_Bed_1.png", 512, 384, 5, 1},
    {"Sleeping_BedSheet_1.png", 490, 295, 5, 0.95f},
    {"Sleeping_Bed_3.png", 260, 468, 6, 1},
}};
// These two are positions in kElements, counted from 0; reordering the table means changing them
// too, or the rocking and the sheet button act on the wrong picture.
constexpr size_t kBackdropIndex = 0;
constexpr size_t kSheetIndex = 7;

kite::Vec2 scaled(float k) { return {k * POSX(), k * POSY()}; }

// --- the baby's idle timeline ---

// Queued once each, in order, after the setup pose; "crying_ani" loops behind them.
constexpr std::array<const char*, 18> kIdleAnimations = {
    "happy_idle",          "happy_idle_eyeblink", "happy_idle_eyeblink", "eyeball_rotation_happy",
    "happy_idle_eyeblink", "final_happy",         "happy_idle_eyeblink", "happy_idle",
    "happy_idle_eyeblink", "eyeball_rotation_happy", "happy_idle_eyeblink",
    "eyeball_rotation_oopps", "Sad_idle_eyeblink", "Sad_idle 2", "Sad_idle_eyeblink",
    "eyeball_rotation_sad", "Sad_idle_eyeblink", "Sad_idle 2"};

// One step of the timeline's sequence: a wait, a clip of `seconds`, or the moment
// the baby turns sad.
struct TimelineStep {
    enum Kind { kWait, kClip, kTurnSad } kind;
    float seconds;
    // Set for kClip steps only; the other kinds never read it.
    const char* sound = nullptr;
};

// The steps before kTurnSad add up to 4.5 + 2.66 + 1.5 + 1.5 + 4.5 + 2.66 = 17.32 s, when the baby
// turns sad. The whole sequence lasts 31.64 s, so the crying at kCryAt starts one second after it
// ends. Changing a duration here means checking kCryAt and the queued animations as well.
constexpr std::array<TimelineStep, 12> kTimeline = {{
    {TimelineStep::kWait, 4.5f},
    {TimelineStep::kClip, 2.66f, "eyeball_rotation_happy.mp3"},
    {TimelineStep::kWait, 1.5f},
    {TimelineStep::kClip, 1.5f, "final happy.mp3"},
    {TimelineStep::kWait, 4.5f},
    {TimelineStep::kClip, 2.66f, "eyeball_rotation_happy.mp3"},
    {TimelineStep::kTurnSad, 0},
    {TimelineStep::kWait, 1.5f},
    {TimelineStep::kClip, 2.66f, "eyeball_rotation_ooppss.mp3"},
    {TimelineStep::kWait, 4.5f},
    {TimelineStep::kClip, 2.66f, "eyeball_rotation_sad.mp3"},
    {TimelineStep::kWait, 3},
}};

// The common variant of activity 7, its panel items at 1 u.
ActivityParams sleepingParams() {
    ActivityParams p = activityParams(kActivity);
    p.panelInDesignScale = true;
    return p;
}

kite::Action* after(float seconds, kite::Action* then) {
    return kite::Sequence::create(kite::DelayTime::create(seconds), then);
}

}  // namespace

SleepingView::SleepingView() : ActivityLayer(sleepingParams()) {}

SleepingView* SleepingView::create() { return kite::make<SleepingView>(); }

kite::Scene* SleepingView::scene() { return wrapScreen<SleepingView>("SleepingView"); }

// The nodes come before the timers because the callbacks use them unchecked: update() reads
// backdrop_, and Random_Expression() needs the particles, the baby and the tilt hint.
bool SleepingView::build() {
    state_ = SleepingState{};
    kite::audio().playEffect("SleepingView_baby is sleepy.mp3");
    setAccelerometerEnabled(true);
    setAccelerometerInterval(kAccelerometerInterval);
    addElements();
    addBaby();
    addButtons();
    addTiltHint();

    schedule(&SleepingView::update, kRockingInterval);
    runAction(after(kTimelineDelay, kite::CallFunc::create(this, &SleepingView::Random_Expression)));
    schedule(&SleepingView::IpadShake_Schedule, kHintShakeSeconds);
    state_.canRockUp = state_.canRockDown = true;
    for (const kite::AnimationInfo& a : baby()->animations())
        kite::logLine("Animation: %s, Duration %f", std::string(a.name).c_str(), a.duration);
    schedule(&SleepingView::checkToolComplete);
    return true;
}

void SleepingView::addElements() {
    // Holds the sprites in table order just long enough to pick out the two that change later.
    std::array<kite::Sprite*, kElements.size()> added{};
    for (size_t i = 0; i < kElements.size(); ++i) {
        const ElementPlace& e = kElements[i];
        added[i] = addSprite(*this, e.picture, e.x, e.y, e.z, scaled(e.scale));
    }
    backdrop_ = added[kBackdropIndex];
    sheet_ = added[kSheetIndex];
}

void SleepingView::addBaby() {
    kite::SkeletonNode* baby =
        addSkeleton(*this, "sleeping view.json", "sleeping view.atlas", 334, 176, 6, 0.55f);
    baby->setAnimation(0, "happy_idle_eyeblink", true);
    baby->setRotation(50);
    setBaby(baby);

    sleepParticles_ = static_cast<kite::ParticleSystem*>(
        spawnParticles(*this, "sleeping.plist", designPoint(687, 619), 50));
    // Scale 0 keeps the particles out of sight until fallAsleep() scales them up.
    sleepParticles_->setScale(0);
    addSprite(*this, "Sleeping_Bed_2.png", 548, 259, 7, scaled(1));
    toy_ = addSprite(*this, "Sleeping_Toy_6.png", 378, 388, 8, scaled(1));
    toy_->setVisible(false);
    // This endless rocking counts as one running action, and tapShaker() accepts a tap only when
    // the count is exactly 1. Another lasting action on the toy would block its taps.
    toy_->runAction(kite::RepeatForever::create(kite::Sequence::create(
        kite::RotateTo::create(0.7f, -15), kite::RotateTo::create(0.7f, 15))));
}

void SleepingView::addButtons() {
    kite::Sprite* panel = addSprite(*this, "Sleeping_Panel.png", 91, 398, 15, scaled(0));
    // The panel grows from 0.5 s to 1.0 s, and the buttons wait 1 s, so they start growing when it
    // is done.
    panel->runAction(after(0.5f, kite::ScaleTo::create(0.5f, POSX(), POSY())));
    auto button = [this](const char* picture, float y) {
        kite::Sprite* b = addSprite(*this, picture, 92, y, 15, scaled(0));
        b->runAction(
            after(1, kite::EaseBackOut::create(kite::ScaleTo::create(0.8f, POSX(), POSY()))));
        return b;
    };
    shakerButton_ = button("Sleeping_Panel_ToyTool.png", 576);
    carouselButton_ = button("Sleeping_Panel_Toy.png", 395);
    bedButton_ = button("Sleeping_Panel_Bed.png", 216);
    // A press advances the index before showing anything, so the first press gives number 2. Toys
    // and carousels then run 2, 3, 4, 5, 6 (nothing shown) and 1.
    state_.sheetIndex = state_.shakerIndex = state_.carouselIndex = 1;
}

// --- tilt hint ---

void SleepingView::addTiltHint() {
    tiltHint_ = addSprite(*this, "Sleeping_I_Pad_Rotate_01.png", 881, 221, 15, scaled(1));
    animateTiltHint();
}

// Four frames of 0.5 s, repeated forever; hidden after three rounds (6 s).
void SleepingView::animateTiltHint() {
    std::vector<std::string> frames;
    for (int i = 1; i <= 4; ++i) frames.push_back("Sleeping_I_Pad_Rotate_0" + std::to_string(i) + ".png");
    kite::FrameAnimation* rocking = kite::FrameAnimation::fromFiles(frames, 0.5f);
    tiltHint_->runAction(kite::RepeatForever::create(kite::PlayFrames::create(rocking)));
    // Runs beside the endless animation and serves as its timer: 3 rounds x 4 frames x 0.5 s = 6
    // s, then it hides the hint. The endless one keeps running unseen until the next round stops
    // it.
    tiltHint_->runAction(kite::Sequence::create(
        kite::Repeat::create(kite::PlayFrames::create(rocking), 3), kite::Hide::create()));
}

void SleepingView::IpadShake_Schedule() {
    // While the baby sleeps the hint's scale is 0, so making it visible shows nothing and asleep()
    // still holds.
    tiltHint_->setVisible(true);
    // The previous round's endless animation would otherwise pile up, one every 20 s.
    tiltHint_->stopAllActions();
    animateTiltHint();
}

// The exact comparison works because fallAsleep() sets the scale to literal 0 and press() sets it
// back; no animation changes it in between.
bool SleepingView::asleep() const { return tiltHint_->scaleX() == 0; }

// --- the baby ---

// Clears track 0 to the setup pose, ready for the next queue.
void SleepingView::restartBaby() {
    kite::SkeletonNode* rig = baby();
    rig->clearTrack(0);
    rig->setEmptyAnimation(0);
    rig->setToSetupPose();
}

void SleepingView::Random_Expression() {
    sleepParticles_->stopAllActions();
    sleepParticles_->setScale(0);
    // Touch ends queue this call even while the baby sleeps; returning here keeps the sleeping
    // animation.
    if (asleep()) return;
    restartBaby();
    for (const char* name : kIdleAnimations) baby()->addAnimation(0, name, false);
    baby()->addAnimation(0, "crying_ani", true);

    // Drops the previous timeline and its crying timer, which would otherwise run alongside the
    // new ones. It also drops later calls still waiting: with touch ends at 0 s and 2 s, the call
    // at 3 s removes the one due at 5 s. It must come before the runAction() calls below.
    stopAllActions();
    std::vector<kite::Action*> steps;
    for (const TimelineStep& s : kTimeline) {
        switch (s.kind) {
        case TimelineStep::kWait: steps.push_back(kite::DelayTime::create(s.seconds)); break;
        case TimelineStep::kClip: steps.push_back(SoundAction::create(s.sound, s.seconds)); break;
        case TimelineStep::kTurnSad:
            steps.push_back(kite::CallFunc::create(this, &SleepingView::isbabysadMethod));
            break;
        }
    }
    runAction(kite::Sequence::create(steps));
    // A separate action started together with the sequence, so kCryAt counts from the start of the
    // timeline.
    runAction(after(kCryAt, kite::CallFunc::create(this, &SleepingView::Play_Cry)));
}

// The flag outlasts the timeline: a restart or a tap on a toy leaves it set, and reactionChance()
// clears it at a button press.
void SleepingView::isbabysadMethod() { state_.babySad = true; }

void SleepingView::Play_Cry() {
    kite::audio().stopAllEffects();
    kite::audio().playEffect("crying anidk.m4a", true);
}

void SleepingView::Single_Activity_Done_Animation() {
    sleepParticles_->stopAllActions();
    sleepParticles_->setScale(0);
    // Cancels the idle timeline and the pending crying; the next touch end queues a new timeline.
    stopAllActions();
    // Silences a looping cry before the reaction sounds start. Callers play their own sounds after
    // this method, or they would be cut off here.
    kite::audio().stopAllEffects();
    restartBaby();
    if (kite::random().next32() % 2 == 1) {
        Play_FinalHappy();
        baby()->addAnimation(0, "final_happy_eyeblink", false);
    } else {
        Play_Clapping();
        baby()->addAnimation(0, "clapping_ani", false);
    }
    baby()->addAnimation(0, "happy_idle_eyeblink", true);
}

// The reaction sounds run on the backdrop, which keeps it from swinging meanwhile.
void SleepingView::Play_FinalHappy() {
    backdrop_->runAction(SoundAction::create("final happy.mp3", 1.333f));
}

void SleepingView::Play_Clapping() {
    constexpr const char* kClap = "BABY clapping ani.mp3";
    // The claps take 0.7 + 3 x 0.5 = 2.2 s and the clip below 2.5 s in parallel, so the backdrop
    // stays busy, and rocking paused, for 2.5 s.
    backdrop_->runAction(kite::Sequence::create(
        kite::DelayTime::create(0.7f), SoundAction::create(kClap, 0.5f),
        SoundAction::create(kClap, 0.5f), SoundAction::create(kClap, 0.5f)));
    backdrop_->runAction(SoundAction::create("BABY clapping AMILE ani.mp3", 2.5f));
}

// --- rocking ---

void SleepingView::onAcceleration(const kite::Acceleration& sample) {
    AccelerometerX = static_cast<float>(sample.x);
    AccelerometerY = static_cast<float>(sample.y);
    AccelerometerZ = static_cast<float>(sample.z);
}

void SleepingView::update(float dt) {
    (void)dt;
    kite::logLine("x==%f, y==%f , z==%f", AccelerometerX, AccelerometerY, AccelerometerZ);
    const double tilt = AccelerometerY;
    // A swing takes 0.5 s and must finish before the next begins, so holding or shaking the device
    // cannot count rocks faster than the backdrop moves.
    const bool idle = backdrop_->numberOfRunningActions() == 0;
    // The two flags make the directions alternate. A tilt of 0.02 swings up once and then waits;
    // only a later -0.02 swings back, counts one rock and reopens the upward swing.
    if (tilt > kTiltThreshold && idle && state_.canRockUp) {
        state_.canRockUp = false;
        state_.canRockDown = true;
        swingBackdrop(kBackdropUpRaise);
    }
    if (tilt < -kTiltThreshold && idle && state_.canRockDown) {
        state_.canRockUp = true;
        state_.canRockDown = false;
        swingBackdrop(kBackdropRestRaise);
        if (++state_.rockCount == kRocksToSleep) fallAsleep();
    }
}

// Moves the backdrop in 0.5 s to `raise` design units above the window centre.
void SleepingView::swingBackdrop(float raise) {
    backdrop_->stopAllActions();
    // The target height is absolute, so repeated swings do not drift; x stays as it is.
    backdrop_->runAction(kite::MoveTo::create(
        kSwingSeconds, {backdrop_->position().x, POSY() * (kDesignHeight / 2 + raise)}));
}

void SleepingView::fallAsleep() {
    state_.rockedToSleep = true;
    // Rocking stops here, and press() schedules it again with the count back at 0.
    unschedule(&SleepingView::update);
    tiltHint_->setScale(0);
    restartBaby();
    baby()->addAnimation(0, "sleeping_step_1", false);
    baby()->addAnimation(0, "sleeping", true);
    // Without this the idle timeline and the crying timer would go on playing over the snoring.
    stopAllActions();
    kite::audio().stopAllEffects();
    kite::audio().playEffect("SNORING.mp3", true);
    // The tiny duration makes the particles appear practically at once after the 1.5 s delay. The
    // action runs on the particles, so the layer's stopAllActions() does not cancel it.
    sleepParticles_->runAction(
        after(kSleepParticlesDelay, kite::ScaleTo::create(0.0001f, designScale(1))));
}

// --- completion ---

void SleepingView::checkToolComplete() {
    const SleepingState& s = state_;
    // The flags are never cleared after build(), so the order does not matter: rocking the baby to
    // sleep first and pressing the three buttons later also completes the activity.
    if (!(s.bedChanged && s.carouselChosen && s.shakerChosen && s.rockedToSleep)) return;
    // Stops the check first, so the progress advances only once.
    unschedule(&SleepingView::checkToolComplete);
    advanceProgress(kActivity);
}

// --- touch ended ---

void SleepingView::touchEnded(kite::Vec2 point) {
    kite::logLine("touch ended x %.2f y %.2f", point.x / POSX(), point.y / POSY());
    // touchBegan() has already run for this touch, so a reaction it started cannot cancel this
    // delayed restart.
    runAction(after(kTimelineDelay, kite::CallFunc::create(this, &SleepingView::Random_Expression)));
}
