// FoodView.h - the feeding activity (activity 4): a hungry baby in a high chair,
// fed with the spoon, the milk bottle and the glass, then wiped with a tissue, in
// that order.
//
// Scene: the kitchen, the high chair behind the table, the baby skeleton ("food
// view.json") with a food smear riding its mouth bone (SkeletonSprite), the bowl of
// food, the spoon at its rest, the bottle and the glass (dimmed until their turn),
// their pictures at the baby's mouth (kept off-screen until a drink) and the tissue
// (scale 0 until the glass is done). One hint hand and one pulsing hint circle are
// shared by every hint; each hint first parks both (setIndicationOutOfScreen).
//
// Play: touches reach the scene 3 s after the build. A tool can be picked up when
// `touchAllowed` holds, its turn has come and (spoon, bottle, glass) it is fully
// opaque; every pick-up clears `touchAllowed` and the tool's way home sets it again.
// Three scoops and spoonfuls, one drink of milk, one of water and 51 wipe moves
// (each lowers the smear by 5) finish the four tools; the first three end with
// toolCompletion, the tissue with fullCompletion (the framework's finale, then the
// selection screen 3 s later).
//
// Baby: idleAnim every 2.5 s (an eye roll or an idle, drawn at random),
// eatingAnim / drinkingAnim / toolCompletion as reactions that return to it. The
// neglect timer is the framework's idle escalation every 7.5 s (`expressionStep` is
// its counter, `moodEffectId` its voice channel); a touch after it began restarts
// idleAnim with the "oops" eye roll. Every expression first cancels the pending
// stop of a neglect step's voice, so that stop cannot cut the new expression's
// sound.
//
// Depends on: ActivityLayer.h (panel, back key, finale, voice channel, idle
// escalation), food_places.h (rests, homes and zones), SkeletonSprite.h, layout.h, effects.h, audio/audio.h, core/actions.h,
// skeleton/skeleton_node.h, scene_registry.h (registered as "FoodView").
#pragma once

#include <cstdint>

#include "framework/ActivityLayer.h"

class SkeletonSprite;

// What the tools and the expressions share (values at the build).
struct FoodState {
    kite::Node* draggedNode = nullptr;  // follows the finger
    bool touchAllowed = false;          // a touch begin may pick a tool up
    bool spoonDragging = false;
    bool milkDragging = false;
    bool glassDragging = false;
    bool tissueDragging = false;
    bool spoonLoaded = false;  // the spoon carries food
    int eatenCount = 0;        // spoonfuls eaten
    bool spoonDone = false;
    bool milkDone = false;
    bool glassDone = false;
    bool tissueDone = false;
    bool milkPromptPlayed = false;
    bool glassPromptPlayed = false;
    bool tissuePromptPlayed = false;
    int drinkFrame = 1;               // frame of the bottle or glass at the mouth
    bool towelSoundPlaying = false;   // the rubbing sound is in its 0.7 s guard
    uint32_t towelEffectId = 0;
    uint32_t promptEffectId = 0;      // the last spoken prompt
    bool oopsNext = false;            // the next idleAnim shows the "oops" eye roll
};

// The scene's elements that the play touches.
struct FoodElements {
    kite::Sprite* tableShadow = nullptr;  // carries the high chair
    kite::Sprite* bowl = nullptr;
    kite::Sprite* bowlFront = nullptr;
    kite::Sprite* bowlShadow = nullptr;
    kite::Sprite* bowlFood = nullptr;       // in the bowl
    kite::Sprite* bowlFoodLower = nullptr;  // in the bowl, lower layer
    kite::Sprite* rimFood = nullptr;        // at the bowl's rim, emptied by the third scoop
    kite::Sprite* spoon = nullptr;
    kite::Sprite* spoonFoodUpper = nullptr;
    kite::Sprite* spoonFoodLower = nullptr;
    kite::Sprite* bottle = nullptr;
    kite::Sprite* bottleTeat = nullptr;   // "Food_View_2.png"
    kite::Sprite* bottleMilk = nullptr;   // "Food_View_4.png"
    kite::Sprite* bottleShine = nullptr;  // "Food_View_5.png"
    kite::Sprite* bottleAtMouth = nullptr;
    kite::Sprite* glass = nullptr;
    kite::Sprite* glassAtMouth = nullptr;
    kite::Sprite* glassShadow = nullptr;
    kite::Sprite* tissue = nullptr;
    kite::Sprite* hintHand = nullptr;
    kite::Sprite* hintCircle = nullptr;
    SkeletonSprite* smear = nullptr;  // the food on the baby's mouth
};

class FoodView : public ActivityLayer {
public:
    FoodView();
    static FoodView* create();
    static kite::Scene* scene();

    const FoodState& state() const { return state_; }
    const FoodElements& elements() const { return el_; }
    // `expressionStep` is the framework's idle counter, `moodEffectId` its voice id.
    int expressionStep() const { return idleCounter(); }
    uint32_t moodEffectId() const { return voiceId(); }

    // --- expressions ---
    void idleAnim();
    void eatingAnim();
    void drinkingAnim();
    void toolCompletion();
    void fullCompletion();

    // --- timer and action targets ---
    void setTouchAfterTitle();
    void setFlagTouch();

    // --- hints ---
    void setIndicationOutOfScreen();
    void SpoonIndication();
    void SpoonIndication1();
    void SpoonIndicationTouch();
    void MilkIndication();
    void GlassIndication();
    void TissueIndication();

    // --- tools ---
    void SpoonBegan();
    void SpoonMoved();
    void SpoonEnded();
    void SpoonAction();
    void SpoonSetChild();
    void reSetSpoonZorder();
    void setSpoonScoopSound();
    void MilkBegan();
    void MilkMoved();
    void MilkAction();
    void MilkEnded();
    void GlassBegan();
    void GlassMoved();
    void GlassAction();
    void GlassEnded();
    void reSetMilkZorder();
    void TissueBegan();
    void TissueMoved();
    void TissueSoundFlag();
    void TissueEnded();
    void TissueAction();

    // The bottle and the glass share one scheme, described by a table row each.
    enum Drink { kMilk = 0, kGlass = 1 };
    struct DrinkTool;
    // A hint hand that glides from a start to a goal and jumps back.
    struct HintGlide;
    // One row of the tools' table: element, flags, turn and operations.
    struct ToolRow;

protected:
    bool build() override;
    void touchBegan(kite::Vec2 point) override;
    void touchMoved(kite::Vec2 point) override;
    void touchEnded(kite::Vec2 point) override;
    // The touch that interrupts the neglect restarts the idle loop with "oops".
    void babyRecovers() override;
    // Each neglect step also stops the mood sound right after track 0 is cleared.
    void idleStep(int counter) override;

private:
    void addBaby();
    void addSmear();
    // The shared start of every expression: the skeleton back to an empty track in
    // its setup pose, its loop stopped, and no pending stop of a neglect voice.
    void resetBaby();
    // Wait 2.5 s on the skeleton, then idleAnim.
    void backToIdle();
    // The sparkle sound and the tool-completion burst over the baby.
    void rewardBurst();
    // Stops the last prompt, plays `file` and keeps its id as the last prompt.
    void speakPrompt(const char* file);
    // The hint hand gliding from a start to a goal and jumping back, forever.
    void glideHint(const HintGlide& glide);

    // May the tool be picked up now (touchAllowed, its turn, fully opaque)?
    bool canPick(const ToolRow& tool) const;
    void scoop();
    void feedSpoonful();
    void drinkBegan(Drink d);
    void drinkMoved(Drink d);
    void drinkStep(Drink d);
    void drinkEnded(Drink d);
    void milkFinished();
    void glassFinished();

    FoodState state_;
    FoodElements el_;
};
