// BathView.cpp - the bath scene: its elements, the spots on the baby's bones and the
// baby's expressions. The tools and the completion steps are in BathView_tools.cpp.
#include "bath/BathView.h"

#include <string>
#include <vector>

#include "utils/SkeletonSprite.h"
#include "audio/audio.h"
#include "core/actions.h"
#include "core/frame_animation.h"
#include "core/random.h"
#include "framework/effects.h"
#include "shell/layout.h"
#include "particles/particle_system.h"
#include "shell/scene_registry.h"
#include "skeleton/skeleton_node.h"

// Builds the bath scene and runs the baby's faces. build() adds the backdrop, the baby, the spots
// and then the other elements; the spots hang on the skeleton's bones, so the baby must exist
// before them. Each spot list comes from a table whose row order is also the index of the flags in
// state_. The idle and tool-work faces are loops that draw a row at random, wait through an action
// on the skeleton and call themselves again. Stopping the skeleton's actions ends such a loop,
// while scheduler timers have to be cancelled separately.
TW_REGISTER_SCREEN(BathView);

namespace {

constexpr float kSquare = 50;  // side of a spot's hit square, design units

// --- spots ---

enum Flip : uint8_t { kNoFlip = 0, kFlipX = 1, kFlipXY = 3 };

// The picture and its hit square are placed independently: dx, dy follow a moving bone, while hx,
// hy are fixed on the screen. Changing one does not shift the other, so moving a spot usually
// means editing both.
struct SpotPlace {
    const char* bone;
    float dx, dy;  // offset from the bone, design units
    float hx, hy;  // lower-left corner of the hit square, design units
    uint8_t flip = kNoFlip;
    float scale = 1;
    bool cornerAnchor = false;  // anchor (0, 0) instead of the centre
};

// Used by the drops except the first two on the face, which keep scale 1.
constexpr float kDropScale = 1.5f;

// Row k belongs to dropShown[k], and the towel code picks its sound by k + 1, so reordering rows
// changes which drops make a sound. Some rows share a hit square, such as the two at (476, 684),
// and are then shown or wiped by the same touch. A missing row would still compile and leave a
// null bone name, so keep the row count equal to kDropCount.
constexpr std::array<SpotPlace, kDropCount> kDropPlaces = {{
    {"hair1", 95, -36, 550, 720, kFlipX, kDropScale},
    {"hair1", -112, -53, 500, 709, kNoFlip, kDropScale},
    {"hair1", -82, -132, 447, 665, kNoFlip, kDropScale},
    {"hair1", -180.5f, -98.78f, 500, 682, kFlipX, kDropScale},
    {"hair1", -32.45f, -97.01f, 476, 684, kNoFlip, kDropScale},
    {"hair1", 20.72f, -81.99f, 476, 684, kNoFlip, kDropScale},
    {"hair1", 65.65f, -58.01f, 535, 600, kNoFlip, kDropScale},
    {"hair1", 123, -47, 500, 676, kNoFlip, kDropScale},
    {"hair1", 67.21f, -114.52f, 500, 676, kNoFlip, kDropScale},
    {"hair1", 147.21f, -106.86f, 500, 600, kNoFlip, kDropScale},
    {"hair1", -2.45f, -125.13f, 494, 667, kNoFlip, kDropScale},
    {"left_ear", 41, -159, 412, 521, kNoFlip, kDropScale, true},
    {"left_ear", 19.62f, -158.18f, 360, 490, kFlipX, kDropScale, true},
    {"left_ear", 3, -152, 350, 492, kNoFlip, kDropScale, true},
    {"right_ear", -155, -172, 555, 481, kFlipX, kDropScale, true},
    {"right_ear", -130, -162, 570, 487, kNoFlip, kDropScale, true},
    {"right_ear", -174, -166, 570, 487, kNoFlip, kDropScale, true},
    {"face", -36.06f, -80, 470, 398, kNoFlip, 1},
    {"face", 37.15f, -60, 514, 403, kNoFlip, 1},
    {"face", 3.93f, -60, 494, 398, kNoFlip, kDropScale},
    {"face", -22.56f, -80, 478, 400, kFlipX, kDropScale},
}};

// Rows without a flip or scale take the defaults, unmirrored at scale 1. The soap phase ends only
// when all of these are cleared, so each square must lie where the held soap can reach it.
constexpr std::array<SpotPlace, kDustCount> kDustPlaces = {{
    {"hair1", -177.25f, -75.11f, 394, 694},
    {"hair1", -122.4f, -81.73f, 424, 694},
    {"hair1", 90.8f, -83.35f, 550, 700},
    {"hair1", 145.65f, -79.98f, 589, 694},
    {"left_ear", 51.28f, -109.28f, 381, 514},
    {"left_ear", 107.75f, -130.89f, 418, 501},
    {"right_ear", -102.55f, -162.53f, 581, 488},
    {"right_ear", -50.94f, -119.28f, 611, 510, kFlipXY},
    {"face", -46.45f, -100, 465, 394},
    {"face", -3.22f, -100, 490, 393},
    {"face", 48.39f, -100, 520, 397, kFlipX},
}};

// Neighbouring squares overlap heavily, so one stroke of the soap usually raises several foam
// spots. For example, the squares at x 392 and 423 with the same y of 695 share the strip from 423
// to 442.
constexpr std::array<SpotPlace, kFoamCount> kFoamPlaces = {{
    {"hair1", -175.63f, -73.36f, 392, 695},     {"hair1", -120.51f, -76.73f, 423, 695},
    {"hair1", -60.79f, -78.36f, 456, 684},      {"hair1", -147.26f, -21.74f, 407, 728},
    {"hair1", -79.17f, -28.5f, 451, 727},       {"hair1", -5.94f, -31.74f, 491, 723},
    {"hair1", 12.44f, -76.73f, 511, 693},       {"hair1", 92.42f, -71.74f, 557, 694},
    {"hair1", 148.89f, -63.36f, 588, 696},      {"hair1", 67.29f, -23.5f, 536, 727},
    {"hair1", 120.52f, -15.13f, 568, 732},      {"hair1", -64.03f, -143.21f, 457, 655},
    {"hair1", -7.59f, -111.08f, 457, 655},      {"hair1", 57.29f, -124.97f, 530, 666},
    {"hair1", -10.84f, -164.68f, 489, 644},     {"left_ear", 47.76f, -91.04f, 377, 528},
    {"left_ear", 66.11f, -138.33f, 388, 501},   {"left_ear", 104.49f, -114.34f, 411, 515},
    {"left_ear", 110.99f, -88.3f, 415, 543},    {"right_ear", -119.31f, -155.9f, 570, 491},
    {"right_ear", -76.08f, -129.56f, 596, 507}, {"right_ear", -57.7f, -106.15f, 607, 521},
    {"right_ear", -97.75f, -106.03f, 583, 524}, {"face", 43.92f, -70, 518, 397},
    {"face", -14.47f, -80, 483, 399},           {"face", -57.69f, -80, 457, 399},
    {"face", -22.55f, -80, 478, 420},           {"face", 13.91f, -80, 500, 424},
    {"right_ear", -21.25f, -46.62f, 629, 558},  {"right_ear", -170.94f, -179.56f, 539, 478},
    {"left_ear", 132.88f, -159.81f, 428, 487},  {"right_ear", -137.68f, -96.04f, 559, 527},
    {"left_ear", 177.74f, -177.51f, 455, 476},  {"left_ear", 22.91f, -44.43f, 362, 556},
    {"hair1", 232.03f, -165.11f, 635, 646},     {"hair1", -242, -156.58f, 350, 647},
    {"hair1", 185.64f, -83.35f, 607, 691},      {"hair1", -212.11f, 109.97f, 368, 675},
    {"hair1", 213.73f, -133.03f, 624, 662},     {"hair1", -134.12f, -105.86f, 415, 682},
    {"hair1", 117.22f, -111.07f, 566, 677},     {"hair1", -213.73f, -124.97f, 367, 666},
    {"hair1", 162.13f, -123.35f, 593, 667},     {"hair1", -177.35f, -119.52f, 425, 673},
}};

// Makes one list of spots on `baby`: sprite, follow switches (position only), start
// opacity and scale, bone and offset, flip and anchor, hit square.
template <size_t N>
void makeSpots(kite::SkeletonNode* baby, const char* picture, uint8_t opacity,
               const std::array<SpotPlace, N>& places, std::array<BathSpot, N>& spots) {
    for (size_t i = 0; i < N; ++i) {
        const SpotPlace& p = places[i];
        SkeletonSprite* sprite = SkeletonSprite::create(picture, baby);
        // A failed create leaves the default BathSpot in this slot instead of shifting later
        // spots, so the remaining indices still match their flags.
        if (!sprite) continue;
        sprite->CanUpdateRotation(false);
        sprite->CanUpdateScaling(false);
        sprite->setOpacity(opacity);
        sprite->setScale(p.scale);
        sprite->AttachBone(p.bone, POSX() * p.dx, POSY() * p.dy);
        // kFlipXY is 3 and contains the kFlipX bit, so the mask test mirrors sideways for both
        // values. The vertical flip needs the full value 3; with kFlipX alone only the first call
        // gets true.
        sprite->setFlippedX((p.flip & kFlipX) != 0);
        sprite->setFlippedY(p.flip == kFlipXY);
        // With this anchor the offset marks the picture's lower-left corner instead of its middle,
        // so the ear drops' offsets cannot be compared directly with those of the hair drops.
        if (p.cornerAnchor) sprite->setAnchorPoint({0, 0});
        // The square is scaled per axis like the positions. The first drop's square runs from 550
        // to 600 across and from 720 to 770 up in design units.
        spots[i] = {sprite,
                    {designPoint(p.hx, p.hy), {POSX() * kSquare, POSY() * kSquare}}};
    }
}

// --- layer elements after the spots, in the order they are added ---

struct ElementPlace {
    const char* picture;
    float x, y;
    // Draw order in the layer: the baby is at 12, the water and duck at 14 in front of it, and the
    // held tools at 1000 above the rest.
    int z;
    float scale;  // in design units ("u")
    uint8_t opacity;
};

constexpr const char* kHintHand = "bath_hend.png";

// A hint hand glides forever from `from` to `to` in 1 s.
kite::Action* glide(kite::Vec2 from, kite::Vec2 to) {
    // Place snaps the hand back at the start of each round, so it glides one way and never returns
    // visibly. The loop also runs while the hand is transparent, so showing a hint later only
    // takes a change of opacity.
    return kite::RepeatForever::create(
        kite::Sequence::create(kite::Place::create(designPoint(from.x, from.y)),
                               kite::MoveTo::create(1, designPoint(to.x, to.y))));
}

// Plays water1.png to water20.png at 0.1 s each, so a round lasts 2 s. The sprite is created with
// water1.png, the same picture the loop starts with.
kite::Action* waterLoop() {
    std::vector<std::string> frames;
    for (int i = 1; i <= 20; ++i) frames.push_back("water" + std::to_string(i) + ".png");
    return kite::RepeatForever::create(
        kite::PlayFrames::create(kite::FrameAnimation::fromFiles(frames, 0.1f)));
}

// RotateTo takes absolute angles, so the swing cannot drift. After the first half swing from rest,
// each 0.5 s step turns 15 degrees and a full rock takes 1 s.
kite::Action* rocking() {
    return kite::RepeatForever::create(kite::Sequence::create(kite::RotateTo::create(0.5f, 7.5f),
                                                              kite::RotateTo::create(0.5f, -7.5f)));
}

// --- expression loops ---

constexpr const char* kSadIdle = "Sad_idle_2";
constexpr const char* kSadBlink = "Sad_idle_eyeblink";
constexpr const char* kHappyIdle = "happy_idle";
constexpr const char* kHappyBlink = "happy_idle_eyeblink";

}  // namespace

// One outcome of a mood loop's draw: the animation for each `isHappy` and the wait
// before the loop runs again.
struct BathView::MoodDraw {
    const char* sad;
    const char* happy;
    float seconds;
};

namespace {

// Each row has one chance in four. While isHappy is false that gives the sad idle three times in
// four and the blink once; while it is true, each of the four faces is equally likely.
constexpr std::array<BathView::MoodDraw, 4> kIdealDraws = {{
    {kSadIdle, kHappyIdle, 2},
    {kSadIdle, kHappyBlink, 2},
    {kSadIdle, kSadIdle, 2},
    {kSadBlink, kSadBlink, 2},
}};

// In the sad column the blink and the idle are equally likely, with a wait of 1.8 s after a blink
// and 1.7 s after an idle. The row count must stay at four, the range of the draw in runMoodLoop.
constexpr std::array<BathView::MoodDraw, 4> kToolworkDraws = {{
    {kSadBlink, kSadBlink, 1.8f},
    {kSadBlink, kHappyIdle, 1.8f},
    {kSadIdle, kHappyBlink, 1.7f},
    {kSadIdle, kSadIdle, 1.7f},
}};

// The expression callbacks in the order the timer groups take them (a group is a
// prefix of this list).
constexpr std::array<void (BathView::*)(), BathView::kAllExpressionTimers> kTimerCallbacks = {
    &BathView::CallingIdealexpression, &BathView::ToolCompletionExpression,
    &BathView::Toolworkexpression,     &BathView::AfterShowerExpression,
    &BathView::LoudCryexpression,      &BathView::LevelCompleteExpression};

}  // namespace

BathView::BathView() : ActivityLayer(activityParams(1)) {}

BathView* BathView::create() { return kite::make<BathView>(); }

kite::Scene* BathView::scene() { return wrapScreen<BathView>("BathView"); }

bool BathView::build() {
    // The fresh state means soap phase, no tool held and all three spoken prompts due. The
    // opacities set in addSpots and addElements show this same starting point, so change them
    // together.
    state_ = BathState{};
    setIdleCounter(1);
    addSprite(*this, "bath_i-pad.png", 512, 384, 0, fullScale());
    addSprite(*this, "bath_tub_tab.png", 442, 270, 3, uniformScale(1));
    addBaby();
    addSpots();
    addElements();
    startIdleTimer();
    kite::audio().playEffect("bath_the baby looks so dirty let's clean him.mp3");
    return true;
}

void BathView::addBaby() {
    kite::SkeletonNode* baby =
        addSkeleton(*this, "bath view.json", "bath view.atlas", 492, 162, 12, 0.6f);
    baby->setAnimation(0, kHappyIdle, false);
    // This must come before CallingIdealexpression, which reaches the skeleton through baby().
    setBaby(baby);
    CallingIdealexpression();
}

void BathView::addSpots() {
    // The start opacities agree with the cleared flags: drops and foam are not shown yet, so they
    // begin at 0, and dust is not cleared yet, so it begins at 255.
    makeSpots(baby(), "bath_water-droap.png", 0, kDropPlaces, drops_);
    makeSpots(baby(), "bath_dust.png", 255, kDustPlaces, dust_);
    makeSpots(baby(), "bath_foam.png", 0, kFoamPlaces, foam_);
}

void BathView::addElements() {
    // slot is the member that receives the sprite, or nullptr for scenery that no later code needs
    // to reach.
    struct Element {
        ElementPlace place;
        kite::Sprite* BathView::*slot;
    };
    // The opacities encode the soap phase: the soap and its hint are at 255, the locked shower and
    // towel at 100, and their hints and the three held tools at 0. Pick-up and unlocking later
    // change these values, not the positions in the panel.
    static const Element kElements[] = {
        {{kHintHand, 180, 314, 30, 0.5f, 255}, &BathView::soapHint_},
        {{"bath_tubpart_1.png", 548, 193, 15, 1, 255}, nullptr},
        {{"bath_tub_tab-shadow.png", 447, 278, 2, 1, 255}, nullptr},
        {{"water1.png", 500, 273, 14, 1, 100}, &BathView::water_},
        {{"bath_tub_duck.png", 347, 293, 14, 1, 255}, &BathView::duck_},
        {{"bath_tub_nal.png", 338, 460, 4, 1, 255}, nullptr},
        {{"bath_tub_paimp.png", 199, 185, 1, 1, 255}, nullptr},
        {{"bath_extratool_11.png", 140, 607, 1, 1, 255}, nullptr},
        {{"bath_panel_tawel.png", 84, 647, 15, 1, 100}, &BathView::towelPanel_},
        {{"bath_panel_soap.png", 145, 345, 15, 1, 255}, &BathView::soapPanel_},
        {{"bath_extratool_5.png", 962, 467, 10, 1, 255}, nullptr},
        {{"bath_extratool_4.png", 958, 455, 20, 1, 255}, nullptr},
        {{"bath_panel_shawer.png", 1045, 410, 15, 1, 100}, &BathView::showerPanel_},
        {{"bath_extratool_2.png", 855, 565, 2, 1, 255}, nullptr},
        {{"bath_extratool_3.png", 725, 676, 2, 1, 255}, nullptr},
        {{"bath_dust-hall.png", 990, 200, 2, 1, 255}, nullptr},
        {{"bath_dut-water.png", 900, 178, 2, 1, 255}, nullptr},
        {{"bath_gelass.png", 220, 700, 2, 1, 255}, nullptr},
        {{"bath_use_soap.png", 220, 700, 1000, 1, 0}, &BathView::soapHand_},
        {{"bath_use_tawel.png", 500, 500, 1000, 1, 0}, &BathView::towelHand_},
        {{kHintHand, 155, 580, 30, 0.5f, 0}, &BathView::towelHint_},
        {{"bath_use_shawer.png", 220, 500, 1000, 1, 0}, &BathView::showerHand_},
        {{kHintHand, 821, 424, 30, 0.5f, 0}, &BathView::showerHint_},
    };
    for (const Element& e : kElements) {
        const ElementPlace& p = e.place;
        kite::Sprite* sprite = addSprite(*this, p.picture, p.x, p.y, p.z, uniformScale(p.scale));
        sprite->setOpacity(p.opacity);
        // Writes through the member pointer, so a row fills soapHint_, water_ and so on. The lines
        // after the loop use these members and must stay below it.
        if (e.slot) this->*e.slot = sprite;
    }

    // The starting points repeat the hints' positions in the table above; moving a hint means
    // changing both places.
    soapHint_->runAction(glide({180, 314}, {471, 355}));
    towelHint_->runAction(glide({155, 580}, {492, 391}));
    showerHint_->runAction(glide({821, 424}, {524, 421}));
    showerHint_->setFlippedX(true);
    water_->runAction(waterLoop());
    duck_->runAction(rocking());
    // As a child of the duck, this detail rocks and squeezes along with it without actions of its
    // own.
    kite::Sprite* duckDetail = kite::Sprite::create("bath_tub_duck-c.png");
    duckDetail->setPosition(45, -10);  // in the duck's own space
    duck_->addChild(duckDetail, 14);
    // setPosition places this anchor point, 8 percent from the left edge and 55 percent up, so
    // that part of the shower lies under the finger. The probes are children and shift with it if
    // the anchor changes.
    showerHand_->setAnchorPoint({0.08f, 0.55f});

    // The spray probes sit in the held shower's own space; their opacity 0 hides them.
    probe1_ = kite::Sprite::create("bathdummy.png");
    probe1_->setPosition(-200, 200);
    probe1_->setOpacity(0);
    showerHand_->addChild(probe1_, 1000);
    probe2_ = kite::Sprite::create("bathdummy.png");
    probe2_->setPosition(-100, 300);
    probe2_->setOpacity(0);
    showerHand_->addChild(probe2_, 1000);

    spray_ = kite::ParticleSystem::create("shower_view1_particle.plist");
    spray_->setScale(designScale(1));
    // Keeps the spray silent until pickUp calls resetSystem. It is a child of the layer, not of
    // the shower, so pickUp and moveShower have to place it themselves.
    spray_->stopSystem();
    addChild(spray_, 990);
}

// Gives nullptr for kNoTool. Callers use the result without a check, so they must pass one of the
// three real tools; handTool and hintHand follow the same rule.
kite::Sprite* BathView::panelTool(int tool) const {
    switch (tool) {
    case kSoap: return soapPanel_;
    case kShower: return showerPanel_;
    case kTowel: return towelPanel_;
    default: return nullptr;
    }
}

kite::Sprite* BathView::handTool(int tool) const {
    switch (tool) {
    case kSoap: return soapHand_;
    case kShower: return showerHand_;
    case kTowel: return towelHand_;
    default: return nullptr;
    }
}

kite::Sprite* BathView::hintHand(int tool) const {
    switch (tool) {
    case kSoap: return soapHint_;
    case kShower: return showerHint_;
    case kTowel: return towelHint_;
    default: return nullptr;
    }
}

// --- expressions ---

void BathView::cancelTimers(TimerGroup group) {
    // A group's value is the number of entries taken: kLoopTimers is 4 and stops before
    // LoudCryexpression at index 4. This removes scheduler timers only; a mood loop waiting on the
    // skeleton goes on until its actions are stopped.
    for (size_t i = 0; i < static_cast<size_t>(group); ++i) unschedule(kTimerCallbacks[i]);
}

void BathView::runMoodLoop(const std::array<MoodDraw, 4>& draws, void (BathView::*loop)()) {
    kite::SkeletonNode* rig = baby();
    // Drops the wait left by whichever loop ran before, so two loops never run on the skeleton at
    // once.
    rig->stopAllActions();
    const MoodDraw& d = draws[kite::random().uniform(4)];
    rig->setAnimation(0, state_.isHappy ? d.happy : d.sad, false);
    stopVoice();
    // The animation plays once and the wait has its own fixed length, so the next draw does not
    // depend on when the animation ends. Calling the loop method again, not just repeating the
    // action, gives a new random row and reads isHappy afresh.
    rig->runAction(kite::Sequence::create(kite::DelayTime::create(d.seconds),
                                          kite::CallFunc::create(this, loop)));
}

void BathView::IdealExpression() {
    baby()->setEmptyAnimation(0);
    runMoodLoop(kIdealDraws, &BathView::IdealExpression);
}

// The timers are cancelled in each round, so a mood change that was armed while a tool is held is
// dropped within about 1.8 s. The crying timer is outside this group; pickUp cancels it before the
// loop starts.
void BathView::Toolworkexpression() {
    cancelTimers(kLoopTimers);
    baby()->clearTrack(0);
    runMoodLoop(kToolworkDraws, &BathView::Toolworkexpression);
}

// The way back to the idle loop from any other face. It leaves the LoudCryexpression timer alone,
// so crying that is already armed still comes after babyRecovers has passed through here.
void BathView::CallingIdealexpression() {
    unschedule(&BathView::ToolCompletionExpression);
    unschedule(&BathView::Toolworkexpression);
    unschedule(&BathView::AfterShowerExpression);
    kite::SkeletonNode* rig = baby();
    // Slots keep the pictures and colours of the last animation until they are reset, so this
    // clears the old face before a new one is drawn.
    rig->setSlotsToSetupPose();
    rig->stopAllActions();
    rig->clearTrack(0);
    IdealExpression();
}

// Behaves like CallingIdealexpression but has its own timer entry, so the two can be scheduled and
// cancelled apart.
void BathView::ToolCompletionExpression() { CallingIdealexpression(); }

// Starts a timed chain: a happy face at once, the sad blink through SoundForSadidle after 1.5 s
// and the idle escalation after 6 s. completeShowerPhase adds the crying at 20 s.
void BathView::AfterShowerExpression() {
    kite::SkeletonNode* rig = baby();
    rig->setEmptyAnimation(0);
    // Ends the tool-work loop, which would otherwise replace the queued faces at its next draw.
    rig->stopAllActions();
    rig->addAnimation(0, kHappyIdle, false);
    rig->addAnimation(0, kSadBlink, true);
    stopVoice();
    scheduleOnce(&BathView::SoundForSadidle, 1.5f);
    setIdleCounter(1);
    scheduleOnce(&ActivityLayer::Random_Expression, 6);
}

// Starts no sound: it silences the voice and leaves the sad blink looping until another expression
// takes over.
void BathView::SoundForSadidle() {
    kite::SkeletonNode* rig = baby();
    rig->setEmptyAnimation(0);
    rig->stopAllActions();
    rig->setToSetupPose();
    rig->addAnimation(0, kSadBlink, true);
    stopVoice();
}

void BathView::LoudCryexpression() {
    cancelTimers(kLoopTimers);
    // touchBegan reads this flag to decide whether a tap should calm the baby.
    state_.isLoudCrying = true;
    kite::SkeletonNode* rig = baby();
    rig->setEmptyAnimation(0);
    rig->stopAllActions();
    // Both the animation and the voice loop without a timer. They end when another expression
    // takes over; the mood loops call stopVoice for that.
    rig->setAnimation(0, "crying_ani", true);
    playVoice("crying anidk.m4a", true);
}

void BathView::LevelCompleteExpression() {
    // Touches and the idle timer both lead to other faces, so they are shut off before the happy
    // one is set.
    setTouchEnabled(false);
    stopIdleTimer();
    cancelTimers(kLoopAndCryTimers);
    // A towel phase done within 1.5 s of the shower's would otherwise have the
    // after-shower sigh replace the happy ending.
    unschedule(&BathView::SoundForSadidle);
    kite::SkeletonNode* rig = baby();
    // The tool-work loop is still waiting on the skeleton when the last drop is wiped, and would
    // replace the happy blink less than 2 s later.
    rig->stopAllActions();
    rig->setToSetupPose();
    rig->clearTrack(0);
    rig->setAnimation(0, kHappyBlink, true);
    kite::audio().stopAllEffects();
    playVoice("final happy.mp3", true);
}
