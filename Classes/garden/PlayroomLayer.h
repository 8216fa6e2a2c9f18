// PlayroomLayer.h - the garden's game, which the toy room (ToyView) plays too: a
// baby wishes for toys in a thinking bubble and the child plays with the toy it
// wants.
//
// The wants come in a fixed order (ball, car, ring pyramid, slate, and in the toy
// room a rocking horse). Each want is shown with its picture in the bubble and a
// spoken prompt; the ball, the car (and the horse) are played by a tap, the pyramid
// by dragging the five rings onto the pole in order, the slate by a tap that pushes
// the paint activity ("PaintView") and the return from it, which the scene notices
// every frame through GardenViewPaint / ToyViewPaint (CheckPaintViewOpen); while the
// paint activity covers the scene, the engine keeps it paused (no input, timers and
// actions wait). A met
// want is celebrated (sparkles, clapping, praise) and the next one shown a few
// seconds later; after the last one the finale leads back to the selection screen.
// A toy that is not wanted makes the baby shake its head. Left alone the baby
// grows bored, sad, then cries (the framework's idle escalation, with this game's
// steps).
//
// One scene class serves both rooms. What differs is data (PlayroomParams: the
// elements, the ring table and drop zone, the wants, the praise lines, the
// timings and a few switches) or one overridden piece each: enter() (the first
// seconds of the scene), afterHeadShake(), wantShown(), touchOwnToy() (the toy
// room's horse), afterTouchBegan() and afterTouchEnded() (when the boredom timer
// restarts).
//
// Two touch switches: `touch allowed` (touchAllowed()) gates what a touch that
// begins may do; the layer's own touch switch decides whether touches arrive at
// all. setTouchON() and SetTouchOn() turn both on, or with splitTouchSwitches only
// their own one (setTouchON the allowed flag, SetTouchOn the layer).
//
// Sounds: the framework's voice channel is the baby's expression sound (moods,
// clapping, "a aw"); the speech id holds the spoken lines that are no want's own
// prompt (the opening voices, the pyramid's second line, the praise); each want
// keeps the id of its own prompt.
//
// Depends on: ActivityLayer.h (panel, back key, finale, voice channel, idle
// escalation), effects.h, layout.h, globals.h (isComeFromLevel, isGardenView, the
// paint flags, "LevelDone_1"), scene_registry.h (PaintView), audio/audio.h,
// core/actions.h, core/random.h, particles/particle_system.h,
// skeleton/skeleton_node.h, store/key_value_store.h.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "core/ref.h"
#include "framework/ActivityLayer.h"
#include "particles/particle_system.h"

// Want numbers, in the order they are shown.
enum PlayroomWant : int { kNoWant = 0, kBallWant = 1, kCarWant, kRingsWant, kSlateWant, kHorseWant };
inline constexpr int kMaxWants = 5;
inline constexpr int kRingCount = 5;

// What a scene element is for. Plain pictures are decor; the others are kept by
// the scene (element()).
enum class PlayroomRole : uint8_t {
    Background,  // full screen (x and y design scales)
    Decor,
    Hint,        // the drop-zone hint: invisible, pulsing
    Ball,
    BallShadow,
    Car,
    CarShadow,
    Slate,
    SlateShadow,
    Horse,
    Pole,
    PoleMarker,
    Rings,       // the loose rings, their shadows and the stacked rings (ring table)
    Bubble,      // the thinking bubble with its picture
    BabyShadow,  // never shown (scale 0, opacity 0)
    Baby,        // the baby skeleton, scale 0.4
};
inline constexpr size_t kRoleCount = static_cast<size_t>(PlayroomRole::Baby) + 1;

// One element of the room, in the order the scene adds it. `picture` is unused for
// Rings; for the Baby it is the skeleton file ("<name>.json", atlas "<name>.atlas").
struct PlayroomElement {
    PlayroomRole role;
    const char* picture;
    float x, y;
    int z;
    kite::Vec2 anchor{0.5f, 0.5f};
};

// Design positions of ring n: its home, its shadow and its place on the pole.
struct RingPlace {
    kite::Vec2 home, shadow, onPole;
};

struct PlayroomWantInfo {
    const char* bubblePicture;
    const char* prompt;
};

struct PlayroomParams {
    std::span<const PlayroomElement> elements;
    std::array<RingPlace, kRingCount> rings;
    kite::Rect dropZone;        // the ring (drawn above the finger) must be inside
    kite::Vec2 stackStart;      // where a stacked ring appears (rings 1 to 4)
    kite::Vec2 stackStartTop;   // where ring 5 appears
    std::span<const PlayroomWantInfo> wants;  // want 1 first
    std::span<const char* const> praise;      // one line drawn after each met want
    const char* openingVoice;   // spoken when the scene is built
    float nextWantSeconds;      // from a met want to the next bubble
    // The ball bounces at its home; its shadow runs these four points (0.25 s each,
    // a 0.1 s pause after the second).
    std::array<kite::Vec2, 4> ballShadowPath;
    // The car rides to `carAway` and back home, `carLegSeconds` each way, its
    // shadow to `carShadowAway` and back.
    kite::Vec2 carAway, carShadowAway;
    float carLegSeconds;
    // The baby claps when the ride ends (starting from its idle loop) instead of at
    // the tap.
    bool carClapsAtEnd;
    const char* toyTapSound;    // played as a tapped toy starts moving; nullptr: silent
    const char* clapLoop;       // the loop queued after clapping
    bool clapIdleRepeats;       // clapping re-arms the boredom timer repeating (or once)
    bool splitTouchSwitches;    // setTouchON / SetTouchOn each turn on only their own switch
    // Each idle round turns the layer's touches on and puts the whole baby in its
    // setup pose.
    bool idleRoundRefreshes;
    // Restarting the boredom timer (a drag, a played toy) also puts the idle
    // counter back to 1.
    bool restartCountsFromOne;
    bool isGarden;              // isGardenView and the paint flag this scene waits for
    bool storesLevelDone;       // the finale stores "LevelDone_1" and flushes
};

// The index of the praise line for a 32-bit draw, in 0 .. lines - 1: the draw is
// scaled by whole-number arithmetic, so even the largest draw names a line.
size_t praiseIndex(uint32_t draw, size_t lines);

class PlayroomLayer : public ActivityLayer {
public:
    PlayroomLayer(const ActivityParams& activity, const PlayroomParams& room);

    // --- timer and action targets ---
    void CallingIdealExpression();
    void char_ideal();
    void showThinkingBox();
    void vocalForpyramid();
    void char_clapping();
    void HappyidleSound();
    void ShowEventPRT();
    void levelComplatePRT();
    void CheckPaintViewOpen();
    void setTouchON();
    void SetTouchOn();
    void resetZorder();
    void toyTap();
    void toyTapOFBoard();
    void BAllTabSound();
    void Trainsound();
    void untrainsound();
    void Random_Expression() override;

    // --- state ---
    const PlayroomParams& room() const { return room_; }
    int currentWant() const { return want_; }
    bool wantDone(int want) const { return want >= 1 && want <= kMaxWants && done_[want]; }
    int wantCount() const { return static_cast<int>(room_.wants.size()); }
    int ringsPlaced() const { return placed_; }
    int draggedRing() const { return dragged_; }
    bool touchAllowed() const { return touchAllowed_; }
    bool sadMode() const { return sadMode_; }
    // The id of want `want`'s last prompt (0 before it was first shown).
    uint32_t promptId(int want) const { return want >= 1 && want <= kMaxWants ? prompts_[want] : 0; }

    // --- elements ---
    kite::Sprite* element(PlayroomRole role) const { return byRole_[static_cast<size_t>(role)]; }
    kite::Sprite* looseRing(int n) const { return loose_[n - 1]; }
    kite::Sprite* ringShadow(int n) const { return shadows_[n - 1]; }
    kite::Sprite* stackedRing(int n) const { return stacked_[n - 1]; }
    kite::Sprite* bubblePicture() const { return bubblePicture_; }
    // The design position an element of the room is built at.
    kite::Vec2 homeOf(PlayroomRole role) const;

protected:
    // What a touch that began did, for afterTouchBegan().
    enum class Touched { Nothing, Toy, Paint, Pole };

    bool build() override;
    void idleStep(int counter) override;
    void babyRecovers() override { CallingIdealExpression(); }
    void touchBegan(kite::Vec2 point) override;
    void touchMoved(kite::Vec2 point) override;
    void touchEnded(kite::Vec2 point) override;

    // --- the pieces a room overrides ---
    // The first seconds: what the room starts besides the opening voice, the first
    // want after 5 s, the boredom timer and the paint check.
    virtual void enter() = 0;
    // After the common start of a head shake ("a aw", the touches back after 2 s):
    // the room's own animation and way back. `pole` for a tap on the pole.
    virtual void afterHeadShake(bool pole) = 0;
    // The bubble has its want and the prompt plays; the bubble grows next.
    virtual void wantShown() {}
    // A toy of the room's own, tried after the slate; nothing when none is hit.
    virtual std::optional<Touched> touchOwnToy(kite::Vec2 point) {
        (void)point;
        return std::nullopt;
    }
    virtual void afterTouchBegan(Touched touched) = 0;
    // `ringFlewHome`: the touch let go of a ring outside the drop zone.
    virtual void afterTouchEnded(bool ringFlewHome) = 0;

    // --- shared steps for the rooms ---
    // A toy counts as hit when it is not moving, the bubble is not growing or
    // shrinking, and its box contains the point.
    bool hitsToy(const kite::Node* toy, kite::Vec2 point) const;
    // A hit toy: played when it is the want not yet met, refused with a head shake
    // when another toy is wanted.
    Touched offer(int want, const std::function<Touched()>& play);
    // The common steps of a met want: done, the bubble away, the next want later,
    // the sparkles at `at` (design units) shown after `sparkleDelay`, clapping.
    void satisfy(int want, kite::Vec2 at, float sparkleDelay, bool clap = true);
    void shakeHead(bool pole);
    // The baby waits `seconds`, then goes back to its idle loop.
    void returnToIdleAfter(float seconds);
    // Stops and re-arms the boredom timer every 8 s (with restartCountsFromOne the
    // counter goes back to 1).
    void restartBoredom();
    void blockTouchAllowed() { touchAllowed_ = false; }
    // Forever: to scale `low` and back to `high` (design units), 0.15 s each.
    static kite::Action* pulse(float low, float high);
    static kite::Vec2 design(kite::Vec2 p);
    void stopPrompts();
    void stopSpeech();
    void playSpeech(const char* file);

private:
    void addElements();
    void addElement(const PlayroomElement& e);
    void addRings();
    void addBubble(const PlayroomElement& e);
    void addBaby(const PlayroomElement& e);
    bool allDone() const;

    Touched playBall();
    Touched playCar();
    Touched playSlate();
    std::optional<Touched> touchRings(kite::Vec2 point);
    Touched touchPole(kite::Vec2 point);
    void pickUpRing(int n, kite::Vec2 point);
    void placeRing(int n);
    void flyHome(int n);

    PlayroomParams room_;

    // State (the values at the build are set in build()).
    int want_ = kNoWant;
    std::array<bool, kMaxWants + 1> done_{};  // indexed by want, 0 unused
    int placed_ = 0;
    int dragged_ = 0;
    bool touchAllowed_ = true;
    bool sadMode_ = false;
    bool cryPending_ = false;
    bool firstPickUp_ = true;
    uint32_t speechId_ = 0;
    std::array<uint32_t, kMaxWants + 1> prompts_{};
    uint32_t motorId_ = 0;
    kite::RefPtr<kite::ParticleSystem> wantParticle_;

    std::array<kite::Sprite*, kRoleCount> byRole_{};
    std::array<kite::Sprite*, kRingCount> loose_{};
    std::array<kite::Sprite*, kRingCount> shadows_{};
    std::array<kite::Sprite*, kRingCount> stacked_{};
    kite::Sprite* bubblePicture_ = nullptr;
};
