// actions.cpp - the concrete actions and the easing curves.
#include "core/actions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/node.h"
#include "core/sprite.h"

namespace kite {
namespace {

// A RepeatForever of a very short action stops looping within one step after this.
constexpr int kMaxRoundsPerStep = 1000;

// t is not limited to 0..1, so a progress beyond that range runs past a or b; overshooting curves
// such as BackOut rely on this.
float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Rounds to the nearest step, then clamps before the cast, because overshooting progress can leave
// the byte range and casting such a float to uint8_t is undefined. From 0 to 255 at t = 1.1, the
// lerp gives 280.5 and the result is 255.
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    const float v = std::round(lerp(a, b, t));
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
}

// Retained copies of steps; nulls are dropped.
std::vector<Action*> keep(const std::vector<Action*>& in) {
    std::vector<Action*> out;
    out.reserve(in.size());
    for (Action* a : in)
        if (a) {
            // Each kept pointer carries one reference, which the owner gives back through
            // releaseAll() in its destructor.
            a->retain();
            out.push_back(a);
        }
    return out;
}

// Counterpart of keep(): drops one reference per entry and empties the list so that no released
// pointer stays in it.
void releaseAll(std::vector<Action*>& v) {
    for (Action* a : v) a->release();
    v.clear();
}

// Stops a composite's child when it is running.
void stopChild(Action* child, bool& running) {
    if (!running) return;
    // Cleared before the call, so that a stop() that comes back into the composite does not stop
    // the child a second time.
    running = false;
    child->stop();
}

// Holds no references of its own; the composite built from the list retains the clones through
// keep().
std::vector<Action*> cloneAll(const std::vector<Action*>& v) {
    std::vector<Action*> out;
    for (Action* a : v) out.push_back(a->clone());
    return out;
}

// Reversed list of reversed steps; empty when one of them has no reverse.
std::vector<Action*> reverseAll(const std::vector<Action*>& v, bool reverseOrder) {
    std::vector<Action*> out;
    for (Action* a : v) {
        Action* r = a->reverse();
        // Callers recognise failure by comparing sizes, so an empty input still counts as success
        // and reverses to an empty composite.
        if (!r) return {};
        out.push_back(r);
    }
    if (reverseOrder) std::reverse(out.begin(), out.end());
    return out;
}

float bounceOut(float t) {
    constexpr float k = 7.5625f;
    if (t < 1 / 2.75f) return k * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

constexpr float kBackOvershoot = 1.70158f;
constexpr float kPi = std::numbers::pi_v<float>;

}  // namespace

float easeValue(EaseCurve curve, float t, float param) {
    // One parameter serves two meanings: the power curves read it as a rate, the elastic ones as a
    // period. Zero or less selects the default, which is why Eased::create can pass 0 for the
    // curves that ignore it.
    const float rate = param > 0 ? param : 2.0f;
    const float period = param > 0 ? param : 0.3f;
    switch (curve) {
        case EaseCurve::In: return std::pow(t, rate);
        case EaseCurve::Out: return std::pow(t, 1.0f / rate);
        case EaseCurve::InOut:
            // Doubling t lets each half run its own power curve, the second one mirrored. With
            // rate 2, t = 0.25 gives 0.5 * 0.5^2 = 0.125 and t = 0.75 gives 1 - 0.5 * 0.5^2 =
            // 0.875.
            t *= 2;
            return t < 1 ? 0.5f * std::pow(t, rate) : 1.0f - 0.5f * std::pow(2.0f - t, rate);
        case EaseCurve::BounceOut: return bounceOut(t);
        // BounceOut turned round in both time and value, so the small bounces come first.
        case EaseCurve::BounceIn: return 1.0f - bounceOut(1.0f - t);
        // Goes below 0 before it rises: t = 0.5 gives about -0.088. BackOut mirrors this and
        // passes 1, with about 1.088 at the same t.
        case EaseCurve::BackIn: return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
        case EaseCurve::BackOut:
            t -= 1;
            return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
        case EaseCurve::ElasticOut:
            // The ends are returned as they are because the decaying sine does not land on them
            // exactly: with period 0.3 the formula gives about 1.0005 at t = 1. ElasticIn has the
            // same gap at t = 0.
            if (t <= 0 || t >= 1) return t;
            return std::pow(2.0f, -10 * t) * std::sin((t - period / 4) * 2 * kPi / period) + 1;
        case EaseCurve::ElasticIn:
            if (t <= 0 || t >= 1) return t;
            t -= 1;
            return -std::pow(2.0f, 10 * t) * std::sin((t - period / 4) * 2 * kPi / period);
        case EaseCurve::SineIn: return 1.0f - std::cos(t * kPi / 2);
        case EaseCurve::SineOut: return std::sin(t * kPi / 2);
        case EaseCurve::SineInOut: return -0.5f * (std::cos(kPi * t) - 1);
    }
    // Reached only for a value that matches no enumerator; progress then stays linear.
    return t;
}

// --- movement ---

MoveBy* MoveBy::create(float d, Vec2 delta) { return make<MoveBy>(d, delta); }
MoveBy::MoveBy(float d, Vec2 delta) : TimedAction(d), delta_(delta) {}
Action* MoveBy::clone() const { return create(duration_, delta_); }
Action* MoveBy::reverse() const { return create(duration_, delta_ * -1); }
void MoveBy::start(Node* target) {
    TimedAction::start(target);
    from_ = last_ = target->position();
}
// The difference between the node's position and last_ is what others moved since the last update,
// and it shifts the starting point. With from_ (0,0) and delta (10,0), t = 0.5 leaves the node at
// (5,0); if something then moves it to (5,3), from_ becomes (0,3) and t = 1 ends at (10,3).
void MoveBy::update(float t) {
    from_ = from_ + (target()->position() - last_);
    last_ = from_ + delta_ * t;
    target()->setPosition(last_);
}

MoveTo* MoveTo::create(float d, Vec2 to) { return make<MoveTo>(d, to); }
// The base gets an empty delta because the real one depends on where the node is when the action
// starts.
MoveTo::MoveTo(float d, Vec2 to) : MoveBy(d, {}), to_(to) {}
Action* MoveTo::clone() const { return create(duration_, to_); }
void MoveTo::start(Node* target) {
    MoveBy::start(target);
    // Must follow MoveBy::start(), which sets from_. It is worked out again on every start, so one
    // MoveTo can be run repeatedly from different places.
    delta_ = to_ - from_;
}

JumpBy* JumpBy::create(float d, Vec2 delta, float h, int jumps) {
    return make<JumpBy>(d, delta, h, jumps);
}
JumpBy::JumpBy(float d, Vec2 delta, float h, int jumps)
    : TimedAction(d), delta_(delta), height_(h), jumps_(std::max(1, jumps)) {}
Action* JumpBy::clone() const { return create(duration_, delta_, height_, jumps_); }
Action* JumpBy::reverse() const { return create(duration_, delta_ * -1, height_, jumps_); }
void JumpBy::start(Node* target) {
    TimedAction::start(target);
    from_ = last_ = target->position();
}
void JumpBy::update(float t) {
    // hop is the progress within the current arc, 0 to 1. With 2 jumps, t = 0.25 gives hop 0.5,
    // the top of the first arc. From t = 1 on it is held at 0, so that eased progress above 1 does
    // not begin another hop.
    const float hop = t >= 1 ? 0 : std::fmod(t * static_cast<float>(jumps_), 1.0f);
    // 4 * hop * (1 - hop) is 0 at both ends of an arc and 1 in the middle, so the lift peaks at
    // height_.
    const float lift = height_ * 4 * hop * (1 - hop);
    from_ = from_ + (target()->position() - last_);
    last_ = from_ + Vec2{delta_.x * t, delta_.y * t + lift};
    target()->setPosition(last_);
}

JumpTo* JumpTo::create(float d, Vec2 to, float h, int jumps) {
    return make<JumpTo>(d, to, h, jumps);
}
JumpTo::JumpTo(float d, Vec2 to, float h, int jumps) : JumpBy(d, {}, h, jumps), to_(to) {}
Action* JumpTo::clone() const { return create(duration_, to_, height_, jumps_); }
void JumpTo::start(Node* target) {
    JumpBy::start(target);
    // Needs the from_ that JumpBy::start() has just read. The lift is added separately in
    // update(), so delta_ covers only the straight line.
    delta_ = to_ - from_;
}

// --- scale ---

ScaleTo* ScaleTo::create(float d, float s) { return create(d, s, s); }
ScaleTo* ScaleTo::create(float d, float sx, float sy) { return make<ScaleTo>(d, sx, sy); }
ScaleTo::ScaleTo(float d, float sx, float sy) : TimedAction(d), toX_(sx), toY_(sy) {}
Action* ScaleTo::clone() const { return create(duration_, toX_, toY_); }
void ScaleTo::start(Node* target) {
    TimedAction::start(target);
    fromX_ = target->scaleX();
    fromY_ = target->scaleY();
}
void ScaleTo::update(float t) { target()->setScale(lerp(fromX_, toX_, t), lerp(fromY_, toY_, t)); }

ScaleBy* ScaleBy::create(float d, float s) { return create(d, s, s); }
ScaleBy* ScaleBy::create(float d, float sx, float sy) { return make<ScaleBy>(d, sx, sy); }
// The factors go to ScaleTo only as provisional targets; start() replaces them with absolute
// scales. They are also kept in byX_ and byY_, so clone() and reverse() still work from the
// factors after a start.
ScaleBy::ScaleBy(float d, float sx, float sy) : ScaleTo(d, sx, sy), byX_(sx), byY_(sy) {}
Action* ScaleBy::clone() const { return create(duration_, byX_, byY_); }
Action* ScaleBy::reverse() const {
    // A factor of 0 has no inverse, so such an action cannot be reversed and null is returned.
    if (byX_ == 0 || byY_ == 0) return nullptr;
    return create(duration_, 1 / byX_, 1 / byY_);
}
// The base start must run first, since it reads the current scale. A node at scale 3 with factor 2
// gets a target of 6, and each further start multiplies again.
void ScaleBy::start(Node* target) {
    ScaleTo::start(target);
    toX_ = fromX_ * byX_;
    toY_ = fromY_ * byY_;
}

// --- rotation ---

RotateTo* RotateTo::create(float d, float deg) { return make<RotateTo>(d, deg); }
RotateTo::RotateTo(float d, float deg) : TimedAction(d), to_(deg) {}
Action* RotateTo::clone() const { return create(duration_, to_); }
void RotateTo::start(Node* target) {
    TimedAction::start(target);
    from_ = std::fmod(target->rotation(), 360.0f);
    // The remainder lies between -360 and 360 and keeps its sign; the two corrections below bring
    // it to -180..180, the short way round. From 350 to 10 the difference is -340, which becomes
    // +20.
    delta_ = std::fmod(to_ - from_, 360.0f);
    if (delta_ > 180) delta_ -= 360;
    if (delta_ < -180) delta_ += 360;
}
// At the end the requested angle is set as given: in the 350 to 10 case the turn runs up towards
// 370, but the node finishes at 10.
void RotateTo::update(float t) { target()->setRotation(t == 1.0f ? to_ : from_ + delta_ * t); }

RotateBy* RotateBy::create(float d, float deg) { return make<RotateBy>(d, deg); }
RotateBy::RotateBy(float d, float deg) : TimedAction(d), delta_(deg) {}
Action* RotateBy::clone() const { return create(duration_, delta_); }
Action* RotateBy::reverse() const { return create(duration_, -delta_); }
// Unlike RotateTo, nothing is reduced to one turn, so a delta of 720 makes two full turns.
void RotateBy::start(Node* target) {
    TimedAction::start(target);
    from_ = target->rotation();
}
void RotateBy::update(float t) { target()->setRotation(from_ + delta_ * t); }

// --- opacity and colour ---

FadeTo* FadeTo::create(float d, uint8_t o) { return make<FadeTo>(d, o); }
FadeTo::FadeTo(float d, uint8_t o) : TimedAction(d), to_(o) {}
Action* FadeTo::clone() const { return create(duration_, to_); }
void FadeTo::start(Node* target) {
    TimedAction::start(target);
    from_ = target->opacity();
}
void FadeTo::update(float t) { target()->setOpacity(lerpByte(from_, to_, t)); }

TintTo* TintTo::create(float d, Color3B c) { return make<TintTo>(d, c); }
TintTo::TintTo(float d, Color3B c) : TimedAction(d), to_(c) {}
Action* TintTo::clone() const { return create(duration_, to_); }
void TintTo::start(Node* target) {
    TimedAction::start(target);
    from_ = target->color();
}
void TintTo::update(float t) {
    target()->setColor(
        {lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)});
}

// --- waiting and calling ---

DelayTime* DelayTime::create(float d) { return make<DelayTime>(d); }
DelayTime::DelayTime(float d) : TimedAction(d) {}
Action* DelayTime::clone() const { return create(duration_); }
Action* DelayTime::reverse() const { return create(duration_); }

CallFunc* CallFunc::create(std::function<void()> fn) {
    CallFunc* a = make<CallFunc>();
    a->fn_ = std::move(fn);
    return a;
}
CallFunc* CallFunc::withNode(std::function<void(Node*)> fn) {
    CallFunc* a = make<CallFunc>();
    a->nodeFn_ = std::move(fn);
    return a;
}
// Copies both callables, of which the factories set just one. Objects that a callable refers to by
// pointer are shared between the copies and must outlive them all.
Action* CallFunc::clone() const {
    CallFunc* a = make<CallFunc>();
    a->fn_ = fn_;
    a->nodeFn_ = nodeFn_;
    return a;
}
// A call has no opposite, so it is simply made again; this lets a sequence containing calls be
// reversed.
Action* CallFunc::reverse() const { return clone(); }
void CallFunc::update(float) {
    // fn_ wins if both are set, and with neither set nothing happens. The callback may stop the
    // composite that is running it, which is why the step() methods below check isRunning() after
    // each child call.
    if (fn_)
        fn_();
    else if (nodeFn_)
        nodeFn_(target());
}

// --- instant changes ---

Place* Place::create(Vec2 p) { return make<Place>(p); }
Action* Place::clone() const { return create(to_); }
void Place::update(float) { target()->setPosition(to_); }

Show* Show::create() { return make<Show>(); }
Action* Show::clone() const { return create(); }
// The opposite is fixed and does not look at the node: reversing Show hides it even if it was
// visible before.
Action* Show::reverse() const { return Hide::create(); }
void Show::update(float) { target()->setVisible(true); }

Hide* Hide::create() { return make<Hide>(); }
Action* Hide::clone() const { return create(); }
Action* Hide::reverse() const { return Show::create(); }
void Hide::update(float) { target()->setVisible(false); }

FlipX* FlipX::create(bool f) { return make<FlipX>(f); }
Action* FlipX::clone() const { return create(flip_); }
Action* FlipX::reverse() const { return create(!flip_); }
void FlipX::update(float) {
    // On a target that is not a Sprite this does nothing.
    if (auto* s = dynamic_cast<Sprite*>(target())) s->setFlippedX(flip_);
}

FlipY* FlipY::create(bool f) { return make<FlipY>(f); }
Action* FlipY::clone() const { return create(flip_); }
Action* FlipY::reverse() const { return create(!flip_); }
void FlipY::update(float) {
    if (auto* s = dynamic_cast<Sprite*>(target())) s->setFlippedY(flip_);
}

// --- sequence ---

Sequence* Sequence::create(std::initializer_list<Action*> steps) {
    // The explicit vector selects the other overload; passing the initializer list on would call
    // this same function again.
    return create(std::vector<Action*>(steps));
}
Sequence* Sequence::create(const std::vector<Action*>& steps) {
    return make<Sequence>(steps);
}
Sequence::Sequence(const std::vector<Action*>& steps) : TimedAction(0), steps_(keep(steps)) {
    // Sums over steps_, not the argument, because keep() has already dropped the nulls.
    for (Action* a : steps_) duration_ += a->duration();
}
Sequence::~Sequence() { releaseAll(steps_); }
Action* Sequence::clone() const { return create(cloneAll(steps_)); }
Action* Sequence::reverse() const {
    std::vector<Action*> r = reverseAll(steps_, true);
    // A shorter list means that some step has no reverse, which makes the whole sequence
    // irreversible.
    if (r.size() != steps_.size()) return nullptr;
    return create(r);
}

// No step is started here. step() starts each one when its turn comes, so a "To" step reads the
// state its predecessors left behind.
void Sequence::start(Node* target) {
    TimedAction::start(target);
    current_ = 0;
    currentRunning_ = false;
}

void Sequence::stop() {
    TimedAction::stop();
    // Once the last step is over, current_ equals the size and there is no child left to stop.
    if (current_ < steps_.size()) stopChild(steps_[current_], currentRunning_);
}

// Runs as many steps as dt covers. With steps of 1 s and 2 s and dt = 1.5, the first hands back
// 0.5 and the second starts at once with that 0.5.
float Sequence::step(float dt) {
    dt = std::max(0.0f, dt);
    elapsed_ += dt;
    float left = dt;
    while (current_ < steps_.size()) {
        Action* a = steps_[current_];
        if (!currentRunning_) {
            a->start(target());
            currentRunning_ = true;
        }
        left = a->step(left);
        if (!isRunning()) return 0;  // stopped from inside the step
        if (!a->isDone()) return 0;
        // The bookkeeping moves on before a->stop(), so if that call stops the sequence, the
        // finished step is not stopped twice.
        currentRunning_ = false;
        ++current_;
        a->stop();
        if (!isRunning()) return 0;
    }
    // Time that no step used goes to the enclosing composite; an empty sequence returns all of dt.
    return left;
}

bool Sequence::isDone() const { return current_ >= steps_.size(); }

// Used when an Eased wraps the sequence, since that drives its inner action by progress through
// update() and not by time through step().
void Sequence::update(float t) { stepToProgress(t); }

// --- spawn ---

Spawn* Spawn::create(std::initializer_list<Action*> parts) {
    return create(std::vector<Action*>(parts));
}
Spawn* Spawn::create(const std::vector<Action*>& parts) { return make<Spawn>(parts); }
Spawn::Spawn(const std::vector<Action*>& parts) : TimedAction(0), parts_(keep(parts)) {
    for (Action* a : parts_) duration_ = std::max(duration_, a->duration());
    // One flag per part, at the same index as in parts_. All are 0 until start(), so isDone() is
    // also true before the first start.
    running_.assign(parts_.size(), 0);
}
Spawn::~Spawn() { releaseAll(parts_); }
Action* Spawn::clone() const { return create(cloneAll(parts_)); }
Action* Spawn::reverse() const {
    // The order is kept, since the parts run side by side.
    std::vector<Action*> r = reverseAll(parts_, false);
    if (r.size() != parts_.size()) return nullptr;
    return create(r);
}

void Spawn::start(Node* target) {
    TimedAction::start(target);
    for (size_t i = 0; i < parts_.size(); ++i) {
        parts_[i]->start(target);
        running_[i] = 1;
    }
}

void Spawn::stop() {
    TimedAction::stop();
    for (size_t i = 0; i < parts_.size(); ++i)
        if (running_[i]) {
            // Cleared first, so that a nested stop() skips this part.
            running_[i] = 0;
            parts_[i]->stop();
        }
}

float Spawn::step(float dt) {
    dt = std::max(0.0f, dt);
    elapsed_ += dt;
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (!running_[i]) continue;
        // Every running part gets the full dt, and its left-over time is ignored; the spawn works
        // out its own below.
        parts_[i]->step(dt);
        if (!isRunning()) return 0;
        if (parts_[i]->isDone()) {
            running_[i] = 0;
            parts_[i]->stop();
            if (!isRunning()) return 0;
        }
    }
    if (!isDone()) return 0;
    // Measured against the longest part: with parts of 1 s and 2 s and 2.3 s elapsed, 0.3 s is
    // passed on.
    return static_cast<float>(std::max(0.0, elapsed_ - duration_));
}

bool Spawn::isDone() const {
    return std::none_of(running_.begin(), running_.end(), [](uint8_t r) { return r != 0; });
}

void Spawn::update(float t) { stepToProgress(t); }

// --- repeat ---

Repeat* Repeat::create(Action* a, unsigned times) { return make<Repeat>(a, times); }
Repeat::Repeat(Action* a, unsigned times) : TimedAction(0), inner_(a), times_(times) {
    // The action is used without a null check here and in the line below, so callers must pass a
    // valid one.
    inner_->retain();
    duration_ = a->duration() * static_cast<float>(times);
}
Repeat::~Repeat() { inner_->release(); }
// The inner action is cloned too, because it holds the running state and two repeats must not
// share it.
Action* Repeat::clone() const { return create(inner_->clone(), times_); }
Action* Repeat::reverse() const {
    Action* r = inner_->reverse();
    return r ? create(r, times_) : nullptr;
}

// The inner action is started anew for each round in step(), so a "By" action builds on the
// previous round's result.
void Repeat::start(Node* target) {
    TimedAction::start(target);
    done_ = 0;
    innerRunning_ = false;
}

void Repeat::stop() {
    TimedAction::stop();
    stopChild(inner_, innerRunning_);
}

float Repeat::step(float dt) {
    dt = std::max(0.0f, dt);
    elapsed_ += dt;
    float left = dt;
    // A round of 0.5 s with dt = 1.2 completes twice and begins a third time with the remaining
    // 0.2. Rounds of zero duration all run within this one step, and with times_ at 0 the loop is
    // skipped and dt is returned whole.
    while (done_ < times_) {
        if (!innerRunning_) {
            inner_->start(target());
            innerRunning_ = true;
        }
        left = inner_->step(left);
        if (!isRunning()) return 0;
        if (!inner_->isDone()) return 0;
        innerRunning_ = false;
        // Counted before inner_->stop(), so the round is already complete for any code that call
        // reaches.
        ++done_;
        inner_->stop();
        if (!isRunning()) return 0;
        // With nothing left over the next round starts on the next step.
        if (left <= 0 && inner_->duration() > 0) return 0;
    }
    return left;
}

bool Repeat::isDone() const { return done_ >= times_; }

void Repeat::update(float t) { stepToProgress(t); }

RepeatForever* RepeatForever::create(Action* a) { return make<RepeatForever>(a); }
RepeatForever::RepeatForever(Action* a) : inner_(a) { inner_->retain(); }
RepeatForever::~RepeatForever() { inner_->release(); }
Action* RepeatForever::clone() const { return create(inner_->clone()); }
Action* RepeatForever::reverse() const {
    Action* r = inner_->reverse();
    return r ? create(r) : nullptr;
}

void RepeatForever::start(Node* target) {
    Action::start(target);
    innerRunning_ = false;
}

void RepeatForever::stop() {
    Action::stop();
    stopChild(inner_, innerRunning_);
}

float RepeatForever::step(float dt) {
    float left = std::max(0.0f, dt);
    // The bound keeps a very short inner action from holding up the frame; time still left when it
    // is reached is dropped, not carried to the next step.
    for (int round = 0; round < kMaxRoundsPerStep; ++round) {
        if (!innerRunning_) {
            inner_->start(target());
            innerRunning_ = true;
        }
        left = inner_->step(left);
        if (!isRunning() || !inner_->isDone()) return 0;
        innerRunning_ = false;
        inner_->stop();
        if (!isRunning()) return 0;
        // A zero-length round, or one that used the step up, ends this step.
        if (left <= 0 || inner_->duration() <= 0) return 0;
    }
    return 0;
}

// --- easing ---

Eased* Eased::create(EaseCurve curve, Action* inner, float param) {
    return make<Eased>(curve, inner, param);
}
Eased::Eased(EaseCurve curve, Action* inner, float param)
    : TimedAction(inner->duration()), curve_(curve), inner_(inner), param_(param) {
    inner_->retain();
}
Eased::~Eased() { inner_->release(); }
Action* Eased::clone() const { return create(curve_, inner_->clone(), param_); }

Action* Eased::reverse() const {
    Action* r = inner_->reverse();
    if (!r) return nullptr;
    // The default covers the two InOut curves, which are symmetrical about their midpoint and
    // therefore keep their shape when reversed. The others swap their In and Out forms, with the
    // same param_.
    EaseCurve mirror = curve_;
    switch (curve_) {
        case EaseCurve::In: mirror = EaseCurve::Out; break;
        case EaseCurve::Out: mirror = EaseCurve::In; break;
        case EaseCurve::BounceIn: mirror = EaseCurve::BounceOut; break;
        case EaseCurve::BounceOut: mirror = EaseCurve::BounceIn; break;
        case EaseCurve::BackIn: mirror = EaseCurve::BackOut; break;
        case EaseCurve::BackOut: mirror = EaseCurve::BackIn; break;
        case EaseCurve::ElasticIn: mirror = EaseCurve::ElasticOut; break;
        case EaseCurve::ElasticOut: mirror = EaseCurve::ElasticIn; break;
        case EaseCurve::SineIn: mirror = EaseCurve::SineOut; break;
        case EaseCurve::SineOut: mirror = EaseCurve::SineIn; break;
        case EaseCurve::InOut:
        case EaseCurve::SineInOut: break;
    }
    return create(mirror, r, param_);
}

// The inner action is started but never stepped: only its update() is called, and it stays running
// until stop() ends it.
void Eased::start(Node* target) {
    TimedAction::start(target);
    inner_->start(target);
    innerRunning_ = true;
}

void Eased::stop() {
    TimedAction::stop();
    stopChild(inner_, innerRunning_);
}

// Back and elastic curves give values below 0 or above 1, so the inner update() must cope with
// progress outside that range.
void Eased::update(float t) { inner_->update(easeValue(curve_, t, param_)); }

}  // namespace kite
