// SleepingView.h - the sleeping activity (activity 7): the baby lies in its bed at
// night and the child rocks it to sleep by tilting the device.
//
// Scene: the night room (its backdrop swings with each rock), the bed with its
// sheet, the baby skeleton ("sleeping view.json") turned 50 degrees, the sleep
// particles (put away until the baby sleeps), a hidden shaker toy that rocks by
// itself, a panel of three buttons that grow in and the tilt hint, shown for 6 s at
// the start and again every 20 s (IpadShake_Schedule).
//
// Buttons: the shaker button cycles the toy 1..5 and none, the carousel button
// cycles the hanging carousel ("hanger_N" skeletons) 1..5 and none, the bed-sheet
// button cycles the sheet 1..5. Each press sets its flag, resets the rock count,
// brings the tilt hint back and wakes the rocking; a press that shows something
// sparkles, may make the baby happy (always when it had turned sad) and may praise.
// A shown toy or carousel can be tapped at most once a second: it sounds and the
// baby is happy.
//
// Left alone, the baby follows the idle timeline (Random_Expression): happy, then
// sad, crying from 32.64 s on. Its clips are SoundActions in one sequence on the
// layer, so stopping the layer's actions stops the clip that plays. It starts 3 s
// after the build and 3 s after every touch end; a happy reaction cancels it.
//
// Rocking: the acceleration handler only stores the sample (AccelerometerX/Y/Z);
// the per-frame update (a 0.0001 s timer) reads the stored tilt. Tilted up, the
// idle backdrop swings up; tilted down after that, it swings back and one rock
// counts (the very first may be a downward tilt). The fifth rock puts the baby to
// sleep: snoring, the sleep animations and particles, no rocking and no idle
// timeline until a button is pressed. The tilt hint's x scale is 0 exactly while
// the baby sleeps.
//
// Completion (checkToolComplete, every frame): every button used and the baby
// rocked to sleep moves "openLevelNo" from 7 to 8, once. There is no finale; the
// child leaves through the panel's home item or the back key (ActivityLayer).
//
// Depends on: ActivityLayer.h (panel, back key, analytics), SoundAction.h,
// effects.h, layout.h, globals.h (the accelerometer globals, the progress chain),
// audio/audio.h, core/actions.h, core/frame_animation.h, core/random.h,
// particles/particle_system.h, skeleton/skeleton_node.h, scene_registry.h
// (registered as "SleepingView").
#pragma once

#include "framework/ActivityLayer.h"

namespace kite {
class ParticleSystem;
}

// Indexes of the cycles and the "nothing shown" state of the two that have one.
inline constexpr int kSheetCount = 5;
inline constexpr int kNoShaker = 6;
inline constexpr int kNoCarousel = 6;
inline constexpr int kRocksToSleep = 5;
// The rocking timer's interval: below one frame, so it runs once a frame.
inline constexpr float kRockingInterval = 0.0001f;

struct SleepingState {
    bool bedChanged = false;
    bool carouselChosen = false;
    bool shakerChosen = false;
    bool rockedToSleep = false;
    int sheetIndex = 1;     // 1..5
    int shakerIndex = 1;    // 1..6, 6 = no toy
    int carouselIndex = 1;  // 1..6, 6 = no carousel
    int rockCount = 0;      // rocks since the last button press
    bool canRockUp = true;
    bool canRockDown = true;
    bool babySad = false;
};

class SleepingView : public ActivityLayer {
public:
    SleepingView();
    static SleepingView* create();
    static kite::Scene* scene();

    const SleepingState& state() const { return state_; }

    // --- timer and action targets ---
    // The rocking, once a frame (a timer of 0.0001 s).
    void update(float dt) override;
    void Random_Expression() override;
    void isbabysadMethod();
    void Play_Cry();
    void IpadShake_Schedule();
    void checkToolComplete();
    void Single_Activity_Done_Animation();
    void Play_Clapping();
    void Play_FinalHappy();
    void Item_Change_Particle();

    void onAcceleration(const kite::Acceleration& sample) override;

    // --- elements ---
    kite::Sprite* backdrop() const { return backdrop_; }
    kite::Sprite* bedSheet() const { return sheet_; }
    kite::Sprite* shakerToy() const { return toy_; }
    kite::Sprite* shakerButton() const { return shakerButton_; }
    kite::Sprite* carouselButton() const { return carouselButton_; }
    kite::Sprite* bedButton() const { return bedButton_; }
    kite::Sprite* tiltHint() const { return tiltHint_; }
    kite::ParticleSystem* sleepParticles() const { return sleepParticles_; }
    // The carousel shown, or nullptr.
    kite::SkeletonNode* carousel() const { return carousel_; }
    // The latest sparkle of a press.
    kite::ParticleSystem* cleanParticles() const { return clean_; }
    // The baby sleeps: the tilt hint is put away.
    bool asleep() const;

protected:
    bool build() override;
    void touchBegan(kite::Vec2 point) override;
    void touchEnded(kite::Vec2 point) override;

private:
    void addElements();
    void addBaby();
    void addButtons();
    void addTiltHint();
    void animateTiltHint();
    void restartBaby();
    void fallAsleep();
    void swingBackdrop(float raise);

    void tapCarousel(kite::Vec2 point);
    void tapShaker(kite::Vec2 point);
    void press(kite::Sprite* button, bool& flag);
    void pressShakerButton();
    void pressCarouselButton();
    void pressBedButton();
    void showCarousel(int n);
    void reactionChance();
    void sparkle(float x, float y, float scale);
    void praise(int rows);

    SleepingState state_;
    kite::Sprite* backdrop_ = nullptr;
    kite::Sprite* sheet_ = nullptr;
    kite::Sprite* toy_ = nullptr;
    kite::Sprite* shakerButton_ = nullptr;
    kite::Sprite* carouselButton_ = nullptr;
    kite::Sprite* bedButton_ = nullptr;
    kite::Sprite* tiltHint_ = nullptr;
    kite::ParticleSystem* sleepParticles_ = nullptr;
    kite::ParticleSystem* clean_ = nullptr;
    kite::SkeletonNode* carousel_ = nullptr;
};
