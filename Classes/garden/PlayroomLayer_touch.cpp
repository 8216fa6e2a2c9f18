// PlayroomLayer_touch.cpp - the playroom's touches: the toys played by a tap (ball,
// car, slate, and the room's own toy), the head shake for a toy that is not
// wanted, and the ring pyramid (picking a ring up, the drop zone, placing it on the
// pole in order, the flight home of a ring let go elsewhere).
#include <optional>
#include <vector>

#include "audio/audio.h"
#include "core/actions.h"
#include "core/director.h"
#include "core/log.h"
#include "garden/PlayroomLayer.h"
#include "shell/layout.h"
#include "shell/scene_registry.h"

namespace {

// Each touch gets at most one reaction: the targets are tested in a fixed order, the first hit
// wins, and its result goes to afterTouchBegan. The ball, car and slate go through offer, which
// plays the wanted one and answers any other with a head shake. Rings take a longer path:
// pickUpRing stores the ring number in dragged_, touchMoved carries the ring and hands it to
// placeRing when it is the next in order, and touchEnded flies home a ring still held. dragged_ is
// 0 while no ring is held, and placed_ counts the rings on the pole.
constexpr const char* kPaintScreen = "PaintView";
constexpr float kRingLift = 40;          // a held ring is drawn this far above the finger
constexpr float kRingHitHalfWidth = 50;  // a loose ring's hit rectangle around its position
constexpr float kRingHitHalfHeight = 30;
constexpr float kRingBackSeconds = 0.25f;
constexpr float kStackSeconds = 0.25f;
constexpr float kBallSparkleSeconds = 1.1f;
constexpr float kCarSparkleSeconds = 2;
constexpr float kRingsSparkleSeconds = 0.1f;
constexpr int kHeldRingZ = 1000;
constexpr int kLooseRingZ = 2;
// The parking spot has to lie far from the play area because touchRings tests every loose ring by
// position alone; a placed ring that was merely transparent could still be picked up.
const kite::Vec2 kAway{10000, 10000};  // where a placed loose ring goes

// A move to design position `to` with a back-out ease.
kite::Action* rideTo(float seconds, kite::Vec2 to) {
    return kite::EaseBackOut::create(kite::MoveTo::create(seconds, designPoint(to.x, to.y)));
}

}  // namespace

// A toy counts as hit only while neither it nor the bubble runs an action, so a second tap during
// a ride or a jump cannot start another one on top. A null toy is never hit.
bool PlayroomLayer::hitsToy(const kite::Node* toy, kite::Vec2 point) const {
    return toy && toy->numberOfRunningActions() == 0 &&
           element(PlayroomRole::Bubble)->numberOfRunningActions() == 0 && hits(*toy, point);
}

// --- touch began ---

void PlayroomLayer::touchBegan(kite::Vec2 point) {
    // flyHome clears this flag and schedules setTouchON; in between, a new touch is dropped whole,
    // without even afterTouchBegan.
    if (!touchAllowed_) return;
    // A toy that is busy fails hitsToy, so the touch falls through to the later tests and may end
    // as Nothing.
    Touched touched = Touched::Nothing;
    if (hitsToy(element(PlayroomRole::Ball), point))
        touched = offer(kBallWant, [this] { return playBall(); });
    else if (hitsToy(element(PlayroomRole::Car), point))
        touched = offer(kCarWant, [this] { return playCar(); });
    else if (hitsToy(element(PlayroomRole::Slate), point))
        touched = offer(kSlateWant, [this] { return playSlate(); });
    else if (std::optional<Touched> own = touchOwnToy(point))
        touched = *own;
    else if (std::optional<Touched> ring = touchRings(point))
        touched = *ring;
    else
        touched = touchPole(point);
    afterTouchBegan(touched);
}

// Three outcomes: the toy is wanted and unmet, so it plays; another want is active, so the head
// shakes and the toy stays still; or this want is already met and nothing happens. With want_ at
// kCarWant, a tap on the ball shakes the head and still reports Toy.
PlayroomLayer::Touched PlayroomLayer::offer(int want, const std::function<Touched()>& play) {
    if (want_ == want && !done_[want]) return play();
    if (want_ != want) {
        shakeHead(false);
        return Touched::Toy;
    }
    return Touched::Nothing;  // wanted and already met: the next want is on its way
}

PlayroomLayer::Touched PlayroomLayer::playBall() {
    const kite::Vec2 home = homeOf(PlayroomRole::Ball);
    // All three jumps land on this same point, so the ball bounces on the spot: 0.5 s up by 100, a
    // 0.1 s dip of 10, then 0.5 s up by 50. The sum, 1.1 s, equals kBallSparkleSeconds; change
    // them together.
    const kite::Vec2 at = design(home);
    element(PlayroomRole::Ball)
        ->runAction(kite::Sequence::create(
            kite::CallFunc::create(this, &PlayroomLayer::toyTap),
            kite::JumpTo::create(0.5f, at, POSY() * 100, 1),
            kite::CallFunc::create(this, &PlayroomLayer::BAllTabSound),
            kite::JumpTo::create(0.1f, at, POSY() * -10, 1),
            kite::JumpTo::create(0.5f, at, POSY() * 50, 1),
            kite::CallFunc::create(this, &PlayroomLayer::BAllTabSound)));
    // The shadow keeps time with the ball: two moves of 0.25 s for the high jump, 0.1 s of waiting
    // for the dip, two more for the low jump.
    const std::array<kite::Vec2, 4>& path = room_.ballShadowPath;
    element(PlayroomRole::BallShadow)
        ->runAction(kite::Sequence::create(
            kite::MoveTo::create(0.25f, design(path[0])), kite::MoveTo::create(0.25f, design(path[1])),
            kite::DelayTime::create(0.1f), kite::MoveTo::create(0.25f, design(path[2])),
            kite::MoveTo::create(0.25f, design(path[3]))));
    satisfy(kBallWant, home, kBallSparkleSeconds);
    return Touched::Toy;
}

PlayroomLayer::Touched PlayroomLayer::playCar() {
    const kite::Vec2 home = homeOf(PlayroomRole::Car);
    const float leg = room_.carLegSeconds;
    // The steps are collected in a vector because their number depends on carClapsAtEnd, which
    // adds one at each end.
    std::vector<kite::Action*> ride;
    if (room_.carClapsAtEnd)
        ride.push_back(kite::CallFunc::create(this, &PlayroomLayer::CallingIdealExpression));
    ride.push_back(kite::CallFunc::create(this, &PlayroomLayer::Trainsound));
    ride.push_back(kite::CallFunc::create(this, &PlayroomLayer::toyTap));
    // rideTo converts from design units itself, so carAway and home are passed as they are;
    // putting them through design() first would scale them twice. The shadow below uses the same
    // leg time and so stays with the car.
    ride.push_back(rideTo(leg, room_.carAway));
    ride.push_back(rideTo(leg, home));
    // Runs after the return leg, so the motor sounds for the whole ride of two legs.
    ride.push_back(kite::CallFunc::create(this, &PlayroomLayer::untrainsound));
    if (room_.carClapsAtEnd)
        ride.push_back(kite::CallFunc::create(this, &PlayroomLayer::char_clapping));
    element(PlayroomRole::Car)->runAction(kite::Sequence::create(ride));
    element(PlayroomRole::CarShadow)
        ->runAction(kite::Sequence::create(rideTo(leg, room_.carShadowAway),
                                           rideTo(leg, homeOf(PlayroomRole::CarShadow))));
    satisfy(kCarWant, home, kCarSparkleSeconds, !room_.carClapsAtEnd);
    return Touched::Toy;
}

// Unlike the ball and the car, the slate does not call satisfy here; it reports Paint, and the
// push of the paint screen happens in the first step of its sequence.
PlayroomLayer::Touched PlayroomLayer::playSlate() {
    kite::audio().stopAllEffects();
    sadMode_ = false;
    element(PlayroomRole::Slate)
        ->runAction(kite::Sequence::create(
            kite::CallFunc::create(this, &PlayroomLayer::toyTapOFBoard),
            kite::ScaleTo::create(0.2f, designScale(0.9f)), kite::ScaleTo::create(0.2f, designScale(1))));
    return Touched::Paint;
}

std::optional<PlayroomLayer::Touched> PlayroomLayer::touchRings(kite::Vec2 point) {
    // Half sizes in window units: at a scale of 1 a ring at x 300 is hit from 250 to 350, and 30
    // units above and below its centre.
    const kite::Vec2 half{POSX() * kRingHitHalfWidth, POSY() * kRingHitHalfHeight};
    // Where two boxes overlap, the lower ring number wins, as the loop returns on its first hit.
    // No hit gives nullopt, which lets touchBegan go on to the pole.
    for (int n = 1; n <= kRingCount; ++n) {
        const kite::Vec2 at = looseRing(n)->position();
        const kite::Rect box{{at.x - half.x, at.y - half.y}, {2 * half.x, 2 * half.y}};
        if (!box.contains(point)) continue;
        if (want_ == kRingsWant)
            pickUpRing(n, point);
        else
            shakeHead(false);
        return Touched::Toy;
    }
    return std::nullopt;
}

// While the rings are wanted, a touch on the pole is ignored rather than answered with a head
// shake, since the pole is then where the rings belong.
PlayroomLayer::Touched PlayroomLayer::touchPole(kite::Vec2 point) {
    if (want_ == kRingsWant || !hitsToy(element(PlayroomRole::Pole), point)) return Touched::Nothing;
    shakeHead(true);
    return Touched::Pole;
}

void PlayroomLayer::pickUpRing(int n, kite::Vec2 point) {
    kite::Sprite* ring = looseRing(n);
    // Ends the pulse and any flight; a MoveTo left running would pull the ring away from the
    // finger.
    ring->stopAllActions();
    element(PlayroomRole::Hint)->setVisible(true);
    hideSettingPanel();
    sadMode_ = false;
    kite::audio().playEffect("gardenView tap button.mp3");
    if (firstPickUp_) {
        firstPickUp_ = false;
        kite::audio().playEffect("gardenView tap button.mp3");
    }
    dragged_ = n;
    // The ring starts right at the finger; the lift is added with the first move.
    ring->setPosition(point);
    ring->setZOrder(kHeldRingZ);
    // Only hidden, not moved: the shadow marks the ring's place, and flyHome reads the way back
    // from it.
    ringShadow(n)->setOpacity(0);
}

// --- touch moved: a held ring follows the finger ---

void PlayroomLayer::touchMoved(kite::Vec2 point) {
    if (dragged_ == 0) return;
    const int n = dragged_;
    kite::Sprite* ring = looseRing(n);
    ring->setPosition(point.x, point.y + POSY() * kRingLift);
    const kite::Rect& zone = room_.dropZone;
    // The origin is converted as a point, but the size is only scaled.
    const kite::Rect drop{design(zone.origin), {POSX() * zone.size.width, POSY() * zone.size.height}};
    // The lifted ring is tested, not the finger. With placed_ at 2 only ring 3 is accepted; any
    // other ring passes over the zone and stays held.
    if (drop.contains(ring->position()) && n == placed_ + 1) placeRing(n);
    // Reached in the same call that placed the last ring: placeRing clears dragged_, so later
    // moves return at the top.
    if (placed_ == kRingCount && !done_[kRingsWant])
        satisfy(kRingsWant, homeOf(PlayroomRole::Pole), kRingsSparkleSeconds);
    restartBoredom();
}

// Swaps two sprites: the loose ring turns transparent and is parked away, while its stacked twin
// appears at the start point and slides down to its place on the pole.
void PlayroomLayer::placeRing(int n) {
    element(PlayroomRole::Hint)->setVisible(false);
    ++placed_;
    element(PlayroomRole::PoleMarker)->runAction(kite::FadeTo::create(0.1f, 0));
    kite::Sprite* ring = looseRing(n);
    ring->setOpacity(0);
    ring->setPosition(design(kAway));
    kite::Sprite* stacked = stackedRing(n);
    stacked->setPosition(design(n == kRingCount ? room_.stackStartTop : room_.stackStart));
    kite::audio().playEffect("latest toy put.mp3");
    // Ring numbers start at 1 and the table at 0, so ring 1 reads rings[0].
    stacked->runAction(kite::Sequence::create(
        kite::FadeTo::create(0.01f, 255),
        kite::MoveTo::create(kStackSeconds, design(room_.rings[static_cast<size_t>(n - 1)].onPole))));
    showSettingPanel();
    if (n != kRingCount) looseRing(n + 1)->runAction(pulse(0.9f, 1));
    // Ends the drag while the finger is still down, so touchEnded finds nothing to fly home.
    dragged_ = 0;
}

// --- touch ended ---

void PlayroomLayer::touchEnded(kite::Vec2 point) {
    kite::logLine("============================================");
    kite::logLine("touch ended x %d y %d", static_cast<int>(point.x / POSX()),
                  static_cast<int>(point.y / POSY()));
    // Must be read before flyHome, which resets dragged_ to 0.
    const bool flew = dragged_ != 0;
    if (flew) flyHome(dragged_);
    afterTouchEnded(flew);
}

void PlayroomLayer::flyHome(int n) {
    element(PlayroomRole::Hint)->setVisible(false);
    showSettingPanel();
    // Touches stay off until the shadow's sequence ends, about 0.26 s later, so no ring can be
    // grabbed in flight.
    touchAllowed_ = false;
    dragged_ = 0;
    kite::Sprite* shadow = ringShadow(n);
    // Home is derived from the shadow: the ring rests 5 design units below the shadow's position.
    const kite::Vec2 rest{shadow->position().x, shadow->position().y - POSY() * 5};
    kite::Sprite* ring = looseRing(n);
    ring->runAction(kite::Sequence::create(kite::MoveTo::create(kRingBackSeconds, rest),
                                           kite::DelayTime::create(0.1f),
                                           kite::CallFunc::create(this, &PlayroomLayer::resetZorder)));
    // A separate action, so the ring pulses during the flight and after it until pickUpRing stops
    // it.
    ring->runAction(pulse(0.9f, 1));
    shadow->runAction(kite::Sequence::create(kite::DelayTime::create(kRingBackSeconds),
                                             kite::FadeTo::create(0.01f, 255),
                                             kite::CallFunc::create(this, &PlayroomLayer::setTouchON)));
}

// Puts every loose ring back on one level, whichever of them had been raised.
void PlayroomLayer::resetZorder() {
    for (kite::Sprite* ring : loose_) ring->setZOrder(kLooseRingZ);
}

// --- the toys' sounds and the slate's push ---

void PlayroomLayer::toyTap() {
    // A room without a tap sound leaves this null and the tap stays silent.
    if (room_.toyTapSound) kite::audio().playEffect(room_.toyTapSound);
}

void PlayroomLayer::toyTapOFBoard() {
    kite::audio().playEffect("ToyView toy put tap.mp3");
    // Pushing keeps the playroom underneath, so popping the paint screen returns to it. If no
    // screen can be made, the playroom simply stays.
    if (kite::Scene* paint = createScreen(kPaintScreen)) {
        kite::Director::instance().pushScene(paint);
        return;
    }
    kite::logLine("%s is not available", kPaintScreen);
}

void PlayroomLayer::BAllTabSound() { kite::audio().playEffect("GardenView ball fall in down tap.mp3"); }

// The id is kept so that untrainsound can stop the motor alone and leave other effects playing.
void PlayroomLayer::Trainsound() { motorId_ = kite::audio().playEffect("gardenview toy motor.mp3"); }

void PlayroomLayer::untrainsound() { kite::audio().stopEffect(motorId_); }
