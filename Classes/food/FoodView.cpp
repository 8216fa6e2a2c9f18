// FoodView.cpp - the feeding scene: its elements, the food smear on the baby's
// mouth, the hints and the baby's expressions. The tools and the completion steps
// are in FoodView_tools.cpp.
#include "food/FoodView.h"

#include <array>
#include <span>

#include "audio/audio.h"
#include "core/actions.h"
#include "core/director.h"
#include "core/log.h"
#include "core/random.h"
#include "food/food_places.h"
#include "framework/effects.h"
#include "shell/layout.h"
#include "shell/scene_registry.h"
#include "skeleton/skeleton_node.h"
#include "utils/SkeletonSprite.h"

TW_REGISTER_SCREEN(FoodView);

namespace {

// --- elements, in the order they are added ---

struct Part {
    const char* picture;
    kite::Sprite* FoodElements::*slot;    // where the scene keeps it (nullptr: nowhere)
    kite::Sprite* FoodElements::*parent;  // nullptr: on the layer
    kite::Vec2 at;  // design position on the layer, or the position in the parent's space
    int z;
    float scale;  // in design units on the layer, absolute for a child
    uint8_t opacity = 255;
    kite::Vec2 anchor{0.5f, 0.5f};
    float rotation = 0;
};

using E = FoodElements;

const Part kFurniture[] = {
    {"Food_View_table-shadow.png", &E::tableShadow, nullptr, {536.97f, 125.41f}, 0, 1},
    {"Food_View_baby-chair.png", nullptr, &E::tableShadow, {345, 326.39f}, 0, 1},
    {"Food_View_table.png", nullptr, nullptr, {528.05f, 162.29f}, 5, 1},
};

// The circle is made at 0.8 u; parking brings both to 0.4 u at once.
const Part kHints[] = {
    {"Orvanta Hand.png", &E::hintHand, nullptr, kParked, 9, 0.4f},
    {"CAREhintCircle.png", &E::hintCircle, nullptr, kParked, 9, 0.8f},
};

const Part kBowl[] = {
    {"Food_View_bowl.png", &E::bowl, nullptr, {517, 288.1f}, 6, 1},
    {"Food_View_bowl_front.png", &E::bowlFront, nullptr, {517, 269.13f}, 8, 1},
    {"Food_View_blow-shadow.png", &E::bowlShadow, &E::bowlFront, {110.5f, 10.54f}, -1, 1},
    {"Food_View_bowl_food.png", &E::bowlFood, &E::bowl, {104.5f, 78.47f}, 0, 1},
    {"Food_View_bowl_food-1.png", &E::bowlFoodLower, &E::bowl, {104.5f, 66}, 0, 1},
    {"Food_View_bowl_food-1.png", &E::rimFood, &E::bowlFront, {105.48f, 81.39f}, 0, 1},
};

const Part kSpoon[] = {
    {"Food_View_spoon1.png", &E::spoon, nullptr, kSpoonRest, kSpoonZ, 1, 255, {0.8f, 0.8f},
     kSpoonRestRotation},
    {"Food_View_spoon-food-2.png", &E::spoonFoodUpper, &E::spoon, {23.65f, 31.51f}, 0, 1, 0},
    {"Food_View_spoon-food-1.png", &E::spoonFoodLower, &E::spoon, {44.56f, 39.45f}, 0, 1, 0},
};

const Part kDrinksAndTissue[] = {
    {"Food_View_1.png", &E::bottle, nullptr, kBottleHome, kDrinkZ, 1, kDimmed, {0.5f, 0.2f}},
    {"Food_View_2.png", &E::bottleTeat, &E::bottle, {33.87f, 106.42f}, 0, 1, kDimmed},
    {"Food_View_4.png", &E::bottleMilk, &E::bottle, {32.9f, 40.51f}, -1, 1, kDimmed},
    {"Food_View_5.png", &E::bottleShine, &E::bottle, {47.81f, 38.57f}, -10, 1, kDimmed},
    {"Food_View_milkBottle1.png", &E::bottleAtMouth, nullptr, kOffScreen, 20, 1},
    {"Food_View_glass.png", &E::glass, nullptr, kGlassHome, kDrinkZ, 1, kDimmed, {0.5f, 0.1f}},
    {"Food_View_G1.png", &E::glassAtMouth, nullptr, kOffScreen, 20, 1},
    {"Food_View_glass-shadow.png", &E::glassShadow, &E::glass, {61.37f, 35.56f}, -1, 1},
    {"Food_View_tissue-paper.png", &E::tissue, nullptr, kTissueHome, 20, 0},
};

// --- the baby ---

constexpr kite::Vec2 kBabyAt{535.02f, 151.35f};
constexpr float kLoopSeconds = 2.5f;  // every expression returns to idleAnim after this

// An animation with the mood sound that loops beside it (nullptr: none).
struct Reaction {
    const char* animation;
    const char* sound;
};

// idleAnim's draw, by arc4random() modulo 5; "oops" (1) also follows a neglect step.
constexpr std::array<Reaction, 5> kIdleDraws = {{
    {"eyeball_rotation_happy", "eyeball_rotation_happy.mp3"},
    {"eyeball_rotation_oopps", "eyeball_rotation_ooppss.mp3"},
    {"eyeball_rotation_sad", "eyeball_rotation_sad.mp3"},
    {"happy_idle", nullptr},
    {"happy_idle_eyeblink", nullptr},
}};
constexpr size_t kOops = 1;

// toolCompletion's draw, by arc4random() modulo 3.
constexpr std::array<Reaction, 3> kRewardDraws = {{
    {"clapping_ani", "BABY clapping ani.mp3"},
    {"final_happy", "final happy.mp3"},
    {"final_happy_eyeblink", "final happy.mp3"},
}};

constexpr kite::Vec2 kRewardAt{535.99f, 438.8f};
constexpr int kRewardZ = 50;

// Adds `parts` in order: on `layer` by design position and scale, or to their parent
// by its own space; keeps each one the scene names in `el`.
void addParts(kite::Node& layer, FoodElements& el, std::span<const Part> parts) {
    for (const Part& p : parts) {
        kite::Sprite* sprite = kite::Sprite::create(p.picture);
        if (p.parent) {
            sprite->setPosition(p.at);
            sprite->setScale(p.scale);
            (el.*p.parent)->addChild(sprite, p.z);
        } else {
            sprite->setPosition(onLayer(p.at));
            sprite->setScale(designScale(p.scale));
            layer.addChild(sprite, p.z);
        }
        sprite->setOpacity(p.opacity);
        sprite->setAnchorPoint(p.anchor);
        sprite->setRotation(p.rotation);
        if (p.slot) el.*p.slot = sprite;
    }
}

}  // namespace

// --- hints ---

struct FoodView::HintGlide {
    kite::Vec2 from, to;  // design positions
    bool mirrored;
};

namespace {

constexpr FoodView::HintGlide kMilkGlide{{378.24f, 301.07f}, {586.9f, 394.86f}, false};
constexpr FoodView::HintGlide kGlassGlide{{661.81f, 329.04f}, {494, 397.86f}, true};
constexpr FoodView::HintGlide kTissueGlide{{512, 210.2f}, {585.93f, 398.92f}, false};
constexpr float kHintScale = 0.4f;

}  // namespace

FoodView::FoodView() : ActivityLayer([] {
    ActivityParams p = activityParams(4);
    p.idleInterval = 7.5f;
    p.finalePoint = {535.99f, kDesignHeight};
    p.finaleInDesignScale = true;
    return p;
}()) {}

FoodView* FoodView::create() { return kite::make<FoodView>(); }

kite::Scene* FoodView::scene() { return wrapScreen<FoodView>("FoodView"); }

bool FoodView::build() {
    state_ = FoodState{};
    kite::audio().playEffect("little baby is hungry let's feed him.mp3");
    scheduleOnce(&FoodView::setTouchAfterTitle, 3);
    scheduleOnce(&FoodView::SpoonIndication, 2.5f);
    setIdleCounter(1);
    startIdleTimer();

    addSprite(*this, "Food_View_ipad-size.png", 512, 384, 0, fullScale());
    addParts(*this, el_, kFurniture);
    addBaby();
    addParts(*this, el_, kHints);
    setIndicationOutOfScreen();
    addParts(*this, el_, kBowl);
    addSmear();
    addParts(*this, el_, kSpoon);
    addParts(*this, el_, kDrinksAndTissue);
    // Touches reach the scene once the title prompt has had its time.
    setTouchEnabled(false);
    return true;
}

void FoodView::addBaby() {
    kite::SkeletonNode* baby =
        addSkeleton(*this, "food view.json", "food view.atlas", kBabyAt.x, kBabyAt.y, 2, 0.5f);
    baby->setToSetupPose();
    baby->setScale(designScale(0.5f));
    // It comes in from above on the first frame; the idle loop starts then too.
    baby->setPosition(POSX() * kBabyAt.x, 2 * kite::Director::instance().winSize().height);
    baby->runAction(kite::MoveTo::create(0, designPoint(kBabyAt.x, kBabyAt.y)));
    baby->runAction(kite::Sequence::create(kite::DelayTime::create(0),
                                           kite::CallFunc::create(this, &FoodView::idleAnim)));
    setBaby(baby);
}

void FoodView::addSmear() {
    SkeletonSprite* smear = SkeletonSprite::create("Food_View_mouth-dust.png", baby());
    smear->CanUpdateRotation(false);
    smear->CanUpdateScaling(false);
    smear->AttachBone("Untitled-1dd", POSX() * -8.9f, POSY() * -33.28f);
    smear->setOpacity(0);
    smear->setScale(2);
    el_.smear = smear;
}

// --- hints ---

void FoodView::setIndicationOutOfScreen() {
    for (kite::Sprite* s : {el_.hintHand, el_.hintCircle}) {
        s->stopAllActions();
        s->setOpacity(255);
        s->setScale(designScale(kHintScale));
        s->setPosition(kParked);
    }
    el_.hintHand->setRotation(0);
    el_.hintHand->setVisible(true);
}

void FoodView::SpoonIndication() {
    kite::logLine("HHHHHHHEEEEEEEEYYYYYYY??????");
    kite::Sprite* spoon = el_.spoon;
    spoon->setRotation(kSpoonRestRotation);
    spoon->setPosition(onLayer(kSpoonRest));
    el_.spoonFoodUpper->setOpacity(0);
    el_.spoonFoodLower->setOpacity(0);
    state_.touchAllowed = true;
    setIndicationOutOfScreen();
    spoon->stopAllActions();
    spoon->setScale(designScale(1));
    spoon->setPosition(onLayer(kSpoonRest));
    spoon->runAction(kite::RepeatForever::create(kite::Sequence::create(
        kite::JumpBy::create(0.5f, {0, 0}, designScale(50), 1), kite::DelayTime::create(1.5f))));
}

void FoodView::SpoonIndicationTouch() {
    setIndicationOutOfScreen();
    kite::Sprite* circle = el_.hintCircle;
    circle->setOpacity(255);
    circle->setPosition(designPoint(512.49f, 310));
    circle->runAction(kite::RepeatForever::create(
        kite::Sequence::create(kite::ScaleTo::create(0.3f, designScale(0.7f)),
                               kite::ScaleTo::create(0.3f, designScale(0.8f)))));
}

void FoodView::SpoonIndication1() {
    setIndicationOutOfScreen();
    kite::Sprite* hand = el_.hintHand;
    hand->setScaleX(-designScale(kHintScale));
    hand->setPosition(designPoint(465.15f, 390.89f));
    hand->runAction(kite::RepeatForever::create(
        kite::Sequence::create(kite::MoveBy::create(0.3f, {POSX() * 20, POSY() * 15}),
                               kite::MoveBy::create(0.3f, {POSX() * -20, POSY() * -15}))));
}

void FoodView::glideHint(const HintGlide& g) {
    setIndicationOutOfScreen();
    kite::Sprite* hand = el_.hintHand;
    if (g.mirrored) hand->setScaleX(-designScale(kHintScale));
    const kite::Vec2 from = designPoint(g.from.x, g.from.y);
    hand->setPosition(from);
    hand->runAction(kite::RepeatForever::create(kite::Sequence::create(
        kite::MoveTo::create(1, designPoint(g.to.x, g.to.y)), kite::FadeTo::create(0, 0),
        kite::MoveTo::create(0.2f, from), kite::FadeTo::create(0, 255))));
}

void FoodView::MilkIndication() { glideHint(kMilkGlide); }
void FoodView::GlassIndication() { glideHint(kGlassGlide); }
void FoodView::TissueIndication() { glideHint(kTissueGlide); }

// --- expressions ---

void FoodView::resetBaby() {
    // A neglect step stops its voice 2.6 s later; by then that voice may be gone and
    // the channel may carry this expression's sound instead.
    unschedule(&ActivityLayer::longTimeAnimationSound);
    kite::SkeletonNode* rig = baby();
    rig->clearTrack(0);
    rig->setToSetupPose();
    rig->stopAllActions();
    rig->setEmptyAnimation(0);
}

void FoodView::backToIdle() {
    baby()->runAction(kite::Sequence::create(kite::DelayTime::create(kLoopSeconds),
                                             kite::CallFunc::create(this, &FoodView::idleAnim)));
}

void FoodView::idleAnim() {
    resetBaby();
    size_t r = kOops;
    if (state_.oopsNext)
        state_.oopsNext = false;
    else
        r = kite::random().uniform(static_cast<uint32_t>(kIdleDraws.size()));
    const Reaction& idle = kIdleDraws[r];
    // The previous mood sound stops in either case.
    if (idle.sound)
        playVoice(idle.sound, true);
    else
        stopVoice();
    baby()->setAnimation(0, idle.animation, false);
    backToIdle();
}

void FoodView::eatingAnim() {
    resetBaby();
    kite::audio().playEffect("eating.mp3");
    playVoice("eating animation.mp3", true);
    baby()->setAnimation(0, "eating", false);
    backToIdle();
}

// Leaves the current mood sound playing.
void FoodView::drinkingAnim() {
    resetBaby();
    baby()->setAnimation(0, "milk_drink", false);
    backToIdle();
}

void FoodView::rewardBurst() {
    kite::audio().playEffect("SFX_sparcle tap.mp3");
    kite::Node* burst = spawnParticles(*this, "ToolComplateParticle.plist",
                                       designPoint(kRewardAt.x, kRewardAt.y), kRewardZ);
    burst->setScale(designScale(1));
}

void FoodView::toolCompletion() {
    rewardBurst();
    resetBaby();
    const Reaction& reward =
        kRewardDraws[kite::random().uniform(static_cast<uint32_t>(kRewardDraws.size()))];
    playVoice(reward.sound, true);
    baby()->setAnimation(0, reward.animation, false);
    backToIdle();
}

void FoodView::fullCompletion() {
    state_.touchAllowed = false;
    setTouchEnabled(false);
    baby()->stopAllActions();
    rewardBurst();
    playFinale();  // burst at the top, chime, progress 4 -> 5, panel off, leave in 3 s
    resetBaby();
    stopIdleTimer();
    playVoice("final happy.mp3", true);
    baby()->setAnimation(0, "final_happy", true);
}

void FoodView::babyRecovers() {
    state_.oopsNext = true;
    idleAnim();
}

void FoodView::idleStep(int counter) {
    stopVoice();
    ActivityLayer::idleStep(counter);
}

// --- small timer and action targets ---

void FoodView::setTouchAfterTitle() {
    setTouchEnabled(true);
    state_.touchAllowed = true;
    speakPrompt("feed him some food .mp3");
}

void FoodView::setFlagTouch() { state_.touchAllowed = true; }

void FoodView::speakPrompt(const char* file) {
    if (state_.promptEffectId != 0) kite::audio().stopEffect(state_.promptEffectId);
    state_.promptEffectId = kite::audio().playEffect(file);
}
