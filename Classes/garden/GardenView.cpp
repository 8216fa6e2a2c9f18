// GardenView.cpp - the garden's tables and its own pieces of the playroom game.
#include "garden/GardenView.h"

#include "core/actions.h"
#include "shell/scene_registry.h"
#include "skeleton/skeleton_node.h"

// Supplies the garden's data and its entrance to the shared playroom game. The constant tables
// feed gardenRoom(), whose result the constructor hands to PlayroomLayer together with the
// activity settings; the base class then builds the scene and calls back. enter() books two timers
// during the build, and the after... hooks decide how the baby and the boredom timer go on after a
// head shake or a touch.
TW_REGISTER_SCREEN(GardenView);

namespace {

using Role = PlayroomRole;

// Besides building the scene, these positions are looked up later: after painting, the sparkles
// appear at the Slate entry's (915, 425). The Rings entry only marks when the rings are added;
// their places come from the ring table.
constexpr PlayroomElement kElements[] = {
    {Role::Background, "garden_i-pad.png", 512, 384, 0},
    {Role::Hint, "CAREhintCircle.png", 675, 230, 100},
    {Role::Decor, "garden_chair.png", 124, 445, 2},
    {Role::Decor, "garden_chaire-shadow.png", 124, 445, 1},
    {Role::Ball, "garden_play_boll.png", 755, 390, 2},
    {Role::BallShadow, "garden_play_bollshadow.png", 770, 360, 1},
    {Role::Car, "garden_play_toy-car.png", 360, 225, 2},
    {Role::CarShadow, "garden_play_toy-car_sh.png", 380, 220, 1},
    {Role::Slate, "garden_play_sleet.png", 915, 425, 2},
    {Role::SlateShadow, "garden_play_sleet-shedow.png", 931, 403, 1},
    {Role::Pole, "garden_ringin_6.png", 675, 165, 2},
    {Role::PoleMarker, "garden_ringin_6-c.png", 675, 165, 1},
    {Role::Rings, nullptr, 0, 0, 2},
    {Role::Bubble, "garden_thingking.png", 580, 559, 100, {0.1f, 0}},
    {Role::BabyShadow, "baby-shadow.png", 567, 439, 12},
    {Role::Baby, "toy view.json", 512, 300, 12},
};

// The order matters: entry 0 is want 1, the ball, and entry 3 is want 4, the slate, which
// CheckPaintViewOpen marks as done by its number.
constexpr PlayroomWantInfo kWants[] = {
    {"garden_think_boll.png", "GArdenView baby wants to play with the ball .mp3"},
    {"garden_think_car.png", "GArdenView that's my favorite.mp3"},
    {"garden_think_ring.png", "GArdenView baby wants pyramid toy .mp3"},
    {"garden_think_sleet.png", "GardenView baby wants to draw .mp3"},
};

constexpr const char* kPraise[] = {"GardenView baby looks so happy .mp3",
                                   "garden view baby is enjoying .mp3", "gardenview good job .mp3"};

PlayroomParams gardenRoom() {
    // The spans only point at the tables above, which live as long as the program, so copies of
    // this struct stay valid.
    return {
        .elements = kElements,
        .rings = {{{{585, 245}, {585, 250}, {679, 140}},
                   {{625, 290}, {625, 295}, {676, 153}},
                   {{540, 290}, {540, 295}, {673, 168}},
                   {{740, 250}, {740, 255}, {673, 176}},
                   {{835, 275}, {835, 280}, {675, 245}}}},
        .dropZone = {{665, 215}, {25, 20}},
        .stackStart = {675, 225},
        .stackStartTop = {675, 265},
        .wants = kWants,
        .praise = kPraise,
        .openingVoice = "GardenView baby wants to play it's play time.mp3",
        .nextWantSeconds = 4,
        .ballShadowPath = {{{835, 400}, {770, 360}, {800, 380}, {770, 360}}},
        .carAway = {580, 115},
        .carShadowAway = {600, 110},
        .carLegSeconds = 1,
        .carClapsAtEnd = false,
        .toyTapSound = "GardenView toy put tap.mp3",
        .clapLoop = "happy_idle_eyeblink",
        .clapIdleRepeats = false,
        .splitTouchSwitches = false,
        .idleRoundRefreshes = true,
        .restartCountsFromOne = false,
        .isGarden = true,
        .storesLevelDone = false,
    };
}

ActivityParams gardenActivity() {
    ActivityParams p = activityParams(5);
    p.idleInterval = 8;
    return p;
}

}  // namespace

GardenView::GardenView() : PlayroomLayer(gardenActivity(), gardenRoom()) {}

GardenView* GardenView::create() { return kite::make<GardenView>(); }

kite::Scene* GardenView::scene() { return wrapScreen<GardenView>("GardenView"); }

void GardenView::enter() {
    scheduleOnce(&GardenView::PlayOtherSound, 3);
    scheduleOnce(&GardenView::char_coming, 1);
}

void GardenView::PlayOtherSound() { playSpeech("GardenView let's give him some toys .mp3"); }

void GardenView::char_coming() {
    setTouchEnabled(false);
    kite::SkeletonNode* rig = baby();
    rig->addEmptyAnimation(0);
    rig->stopAllActions();
    // CallingIdealExpression stops all of the skeleton's actions, this sequence included, so it
    // has to be the last step.
    rig->runAction(kite::Sequence::create(
        kite::CallFunc::create(this, &GardenView::char_drop),
        kite::CallFunc::create(this, &PlayroomLayer::setTouchON),
        kite::CallFunc::create(this, &PlayroomLayer::CallingIdealExpression)));
}

void GardenView::char_drop() {
    kite::SkeletonNode* rig = baby();
    rig->setToSetupPose();
    rig->addEmptyAnimation(0);
    rig->addAnimation(0, "drop dwon process", false);
}

void GardenView::afterHeadShake(bool pole) {
    blockTouchAllowed();
    baby()->setAnimation(0, "said_no", false);
    // For the pole the idle loop is back after 1.1 s, while the touch flag cleared above normally
    // waits for shakeHead's SetTouchOn at 2 s.
    returnToIdleAfter(pole ? 1.1f : 2.0f);
}

void GardenView::afterTouchBegan(Touched touched) {
    // An early touch cancels the second opening prompt.
    unschedule(&GardenView::PlayOtherSound);
    switch (touched) {
    case Touched::Paint: CallingIdealExpression(); break;
    case Touched::Pole: break;
    default: restartBoredom(); break;
    }
}

void GardenView::afterTouchEnded(bool ringFlewHome) {
    if (ringFlewHome) return;
    // With the counter at 1, the next boredom tick makes it 2, the first step that changes the
    // baby. A ring that flew home leaves the counter where it was.
    setIdleCounter(1);
    startIdleTimer();
}
