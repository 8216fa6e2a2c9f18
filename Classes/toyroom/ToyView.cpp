// ToyView.cpp - the toy room's tables and its own pieces of the garden's game.
#include "toyroom/ToyView.h"

#include "audio/audio.h"
#include "core/actions.h"
#include "shell/scene_registry.h"
#include "skeleton/skeleton_node.h"

// Runs the indoor playroom by handing data tables to the shared PlayroomLayer and overriding a few
// of its hooks. Construction passes toyActivity() and toyRoom() to the base, and enter() starts
// the idle loop with touches held back. When a want appears, wantShown() leads to
// ThinkingAction(), which plays the thinking pose and later opens touches. A tap on the horse goes
// through touchOwnToy() to rockHorse(), and the touch hooks restart the boredom timer. The timed
// steps share the baby's skeleton track 0 and the layer's touch switch, so their delays have to be
// read together.
TW_REGISTER_SCREEN(ToyView);

namespace {

using Role = PlayroomRole;

// One row per picture: role, file, x, y and a layer number, with an optional trailing pair that a
// few rows set. The Rings row names no file and sits at 0, 0.
constexpr PlayroomElement kElements[] = {
    {Role::Background, "Toy_View_i-pad.png", 512, 384, 0},
    {Role::Decor, "Toy_View_Calender.png", 838, 720, 2},
    {Role::Decor, "Toy_View_cobat.png", 231, 428, 1},
    {Role::Decor, "Toy_View_farme-1.png", 411, 673, 2},
    {Role::Decor, "Toy_View_farame-2.png", 596, 704, 1},
    {Role::Decor, "Toy_View_frame-3.png", 866, 545, 2},
    {Role::Decor, "Toy_View_small-home.png", 756, 707, 1},
    {Role::Decor, "Toy_View_sofa.png", -130, 400, 1},
    {Role::Decor, "Toy_View_table.png", 70, 78, 2},
    {Role::Decor, "Toy_View_tv-cobat.png", 798, 461, 1},
    {Role::Decor, "Toy_View_tv.png", 759, 586, 2},
    {Role::Decor, "Toy_View_watch.png", 220, 535, 1},
    {Role::Ball, "garden_play_boll.png", 915, 185, 4},
    {Role::BallShadow, "garden_play_bollshadow.png", 910, 155, 3},
    {Role::Car, "garden_play_toy-car.png", 80, 270, 2},
    {Role::CarShadow, "garden_play_toy-car_sh.png", 100, 265, 1},
    {Role::Slate, "garden_play_sleet.png", 310, 330, 2},
    {Role::SlateShadow, "garden_play_sleet-shedow.png", 325, 308, 1},
    {Role::Horse, "Toy_View_horse_1.png", 880, 300, 2, {0.6f, 0}},
    {Role::Pole, "garden_ringin_6.png", 535, 145, 2},
    {Role::PoleMarker, "garden_ringin_6-c.png", 535, 145, 1},
    {Role::Rings, nullptr, 0, 0, 2},
    {Role::Bubble, "garden_thingking.png", 670, 540, 100, {0.1f, 0}},
    {Role::Hint, "CAREhintCircle.png", 536, 215, 100},
    {Role::BabyShadow, "baby-shadow.png", 635, 344, 1},
    {Role::Baby, "toy view.json", 590, 190, 1},
};

// Each row pairs a bubble picture with the voice line for the same want, so the two have to be
// moved together when rows are reordered.
constexpr PlayroomWantInfo kWants[] = {
    {"garden_think_boll.png", "toyView baby wants ball .mp3"},
    {"garden_think_car.png", "GArdenView that's my favorite.mp3"},
    {"garden_think_ring.png", "toyView baby wants to play with pyramid toy .mp3"},
    {"garden_think_sleet.png", "toyView baby wants to paint .mp3"},
    {"Toy_View_hourse.png", "toyView baby wants to play more .mp3"},
};

constexpr const char* kPraise[] = {"toyView baby is enjoying .mp3", "toyView baby looks so happy .mp3"};

// The horse rocks: rotations (degrees, clockwise) and their seconds.
struct Rock {
    float degrees, seconds;
};
// Angles are absolute RotateTo targets, not steps: the horse goes to 20, swings 30 degrees back to
// -10, then passes 0 and 10 and ends upright at 0. The last entry must stay 0 or the horse is left
// tilted. The whole run takes 0.5 + 0.75 + 0.5 + 0.35 + 0.25 = 2.35 s.
constexpr Rock kRocking[] = {{20, 0.5f}, {-10, 0.75f}, {0, 0.5f}, {10, 0.35f}, {0, 0.25f}};
constexpr kite::Vec2 kHorseSparkles{869, 365};
constexpr float kHorseSparkleSeconds = 1.1f;

// The element, want and praise tables have static storage, so the parameters may refer to them for
// as long as the layer lives.
PlayroomParams toyRoom() {
    return {
        .elements = kElements,
        .rings = {{{{645, 160}, {645, 165}, {539, 120}},
                   {{705, 200}, {705, 205}, {536, 133}},
                   {{435, 160}, {435, 165}, {533, 148}},
                   {{755, 140}, {755, 145}, {533, 156}},
                   {{345, 170}, {345, 175}, {535, 225}}}},
        .dropZone = {{525, 195}, {25, 20}},
        .stackStart = {535, 205},
        .stackStartTop = {535, 245},
        .wants = kWants,
        .praise = kPraise,
        .openingVoice = "toyView it's baby's playing time let's give him some toys.mp3",
        .nextWantSeconds = 5,
        .ballShadowPath = {{{975, 195}, {915, 155}, {945, 175}, {915, 155}}},
        .carAway = {320, 135},
        .carShadowAway = {340, 130},
        .carLegSeconds = 1.25f,
        .carClapsAtEnd = true,
        .toyTapSound = nullptr,
        .clapLoop = "happy_idle",
        .clapIdleRepeats = true,
        .splitTouchSwitches = true,
        .idleRoundRefreshes = false,
        .restartCountsFromOne = true,
        .isGarden = false,
        .storesLevelDone = true,
    };
}

// Starts from the shared settings for activity 8 and overrides just the two idle values, so the
// remaining fields follow activityParams().
ActivityParams toyActivity() {
    ActivityParams p = activityParams(8);
    p.idleInterval = 8;
    p.idleStart = 0;
    return p;
}

}  // namespace

ToyView::ToyView() : PlayroomLayer(toyActivity(), toyRoom()) {}

ToyView* ToyView::create() { return kite::make<ToyView>(); }

kite::Scene* ToyView::scene() { return wrapScreen<ToyView>("ToyView"); }

// The 4 s timer is what opens touches at the start; without it the layer would stay deaf until a
// want's own timer fired.
void ToyView::enter() {
    CallingIdealExpression();
    setTouchEnabled(false);
    scheduleOnce(&PlayroomLayer::SetTouchOn, 4);
}

// Track 0 is emptied and the pose reset before "Thinking" is queued, so no limb keeps a position
// from the interrupted animation. Counting from the call, touches open at 2.5 s and the idle loop
// is due at 5 s, so the player can answer while the baby is still thinking.
void ToyView::ThinkingAction() {
    kite::SkeletonNode* rig = baby();
    rig->clearTrack(0);
    rig->addEmptyAnimation(0);
    rig->setToSetupPose();
    rig->stopAllActions();
    rig->addAnimation(0, "Thinking", false);
    playVoice("eyeball_rotation_ooppss.mp3", true);
    scheduleOnce(&PlayroomLayer::SetTouchOn, 2.5f);
    returnToIdleAfter(5);
}

// The refusal plays once and the sad idle is queued behind it on the same track, looping. The
// voice is cut after 2 s. Just the pole case asks for the idle loop, after 1.1 s, which is before
// that cut.
void ToyView::afterHeadShake(bool pole) {
    setTouchEnabled(false);
    kite::SkeletonNode* rig = baby();
    rig->setToSetupPose();
    rig->addAnimation(0, "said_no", false);
    scheduleOnce(&ToyView::char_sadSnd, 2);
    rig->addAnimation(0, "Sad_idle_eyeblink", true);
    if (pole) returnToIdleAfter(1.1f);
}

void ToyView::char_sadSnd() { stopVoice(); }

// An empty result means the point missed the horse, which is different from a hit that offer()
// answers with some Touched value. The rocking is passed as a callback, so offer() decides about
// it.
std::optional<PlayroomLayer::Touched> ToyView::touchOwnToy(kite::Vec2 point) {
    if (!hitsToy(element(PlayroomRole::Horse), point)) return std::nullopt;
    return offer(kHorseWant, [this] { return rockHorse(); });
}

PlayroomLayer::Touched ToyView::rockHorse() {
    std::vector<kite::Action*> steps = {kite::CallFunc::create(this, &ToyView::playHorsesound)};
    // Rock stores degrees first while RotateTo takes seconds first, hence the swapped order.
    for (const Rock& r : kRocking) steps.push_back(kite::RotateTo::create(r.seconds, r.degrees));
    steps.push_back(kite::CallFunc::create(this, &ToyView::playHorsesoundStop));
    element(PlayroomRole::Horse)->runAction(kite::Sequence::create(steps));
    // runAction() just starts the sequence, so the want is satisfied as the rocking begins, not
    // 2.35 s later when it ends.
    satisfy(kHorseWant, kHorseSparkles, kHorseSparkleSeconds);
    return Touched::Toy;
}

// Keeps the id of the playing effect, because the last step of the sequence needs it to stop this
// sound and no other.
void ToyView::playHorsesound() { horseId_ = kite::audio().playEffect("horse toy.mp3"); }

void ToyView::playHorsesoundStop() { kite::audio().stopEffect(horseId_); }

// A tap on empty space leaves the boredom timer running; afterTouchEnded() restarts it whatever
// the touch did.
void ToyView::afterTouchBegan(Touched touched) {
    if (touched != Touched::Nothing) restartBoredom();
}

void ToyView::afterTouchEnded(bool ringFlewHome) {
    (void)ringFlewHome;
    restartBoredom();
}
