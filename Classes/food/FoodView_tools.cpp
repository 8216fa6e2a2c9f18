// FoodView_tools.cpp - the feeding scene's tools: picking up and refusing, the
// spoon's scoops and spoonfuls, the bottle's and the glass's drink, the tissue's
// wiping, putting each tool back and the completion of each phase.
#include <algorithm>
#include <cstdio>

#include "audio/audio.h"
#include "core/actions.h"
#include "core/log.h"
#include "core/random.h"
#include "food/FoodView.h"
#include "food/food_places.h"
#include "shell/layout.h"
#include "utils/SkeletonSprite.h"

namespace {

constexpr const char* kTap = "tap button.mp3";
constexpr const char* kThanks = "thank you so much .mp3";
constexpr int kHeldZ = 20;       // a tool in the child's hand
// In front of the bowl's front (z 8) and the hints (z 9), but behind a tool at kHeldZ.
constexpr int kSpoonAfterScoopZ = 10;
constexpr int kWipeStep = 5;     // smear opacity taken off by one move over the mouth
constexpr float kTowelSoundSeconds = 0.7f;

// A design-unit offset from `p` in node units.
kite::Vec2 offsetBy(kite::Vec2 p, float dx, float dy) {
    return {p.x + POSX() * dx, p.y + POSY() * dy};
}

kite::Vec2 at(kite::Vec2 design) { return designPoint(design.x, design.y); }

// Opacity at once, after `seconds`.
kite::Action* opacityAfter(float seconds, uint8_t opacity) {
    // A fade of zero seconds is a switch, so the opacity jumps once the delay is over. A caller
    // that wants to cancel a pending switch has to stop the node's actions first.
    return kite::Sequence::create(kite::DelayTime::create(seconds), kite::FadeTo::create(0, opacity));
}

// The pulse of the tool whose turn has come.
kite::Action* turnPulse() {
    // Only the height changes, to 1.1 and back, so the tool seems to stretch upwards. One round
    // takes 0.25 + 0.25 + 1.5 = 2 s and repeats until the node's actions are stopped, which
    // drinkBegan does at the pick-up.
    return kite::RepeatForever::create(kite::Sequence::create(
        kite::ScaleTo::create(0.25f, designScale(1), designScale(1.1f)),
        kite::ScaleTo::create(0.25f, designScale(1), designScale(1)), kite::DelayTime::create(1.5f)));
}

// A spoken prompt drawn from two by arc4random() modulo 2 (odd, even); a single
// prompt needs no draw.
struct PromptChoice {
    const char* odd;
    const char* even = nullptr;
    // Without an `even` prompt the test ends before the draw, so no random number is used up.
    const char* pick() const { return even && kite::random().uniform(2) % 2 == 0 ? even : odd; }
};

constexpr PromptChoice kTissuePrompts{"clean the mouth .mp3", "wipe the mouth .mp3"};

}  // namespace

// --- the tools' table ---

struct FoodView::ToolRow {
    kite::Sprite* FoodElements::*element;
    bool FoodState::*dragging;
    bool FoodState::*done;
    // This flag and `done` give the order of play: a tool's turn begins when the flag of the phase
    // before is set and ends when its own is.
    bool FoodState::*needs;  // the phase before (nullptr: none)
    bool mustBeOpaque;       // a dimmed tool refuses the touch
    void (FoodView::*began)();
    void (FoodView::*moved)();
    void (FoodView::*ended)();
};

// One row holds all that differs between the two drinks; drinkBegan, drinkMoved, drinkStep and
// drinkEnded read it and contain the shared course.
struct FoodView::DrinkTool {
    kite::Sprite* FoodElements::*element;
    kite::Sprite* FoodElements::*atMouth;
    // Set to opacity 0 at the pick-up; drinkEnded brings it back 0.5 s after the tool starts for
    // home.
    kite::Sprite* FoodElements::*hidden;   // not shown while the tool is held
    kite::Sprite* FoodElements::*emptied;  // fades out while the baby drinks
    bool FoodState::*dragging;
    bool FoodState::*done;
    bool FoodState::*promptPlayed;
    bool FoodState::*needs;
    PromptChoice prompt;
    const char* sipBefore;  // played before drinkingAnim
    const char* sipAfter;   // played after it
    kite::Vec2 home, mouth, afterDrink;
    const char* frames;  // the picture at the mouth, by frame 1..5
    void (FoodView::*action)();  // one drink step
    void (FoodView::*ended)();
    void (FoodView::*indication)();
};

namespace {

using E = FoodElements;
using S = FoodState;
using F = FoodView;

// In the order a touch tests them.
const F::ToolRow kTools[] = {
    {&E::spoon, &S::spoonDragging, &S::spoonDone, nullptr, true, &F::SpoonBegan, &F::SpoonMoved,
     &F::SpoonEnded},
    {&E::bottle, &S::milkDragging, &S::milkDone, &S::spoonDone, true, &F::MilkBegan, &F::MilkMoved,
     &F::MilkEnded},
    {&E::glass, &S::glassDragging, &S::glassDone, &S::milkDone, true, &F::GlassBegan, &F::GlassMoved,
     &F::GlassEnded},
    {&E::tissue, &S::tissueDragging, &S::tissueDone, &S::glassDone, false, &F::TissueBegan,
     &F::TissueMoved, &F::TissueEnded},
};

// Indexed by the Drink enum, so the bottle's row must stay at kMilk (0) and the glass's at kGlass
// (1).
const F::DrinkTool kDrinks[] = {
    {&E::bottle, &E::bottleAtMouth, &E::bottleShine, &E::bottleMilk, &S::milkDragging, &S::milkDone,
     &S::milkPromptPlayed, &S::spoonDone, {"feed him some milk .mp3"}, "milk suck.mp3", nullptr,
     kBottleHome, {554.96f, 405.89f}, {537.94f, 313.07f}, "Food_View_milkBottle%d.png",
     &F::MilkAction, &F::MilkEnded, &F::MilkIndication},
    {&E::glass, &E::glassAtMouth, &E::glassShadow, &E::glassShadow, &S::glassDragging,
     &S::glassDone, &S::glassPromptPlayed, &S::milkDone,
     {"baby is thirsty give some water .mp3", "give some water.mp3"}, nullptr, "drink.mp3",
     kGlassHome, {533.89f, 372.98f}, {535.02f, 333.01f}, "Food_View_G%d.png", &F::GlassAction,
     &F::GlassEnded, &F::GlassIndication},
};

// Drinking starts at frame 1, so four steps reach this frame; the Repeat count in drinkMoved must
// agree with it, or the drink would not finish.
constexpr int kLastDrinkFrame = 5;

}  // namespace

// --- touches ---

bool FoodView::canPick(const ToolRow& tool) const {
    const kite::Sprite* element = el_.*tool.element;
    // The spoon has no phase before it, so a null `needs` counts as fulfilled. The opacity must be
    // exactly 255, which is why a phase's end sets the next tool fully opaque.
    return state_.touchAllowed && !(state_.*tool.done) && (!tool.needs || state_.*tool.needs) &&
           (!tool.mustBeOpaque || element->opacity() == 255);
}

// The neglect timer was already stopped by the framework's touch hook.
void FoodView::touchBegan(kite::Vec2 point) {
    if (!state_.touchAllowed) return;
    kite::logLine("TOUCH.........");
    // The loop goes on after a pick-up, but canPick then fails for the remaining rows because
    // `touchAllowed` is already false. Where tools overlap, the first one in the table wins.
    for (const ToolRow& tool : kTools) {
        if (!hits(*(el_.*tool.element), point) || !canPick(tool)) continue;
        state_.touchAllowed = false;
        state_.*tool.dragging = true;
        (this->*tool.began)();
    }
}

// The point is not used, as the handlers ask touchPoint() themselves. A null `draggedNode` makes
// the scene ignore the finger while a tool moves by its own actions, even if its dragging flag is
// still set, as during a scoop.
void FoodView::touchMoved(kite::Vec2) {
    if (!state_.draggedNode) return;
    for (const ToolRow& tool : kTools) {
        if (state_.*tool.dragging) return (this->*tool.moved)();
    }
}

void FoodView::touchEnded(kite::Vec2 point) {
    state_.draggedNode = nullptr;
    for (const ToolRow& tool : kTools) {
        // A tool that reached its goal has already cleared its flag and goes home by its own
        // action or timer, so lifting the finger does not send it home a second time.
        if (!(state_.*tool.dragging)) continue;
        state_.*tool.dragging = false;
        (this->*tool.ended)();
    }
    // The neglect count starts over whenever a finger lifts, whether or not it held a tool.
    setIdleCounter(1);
    startIdleTimer();
    kite::logLine("touch ended x %.2f y %.2f", point.x / POSX(), point.y / POSY());
}

// --- spoon ---

void FoodView::SpoonBegan() {
    kite::Sprite* spoon = el_.spoon;
    // Ends the endless hop started by SpoonIndication, which would otherwise keep moving the spoon
    // against the finger.
    spoon->stopAllActions();
    spoon->setZOrder(kHeldZ);
    spoon->setRotation(0);
    hideSettingPanel();
    kite::audio().playEffect(kTap);
    SpoonIndicationTouch();
    spoon->setPosition(touchPoint());
    state_.draggedNode = spoon;
}

void FoodView::SpoonMoved() {
    const kite::Vec2 finger = touchPoint();
    // The spoon hangs 50 units left of and 30 below the finger, while the zones below are tested
    // with the finger itself.
    state_.draggedNode->setPosition(offsetBy(finger, -50, -30));
    if (state_.spoonDone) return;
    // `spoonLoaded` decides which zone counts: an empty spoon reacts to the bowl and a loaded one
    // to the mouth. Both scoop() and feedSpoonful() clear `draggedNode`, so further moves cannot
    // start them again while they run.
    if (!state_.spoonLoaded && zoneRect(kScoopZone).contains(finger))
        scoop();
    else if (state_.spoonLoaded && zoneRect(kMouthZone).contains(finger))
        feedSpoonful();
}

// The spoon leaves the finger, dips into the bowl and comes back loaded.
void FoodView::scoop() {
    setIndicationOutOfScreen();
    state_.spoonLoaded = true;
    // The spoon stops following the finger for the 0.9 s of the dip; SpoonSetChild hands it back.
    // `spoonDragging` stays set, so a finger lifted during the dip still leads to SpoonEnded.
    state_.draggedNode = nullptr;
    kite::Sprite* spoon = el_.spoon;
    // touchPoint() is read now, when the action is built, so the spoon returns to where the finger
    // was at the start of the dip. It catches up with the finger at the next move.
    spoon->runAction(kite::Sequence::create(
        kite::MoveTo::create(0.3f, designPoint(661.81f, 359.92f)),
        kite::MoveTo::create(0.3f, designPoint(668.78f, 338.04f)),
        kite::MoveTo::create(0.3f, touchPoint()), kite::CallFunc::create(this, &F::SpoonIndication1),
        kite::CallFunc::create(this, &F::SpoonSetChild)));
    // Runs beside the moves above and also lasts 0.9 s: it tilts the spoon during the second move,
    // levels it during the third, then lowers its z.
    spoon->runAction(kite::Sequence::create(
        kite::CallFunc::create(this, &F::setSpoonScoopSound), kite::DelayTime::create(0.3f),
        kite::RotateTo::create(0.3f, 10), kite::RotateTo::create(0.3f, 0),
        kite::CallFunc::create(this, &F::reSetSpoonZorder)));
    // The food appears at 0.6 s, when the spoon has reached its lowest point in the bowl and
    // starts back.
    el_.spoonFoodUpper->runAction(opacityAfter(0.6f, 255));
    el_.spoonFoodLower->runAction(opacityAfter(0.6f, 255));
    // The third scoop takes the last of the food at the rim.
    if (state_.eatenCount >= 2) el_.rimFood->runAction(opacityAfter(0.6f, 0));
}

// The spoonful goes into the mouth; the spoon goes home 0.9 s later.
void FoodView::feedSpoonful() {
    // With the flag cleared, lifting the finger during the bite does not call SpoonEnded; the
    // action below does it at 0.9 s.
    state_.spoonDragging = false;
    state_.draggedNode = nullptr;
    setIndicationOutOfScreen();
    eatingAnim();
    kite::Sprite* spoon = el_.spoon;
    const kite::Vec2 lip = designPoint(684.67f, 488.73f);
    spoon->runAction(kite::Sequence::create(kite::MoveTo::create(0.3f, lip),
                                            kite::MoveTo::create(0.3f, designPoint(680, 495)),
                                            kite::MoveTo::create(0.3f, lip)));
    spoon->runAction(kite::Sequence::create(
        kite::DelayTime::create(0.3f), kite::RotateTo::create(0.3f, -10),
        kite::RotateTo::create(0.3f, 0), kite::CallFunc::create(this, &F::SpoonEnded)));
    // The food leaves the spoon in two bites, the lower part at 0.3 s and the upper at 0.6 s, when
    // the smear shows at full opacity.
    el_.spoonFoodUpper->runAction(opacityAfter(0.6f, 0));
    el_.spoonFoodLower->runAction(opacityAfter(0.3f, 0));
    el_.smear->runAction(opacityAfter(0.6f, 255));
    // The count is compared before it grows: the third spoonful finds 2 and leaves 3. SpoonAction
    // then comes at 0.87 s, just before the SpoonEnded due at 0.9 s, and cancels it by stopping
    // the spoon's actions.
    if (state_.eatenCount++ == 2) scheduleOnce(&F::SpoonAction, 0.87f);
}

void FoodView::SpoonSetChild() { state_.draggedNode = el_.spoon; }

void FoodView::reSetSpoonZorder() { el_.spoon->setZOrder(kSpoonAfterScoopZ); }

void FoodView::setSpoonScoopSound() { kite::audio().playEffect("spoon scoop in food.mp3"); }

// Reached both from a lifted finger and from the end of a spoonful. Food still on the spoon is
// lost and `eatenCount` stays as it is, so that scoop has to be made again.
void FoodView::SpoonEnded() {
    showSettingPanel();
    state_.spoonDragging = false;
    state_.spoonLoaded = false;
    setIndicationOutOfScreen();
    kite::Sprite* spoon = el_.spoon;
    const kite::Vec2 rest = at(kSpoonRest);
    spoon->setRotation(kSpoonRestRotation);
    spoon->setPosition(rest);
    // This timer belongs to the scene, so it still fires when SpoonIndication, called further
    // down, stops the spoon's actions and with them the sequence below.
    scheduleOnce(&F::setFlagTouch, 0.5f);
    spoon->runAction(kite::Sequence::create(kite::MoveTo::create(0, rest), kite::DelayTime::create(0.5f),
                                            kite::CallFunc::create(this, &F::setFlagTouch)));
    spoon->setZOrder(kSpoonZ);
    for (kite::Sprite* food : {el_.spoonFoodUpper, el_.spoonFoodLower}) {
        // A scoop broken off before 0.6 s still has its opacity switch pending; unless it is
        // stopped, food would appear on the resting spoon.
        food->stopAllActions();
        food->setOpacity(0);
    }
    // After a third scoop that was not eaten, the rim gets its food back; once three spoonfuls are
    // eaten it stays empty.
    if (!state_.spoonDone && state_.eatenCount != 3) {
        el_.rimFood->stopAllActions();
        el_.rimFood->setOpacity(255);
        // Sets `touchAllowed` at once, so the spoon can be picked up again without waiting for the
        // 0.5 s above.
        SpoonIndication();
    }
}

void FoodView::SpoonAction() {
    // Opens the bottle's turn, for which canPick also needs the full opacity set below.
    state_.spoonDone = true;
    showSettingPanel();
    kite::Sprite* spoon = el_.spoon;
    spoon->stopAllActions();
    spoon->setRotation(kSpoonRestRotation);
    spoon->setPosition(at(kSpoonRest));
    // Stopping the spoon's actions cancels the SpoonEnded that would have put it
    // back to its resting z; without this it would stay over the bowl's front.
    spoon->setZOrder(kSpoonZ);
    toolCompletion();
    state_.touchAllowed = true;
    for (kite::Sprite* s : {el_.bowl, el_.bowlFront, el_.bowlShadow, el_.bowlFood, el_.bowlFoodLower,
                            el_.spoon, el_.spoonFoodUpper, el_.spoonFoodLower})
        s->setOpacity(kDimmed);
    for (kite::Sprite* s : {el_.bottle, el_.bottleTeat, el_.bottleMilk, el_.bottleShine})
        s->setOpacity(255);
    // The loop above gave the spoon's food kDimmed as well; the spoon is empty, so both parts are
    // hidden again.
    el_.spoonFoodUpper->setOpacity(0);
    el_.spoonFoodLower->setOpacity(0);
    speakPrompt(kThanks);
    el_.bottle->runAction(turnPulse());
    scheduleOnce(&F::MilkIndication, 0.5f);
}

// --- bottle and glass ---

void FoodView::MilkBegan() { drinkBegan(kMilk); }
void FoodView::GlassBegan() { drinkBegan(kGlass); }
void FoodView::MilkMoved() { drinkMoved(kMilk); }
void FoodView::GlassMoved() { drinkMoved(kGlass); }
void FoodView::MilkAction() { drinkStep(kMilk); }
void FoodView::GlassAction() { drinkStep(kGlass); }
void FoodView::MilkEnded() { drinkEnded(kMilk); }
void FoodView::GlassEnded() { drinkEnded(kGlass); }

void FoodView::reSetMilkZorder() {
    // Called when either drink is home, and resetting both does no harm since neither is held
    // then.
    el_.bottle->setZOrder(kDrinkZ);
    el_.glass->setZOrder(kDrinkZ);
}

void FoodView::drinkBegan(Drink d) {
    const DrinkTool& t = kDrinks[d];
    hideSettingPanel();
    kite::audio().playEffect(kTap);
    setIndicationOutOfScreen();
    if (!(state_.*t.promptPlayed)) {
        state_.*t.promptPlayed = true;
        speakPrompt(t.prompt.pick());
    }
    kite::Sprite* element = el_.*t.element;
    element->stopAllActions();
    // Both drinks share this counter, so each has to start again from 1.
    state_.drinkFrame = 1;
    element->setZOrder(kHeldZ);
    (el_.*t.hidden)->setOpacity(0);
    state_.draggedNode = element;
}

void FoodView::drinkMoved(Drink d) {
    const DrinkTool& t = kDrinks[d];
    // A hint timed before the pick-up, such as the one SpoonAction starts after 0.5 s, can appear
    // while the tool is already held; parking at each move removes it.
    setIndicationOutOfScreen();
    const kite::Vec2 finger = touchPoint();
    state_.draggedNode->setPosition(offsetBy(finger, 0, 40));
    if (!zoneRect(kDrinkZone).contains(finger) || !(state_.*t.needs) || state_.*t.done) return;

    // The flags change when the drink starts, not when it ends: a lifted finger now leaves the
    // tool alone, and the same drink cannot be given twice.
    state_.*t.dragging = false;
    state_.*t.done = true;
    state_.draggedNode = nullptr;
    if (t.sipBefore) kite::audio().playEffect(t.sipBefore);
    drinkingAnim();
    if (t.sipAfter) kite::audio().playEffect(t.sipAfter);
    // The tool on the table gives way to its picture at the mouth for 0.9 s.
    kite::Sprite* element = el_.*t.element;
    kite::Sprite* atMouth = el_.*t.atMouth;
    element->setPosition(kOffScreen);
    atMouth->setPosition(at(t.mouth));
    // Steps at 0.2, 0.4, 0.6 and 0.8 s show frames 2, 3, 4 and 5. The last one ends the phase, 0.1
    // s before the picture leaves the mouth.
    atMouth->runAction(kite::Repeat::create(
        kite::Sequence::create(kite::DelayTime::create(0.2f), kite::CallFunc::create(this, t.action)),
        4));
    atMouth->runAction(
        kite::Sequence::create(kite::DelayTime::create(0.9f), kite::MoveTo::create(0, kOffScreen)));
    element->runAction(
        kite::Sequence::create(kite::DelayTime::create(0.9f), kite::MoveTo::create(0, at(t.afterDrink))));
    (el_.*t.emptied)->runAction(opacityAfter(0.5f, 0));
    // At 1 s the tool is back in view, placed near the mouth at 0.9 s, so drinkEnded lets it glide
    // home from there.
    scheduleOnce(t.ended, 1);
}

// Only the picture at the mouth shows the drinking frames; the tool on the table
// keeps its own picture.
void FoodView::drinkStep(Drink d) {
    const DrinkTool& t = kDrinks[d];
    // Past the last frame nothing happens, so the finishing step below runs once for each drink.
    if (state_.drinkFrame >= kLastDrinkFrame) return;
    ++state_.drinkFrame;
    char name[64];
    std::snprintf(name, sizeof name, t.frames, state_.drinkFrame);
    (el_.*t.atMouth)->setTexture(name);
    if (state_.drinkFrame == kLastDrinkFrame) d == kMilk ? milkFinished() : glassFinished();
}

void FoodView::milkFinished() {
    toolCompletion();
    for (kite::Sprite* s : {el_.bottle, el_.bottleTeat, el_.bottleMilk, el_.bottleShine})
        s->setOpacity(kDimmed);
    // `milkDone` was set when the drink began; this opacity is the last thing canPick needs from
    // the glass itself, besides `touchAllowed`, which returns when the bottle is home.
    el_.glass->setOpacity(255);
    speakPrompt(kThanks);
    el_.glass->runAction(turnPulse());
    // The bottle's drinkEnded follows in 0.2 s and parks every hint, so a hint shown at once would
    // vanish; after 0.5 s it stays.
    scheduleOnce(&F::GlassIndication, 0.5f);
}

void FoodView::glassFinished() {
    toolCompletion();
    el_.glass->setOpacity(kDimmed);
    state_.glassDone = true;
    speakPrompt(kThanks);
    kite::Sprite* tissue = el_.tissue;
    // The tissue was built at scale 0. It waits 1 s, grows for 1 s and then gets its hint, while
    // the action below turns it once every 2 s until it is picked up.
    tissue->runAction(kite::Sequence::create(kite::DelayTime::create(1),
                                             kite::ScaleTo::create(1, designScale(1)),
                                             kite::CallFunc::create(this, &F::TissueIndication)));
    tissue->runAction(kite::RepeatForever::create(
        kite::Sequence::create(kite::RotateBy::create(0.5f, 360), kite::DelayTime::create(1.5f))));
}

// Called when the finger lifts short of the mouth, or by the timer 1 s after a drink began. `done`
// tells the two cases apart at the end.
void FoodView::drinkEnded(Drink d) {
    const DrinkTool& t = kDrinks[d];
    showSettingPanel();
    state_.*t.dragging = false;
    state_.draggedNode = nullptr;
    setIndicationOutOfScreen();
    kite::Sprite* element = el_.*t.element;
    element->stopAllActions();
    // Touches stay refused during the 0.5 s glide, so no tool can be grabbed before this one is
    // home and back at its resting z.
    element->runAction(kite::Sequence::create(kite::MoveTo::create(0.5f, at(t.home)),
                                              kite::CallFunc::create(this, &F::setFlagTouch),
                                              kite::CallFunc::create(this, &F::reSetMilkZorder)));
    (el_.*t.hidden)->runAction(opacityAfter(0.5f, 255));
    // 0.6 s is just longer than the glide, so the hint starts with the tool already in its place.
    if (!(state_.*t.done)) scheduleOnce(t.indication, 0.6f);
}

// --- tissue ---

void FoodView::TissueBegan() {
    hideSettingPanel();
    kite::audio().playEffect(kTap);
    setIndicationOutOfScreen();
    if (!state_.tissueDone && state_.glassDone && !state_.tissuePromptPlayed) {
        state_.tissuePromptPlayed = true;
        speakPrompt(kTissuePrompts.pick());
    }
    kite::Sprite* tissue = el_.tissue;
    // The tissue may be grabbed while it is still growing or turning; full size and rotation 0 are
    // set by hand because stopping its actions leaves it wherever they were.
    tissue->setScale(designScale(1));
    tissue->stopAllActions();
    tissue->setRotation(0);
    state_.draggedNode = tissue;
}

void FoodView::TissueMoved() {
    setIndicationOutOfScreen();
    state_.draggedNode->setPosition(offsetBy(touchPoint(), 0, 80));
    // Unlike the other tools, the tissue's own box is tested and not the finger, so it has to be
    // moved first. Each move that overlaps the mouth wipes once, however short it is; a resting
    // finger wipes nothing.
    if (!el_.tissue->boundingBox().intersects(zoneRect(kWipeZone)) || !state_.glassDone ||
        state_.tissueDone)
        return;
    if (!state_.towelSoundPlaying) {
        state_.towelSoundPlaying = true;
        state_.towelEffectId = kite::audio().playEffect("towel.mp3");
        scheduleOnce(&F::TissueSoundFlag, kTowelSoundSeconds);
    }
    SkeletonSprite* smear = el_.smear;
    // The subtraction is done in int and held at 0 before the cast, so an opacity below 5 cannot
    // wrap round to a large one: 3 - 5 gives 0, not 254.
    smear->setOpacity(static_cast<uint8_t>(std::max(0, smear->opacity() - kWipeStep)));
    if (smear->opacity() != 0) return;
    kite::audio().stopEffect(state_.towelEffectId);
    // Must be set before TissueEnded runs, as that chooses between going home for another try and
    // shrinking away by this flag. Clearing `tissueDragging` keeps touchEnded from calling it
    // again.
    state_.tissueDone = true;
    state_.tissueDragging = false;
    state_.draggedNode = nullptr;
    el_.tissue->runAction(kite::Sequence::create(kite::CallFunc::create(this, &F::TissueEnded),
                                                 kite::CallFunc::create(this, &F::TissueAction)));
}

void FoodView::TissueSoundFlag() { state_.towelSoundPlaying = false; }

void FoodView::TissueEnded() {
    kite::audio().stopEffect(state_.towelEffectId);
    showSettingPanel();
    state_.tissueDragging = false;
    state_.draggedNode = nullptr;
    setIndicationOutOfScreen();
    kite::Sprite* tissue = el_.tissue;
    const kite::Vec2 home = at(kTissueHome);
    // The smear keeps the opacity reached so far, so the next wipe carries on from there.
    if (!state_.tissueDone) {
        tissue->runAction(kite::Sequence::create(kite::MoveTo::create(0.5f, home),
                                                 kite::CallFunc::create(this, &F::setFlagTouch),
                                                 kite::CallFunc::create(this, &F::TissueIndication)));
        return;
    }
    // Used up: home, then it shrinks away spinning.
    tissue->runAction(kite::Sequence::create(
        kite::MoveTo::create(0.5f, home), kite::CallFunc::create(this, &F::setFlagTouch),
        kite::ScaleTo::create(1, 0), kite::MoveTo::create(0, kOffScreen)));
    // The 0.5 s wait matches the way home, so the full turn takes place during the 1 s of
    // shrinking.
    tissue->runAction(
        kite::Sequence::create(kite::DelayTime::create(0.5f), kite::RotateBy::create(1, 360)));
}

void FoodView::TissueAction() {
    fullCompletion();
    kite::audio().playEffect("baby looks so satisfied.mp3");
}
