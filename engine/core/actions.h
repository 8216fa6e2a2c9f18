// actions.h - the concrete actions: movement, jumps, scale, rotation, fades,
// delays, calls, composition (sequence, spawn, repeat) and easing.
//
// Each type has static create() factories that return a new action already handed
// to the frame pool; running it on a node or putting it into a composite keeps it.
// "To" actions read their start value from the target when they start; "By"
// actions add a change to it. Composites hand left-over time from one step to the
// next, so a sequence of 1 s and 2 s ends exactly at 3 s and the instant steps in a
// sequence run in order within the same frame.
// Depends on: action.h, node.h (targets), sprite.h (FlipX/FlipY).
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "core/action.h"
#include "core/types.h"

namespace kite {

// --- movement ---
// Moves and jumps add to each other: each update first takes over whatever moved the
// node since its last step (another move, a jump, a setPosition), so a node can hop
// while it slides. Alone, a move ends exactly `delta` (or at `to`) from its start.
class MoveBy : public TimedAction {
public:
    static MoveBy* create(float duration, Vec2 delta);
    MoveBy(float duration, Vec2 delta);
    Action* clone() const override;
    Action* reverse() const override;
    void start(Node* target) override;
    void update(float t) override;

protected:
    Vec2 delta_;
    Vec2 from_;
    Vec2 last_;  // where this action left the node
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, Vec2 to);
    MoveTo(float duration, Vec2 to);
    Action* clone() const override;
    Action* reverse() const override { return nullptr; }
    void start(Node* target) override;

private:
    Vec2 to_;
};

// Hops along a straight line: `jumps` arcs of `height` each.
class JumpBy : public TimedAction {
public:
    static JumpBy* create(float duration, Vec2 delta, float height, int jumps);
    JumpBy(float duration, Vec2 delta, float height, int jumps);
    Action* clone() const override;
    Action* reverse() const override;
    void start(Node* target) override;
    void update(float t) override;

protected:
    Vec2 delta_;
    Vec2 from_;
    Vec2 last_;  // where this action left the node
    float height_;
    int jumps_;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, Vec2 to, float height, int jumps);
    JumpTo(float duration, Vec2 to, float height, int jumps);
    Action* clone() const override;
    Action* reverse() const override { return nullptr; }
    void start(Node* target) override;

private:
    Vec2 to_;
};

// --- scale ---
class ScaleTo : public TimedAction {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float sx, float sy);
    ScaleTo(float duration, float sx, float sy);
    Action* clone() const override;
    void start(Node* target) override;
    void update(float t) override;

protected:
    float toX_, toY_;
    float fromX_ = 1, fromY_ = 1;
};

// Multiplies the scale it finds at start by (sx, sy).
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float sx, float sy);
    ScaleBy(float duration, float sx, float sy);
    Action* clone() const override;
    Action* reverse() const override;
    void start(Node* target) override;

private:
    float byX_, byY_;
};

// --- rotation (degrees, clockwise) ---
// Turns the short way round to the given angle.
class RotateTo : public TimedAction {
public:
    static RotateTo* create(float duration, float degrees);
    RotateTo(float duration, float degrees);
    Action* clone() const override;
    void start(Node* target) override;
    void update(float t) override;

private:
    float to_;
    float from_ = 0, delta_ = 0;
};

class RotateBy : public TimedAction {
public:
    static RotateBy* create(float duration, float degrees);
    RotateBy(float duration, float degrees);
    Action* clone() const override;
    Action* reverse() const override;
    void start(Node* target) override;
    void update(float t) override;

private:
    float delta_;
    float from_ = 0;
};

// --- opacity and colour ---
class FadeTo : public TimedAction {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo(float duration, uint8_t opacity);
    Action* clone() const override;
    void start(Node* target) override;
    void update(float t) override;

protected:
    uint8_t to_;
    uint8_t from_ = 255;
};

struct FadeIn {
    static FadeTo* create(float duration) { return FadeTo::create(duration, 255); }
};
struct FadeOut {
    static FadeTo* create(float duration) { return FadeTo::create(duration, 0); }
};

class TintTo : public TimedAction {
public:
    static TintTo* create(float duration, Color3B color);
    TintTo(float duration, Color3B color);
    Action* clone() const override;
    void start(Node* target) override;
    void update(float t) override;

private:
    Color3B to_;
    Color3B from_;
};

// --- waiting and calling ---
class DelayTime : public TimedAction {
public:
    static DelayTime* create(float duration);
    explicit DelayTime(float duration);
    Action* clone() const override;
    Action* reverse() const override;
};

class CallFunc : public InstantAction {
public:
    static CallFunc* create(std::function<void()> fn);
    // Calls obj->fn() (a member function of a scene or node).
    template <class T, class U>
        requires std::is_base_of_v<U, T>
    static CallFunc* create(T* obj, void (U::*fn)()) {
        return create(std::function<void()>([obj, fn] { (obj->*fn)(); }));
    }
    // Calls obj->fn(target node).
    template <class T, class U, class N>
        requires std::is_base_of_v<U, T>
    static CallFunc* create(T* obj, void (U::*fn)(N*)) {
        return withNode(obj, fn);
    }
    // Calls fn(target node).
    static CallFunc* withNode(std::function<void(Node*)> fn);
    template <class T, class U, class N>
        requires std::is_base_of_v<U, T>
    static CallFunc* withNode(T* obj, void (U::*fn)(N*)) {
        return withNode(
            std::function<void(Node*)>([obj, fn](Node* n) { (obj->*fn)(static_cast<N*>(n)); }));
    }
    Action* clone() const override;
    Action* reverse() const override;
    void update(float t) override;

private:
    std::function<void()> fn_;
    std::function<void(Node*)> nodeFn_;
};

// --- instant changes ---
class Place : public InstantAction {
public:
    static Place* create(Vec2 position);
    explicit Place(Vec2 position) : to_(position) {}
    Action* clone() const override;
    void update(float t) override;

private:
    Vec2 to_;
};

class Show : public InstantAction {
public:
    static Show* create();
    Action* clone() const override;
    Action* reverse() const override;
    void update(float t) override;
};

class Hide : public InstantAction {
public:
    static Hide* create();
    Action* clone() const override;
    Action* reverse() const override;
    void update(float t) override;
};

// Sets a sprite's horizontal (FlipX) or vertical (FlipY) mirroring.
class FlipX : public InstantAction {
public:
    static FlipX* create(bool flip);
    explicit FlipX(bool flip) : flip_(flip) {}
    Action* clone() const override;
    Action* reverse() const override;
    void update(float t) override;

private:
    bool flip_;
};

class FlipY : public InstantAction {
public:
    static FlipY* create(bool flip);
    explicit FlipY(bool flip) : flip_(flip) {}
    Action* clone() const override;
    Action* reverse() const override;
    void update(float t) override;

private:
    bool flip_;
};

// --- composition ---
// Steps one after another; the time left over by a step goes to the next.
class Sequence : public TimedAction {
public:
    static Sequence* create(std::initializer_list<Action*> steps);
    static Sequence* create(const std::vector<Action*>& steps);
    template <class... A>
        requires(sizeof...(A) > 0)
    static Sequence* create(A*... steps) {
        return create({static_cast<Action*>(steps)...});
    }
    explicit Sequence(const std::vector<Action*>& steps);
    ~Sequence() override;
    Action* clone() const override;
    Action* reverse() const override;
    void start(Node* target) override;
    void stop() override;
    float step(float dt) override;
    bool isDone() const override;
    void update(float t) override;

private:
    std::vector<Action*> steps_;  // retained
    size_t current_ = 0;
    bool currentRunning_ = false;
};

// Steps running side by side; done when the longest is done.
class Spawn : public TimedAction {
public:
    static Spawn* create(std::initializer_list<Action*> parts);
    static Spawn* create(const std::vector<Action*>& parts);
    template <class... A>
        requires(sizeof...(A) > 0)
    static Spawn* create(A*... parts) {
        return create({static_cast<Action*>(parts)...});
    }
    explicit Spawn(const std::vector<Action*>& parts);
    ~Spawn() override;
    Action* clone() const override;
    Action* reverse() const override;
    void start(Node* target) override;
    void stop() override;
    float step(float dt) override;
    bool isDone() const override;
    void update(float t) override;

private:
    std::vector<Action*> parts_;  // retained
    std::vector<uint8_t> running_;
};

class Repeat : public TimedAction {
public:
    static Repeat* create(Action* action, unsigned times);
    Repeat(Action* action, unsigned times);
    ~Repeat() override;
    Action* clone() const override;
    Action* reverse() const override;
    void start(Node* target) override;
    void stop() override;
    float step(float dt) override;
    bool isDone() const override;
    void update(float t) override;
    unsigned timesDone() const { return done_; }

private:
    Action* inner_;  // retained
    unsigned times_;
    unsigned done_ = 0;
    bool innerRunning_ = false;
};

// Repeats until stopped. Never done; duration() is 0.
class RepeatForever : public Action {
public:
    static RepeatForever* create(Action* action);
    explicit RepeatForever(Action* action);
    ~RepeatForever() override;
    Action* clone() const override;
    Action* reverse() const override;
    void start(Node* target) override;
    void stop() override;
    float step(float dt) override;
    bool isDone() const override { return false; }
    Action* inner() const { return inner_; }

private:
    Action* inner_;  // retained
    bool innerRunning_ = false;
};

// --- easing ---
enum class EaseCurve : uint8_t {
    In, Out, InOut,             // power curves with a rate
    BounceIn, BounceOut,
    BackIn, BackOut,
    ElasticIn, ElasticOut,      // period (default 0.3)
    SineIn, SineOut, SineInOut,
};

// The eased progress for progress t in 0..1 (`param`: rate or period).
float easeValue(EaseCurve curve, float t, float param);

// Drives an inner action with eased progress over the inner action's duration.
class Eased : public TimedAction {
public:
    static Eased* create(EaseCurve curve, Action* inner, float param = 0);
    Eased(EaseCurve curve, Action* inner, float param);
    ~Eased() override;
    Action* clone() const override;
    Action* reverse() const override;
    void start(Node* target) override;
    void stop() override;
    void update(float t) override;
    EaseCurve curve() const { return curve_; }
    Action* inner() const { return inner_; }

private:
    EaseCurve curve_;
    Action* inner_;  // retained
    float param_;
    bool innerRunning_ = false;
};

struct EaseBounceOut {
    static Eased* create(Action* a) { return Eased::create(EaseCurve::BounceOut, a); }
};
struct EaseBounceIn {
    static Eased* create(Action* a) { return Eased::create(EaseCurve::BounceIn, a); }
};
struct EaseBackOut {
    static Eased* create(Action* a) { return Eased::create(EaseCurve::BackOut, a); }
};
struct EaseBackIn {
    static Eased* create(Action* a) { return Eased::create(EaseCurve::BackIn, a); }
};
struct EaseElasticOut {
    static Eased* create(Action* a, float period = 0.3f) {
        return Eased::create(EaseCurve::ElasticOut, a, period);
    }
};
struct EaseElasticIn {
    static Eased* create(Action* a, float period = 0.3f) {
        return Eased::create(EaseCurve::ElasticIn, a, period);
    }
};
struct EaseIn {
    static Eased* create(Action* a, float rate) { return Eased::create(EaseCurve::In, a, rate); }
};
struct EaseOut {
    static Eased* create(Action* a, float rate) { return Eased::create(EaseCurve::Out, a, rate); }
};
struct EaseInOut {
    static Eased* create(Action* a, float rate) {
        return Eased::create(EaseCurve::InOut, a, rate);
    }
};
struct EaseSineInOut {
    static Eased* create(Action* a) { return Eased::create(EaseCurve::SineInOut, a); }
};

}  // namespace kite
