// Actions on the virtual clock: durations of composites, left-over time, end values
// of the plain and eased actions, stop() calls, stopping from inside a callback.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/actions.h"
#include "core/frame_animation.h"
#include "core/sprite.h"
#include "scene_fixture.h"

namespace {

using namespace kite;
using scenetest::SceneTest;

// Counts its start and stop calls; lasts `d` seconds.
struct CountingAction : TimedAction {
    int* starts;
    int* stops;
    CountingAction(float d, int* a, int* b) : TimedAction(d), starts(a), stops(b) {}
    static CountingAction* create(float d, int* a, int* b) {
        auto* c = new CountingAction(d, a, b);
        c->releaseLater();
        return c;
    }
    Action* clone() const override { return create(duration_, starts, stops); }
    void start(Node* t) override {
        TimedAction::start(t);
        ++*starts;
    }
    void stop() override {
        TimedAction::stop();
        ++*stops;
    }
};

struct DurationCase {
    const char* name;
    std::function<Action*()> make;
    double endsAt;
};
// Listings show the case's name for its value, not its bytes (which vary run to run).
void PrintTo(const DurationCase& c, std::ostream* os) { *os << c.name; }

class ActionDuration : public SceneTest, public ::testing::WithParamInterface<DurationCase> {};

// The call after the action runs in the step where the action's time is used up.
TEST_P(ActionDuration, NextStepRunsWhenTheTimeIsUsedUp) {
    Layer* layer = runLayer();
    double calledAt = -1;
    layer->runAction(Sequence::create(
        GetParam().make(), CallFunc::create([&] { calledAt = director.totalTime(); })));
    run(10);
    EXPECT_DOUBLE_EQ(calledAt, GetParam().endsAt);
}

const DurationCase kDurations[] = {
    {"sequence_adds", [] { return Sequence::create(DelayTime::create(1), DelayTime::create(2)); }, 3},
    {"spawn_takes_longest",
     [] { return Spawn::create(MoveBy::create(1, {5, 0}), DelayTime::create(2.5f)); }, 2.5},
    {"repeat_multiplies", [] { return Repeat::create(DelayTime::create(0.5f), 3); }, 1.5},
    {"eased_keeps_duration", [] { return EaseElasticOut::create(MoveTo::create(1.25f, {9, 9})); }, 1.25},
    {"nested", [] {
         return Sequence::create(Repeat::create(Sequence::create(DelayTime::create(0.25f),
                                                                 CallFunc::create([] {})), 2),
                                 Spawn::create(DelayTime::create(1), DelayTime::create(0.5f)));
     }, 1.5},
    {"instant_only", [] { return Sequence::create(Show::create(), Hide::create()); }, 0.25},
};

INSTANTIATE_TEST_SUITE_P(Cases, ActionDuration, ::testing::ValuesIn(kDurations),
                         [](const auto& info) { return std::string(info.param.name); });

struct EndCase {
    const char* name;
    std::function<Action*()> make;
    Vec2 position;
    float scaleX, scaleY, rotation;
    uint8_t opacity;
};
// Listings show the case's name for its value, not its bytes (which vary run to run).
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class ActionEndValue : public SceneTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ActionEndValue, LandsExactlyOnTheTarget) {
    Node* n = Node::create();
    runLayer()->addChild(n);
    n->setPosition(10, 20);
    n->runAction(GetParam().make());
    run(3, 1.0f / 60.0f);
    const EndCase& c = GetParam();
    EXPECT_FLOAT_EQ(n->position().x, c.position.x);
    EXPECT_FLOAT_EQ(n->position().y, c.position.y);
    EXPECT_FLOAT_EQ(n->scaleX(), c.scaleX);
    EXPECT_FLOAT_EQ(n->scaleY(), c.scaleY);
    EXPECT_FLOAT_EQ(n->rotation(), c.rotation);
    EXPECT_EQ(n->opacity(), c.opacity);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

const EndCase kEnds[] = {
    {"move_to", [] { return MoveTo::create(1, {100, 50}); }, {100, 50}, 1, 1, 0, 255},
    {"move_by", [] { return MoveBy::create(1, {5, -5}); }, {15, 15}, 1, 1, 0, 255},
    {"jump_by", [] { return JumpBy::create(1, {30, 0}, 80, 3); }, {40, 20}, 1, 1, 0, 255},
    {"jump_to", [] { return JumpTo::create(1, {0, 0}, 80, 2); }, {0, 0}, 1, 1, 0, 255},
    {"scale_xy", [] { return ScaleTo::create(0.5f, 1.0f, 0.8f); }, {10, 20}, 1, 0.8f, 0, 255},
    {"rotate_to_ends_on_the_angle_given", [] { return RotateTo::create(1, 350); }, {10, 20}, 1, 1, 350, 255},
    {"rotate_by", [] { return RotateBy::create(1, 720); }, {10, 20}, 1, 1, 720, 255},
    {"fade_to", [] { return FadeTo::create(1, 40); }, {10, 20}, 1, 1, 0, 40},
    {"place", [] { return Place::create({7, 8}); }, {7, 8}, 1, 1, 0, 255},
    {"bounce_out", [] { return EaseBounceOut::create(MoveTo::create(1, {300, 20})); }, {300, 20}, 1, 1, 0, 255},
    {"back_out", [] { return EaseBackOut::create(ScaleTo::create(1, 2)); }, {10, 20}, 2, 2, 0, 255},
    {"elastic_out", [] { return EaseElasticOut::create(RotateBy::create(1, 90)); }, {10, 20}, 1, 1, 90, 255},
    {"reverse_returns", [] {
         auto* go = MoveBy::create(1, {50, 60});
         return Sequence::create(go, go->reverse());
     }, {10, 20}, 1, 1, 0, 255},
};

INSTANTIATE_TEST_SUITE_P(Cases, ActionEndValue, ::testing::ValuesIn(kEnds),
                         [](const auto& info) { return std::string(info.param.name); });

// Part-way values tell what the end values cannot: which way a turn goes, that a
// jump rises, which curve an ease follows. The node starts at (10, 20), unturned.
struct MidCase {
    const char* name;
    std::function<Action*()> make;
    float at;  // seconds into the action
    Vec2 position;
    float scale, rotation;
};
void PrintTo(const MidCase& c, std::ostream* os) { *os << c.name; }

class ActionMidway : public SceneTest, public ::testing::WithParamInterface<MidCase> {};

TEST_P(ActionMidway, IsWhereTheCurvePutsIt) {
    const MidCase& c = GetParam();
    Node* n = Node::create();
    runLayer()->addChild(n);
    n->setPosition(10, 20);
    n->runAction(c.make());
    director.step(c.at);
    EXPECT_NEAR(n->position().x, c.position.x, 1e-3);
    EXPECT_NEAR(n->position().y, c.position.y, 1e-3);
    EXPECT_NEAR(n->scaleX(), c.scale, 1e-4);
    EXPECT_NEAR(n->rotation(), c.rotation, 1e-3);
}

const MidCase kMidways[] = {
    // 0 to 350 is 10 degrees back, not 350 forward.
    {"rotate_to_turns_the_shorter_way", [] { return RotateTo::create(1, 350); }, 0.5f, {10, 20}, 1, -5},
    // Three hops of 1/3 s: the top of the first at 1/6 s, 80 above the line.
    {"jump_peaks_half_way_through_a_hop", [] { return JumpBy::create(1, {30, 0}, 80, 3); },
     1 / 6.0f, {15, 100}, 1, 0},
    // The usual four-arc bounce at 0.5, on its second arc:
    // 7.5625 (0.5 - 1.5 / 2.75)^2 + 0.75 = 0.765625.
    {"bounce_out_is_ahead_early", [] { return EaseBounceOut::create(MoveTo::create(1, {300, 20})); },
     0.5f, {10 + 290 * 0.765625f, 20}, 1, 0},
    // Back-out with overshoot 1.70158 at 0.5: 0.25 (-2.70158 / 2 + 1.70158) + 1 = 1.0876975.
    {"back_out_overshoots", [] { return EaseBackOut::create(ScaleTo::create(1, 2)); }, 0.5f, {10, 20},
     2.0876975f, 0},
    // Elastic-out, period 0.3, at 0.5: 1 + 2^-5 sin(0.425 * 2 pi / 0.3) = 1 + sin(5 pi / 6) / 32.
    {"elastic_out_rings_past_the_target", [] { return EaseElasticOut::create(RotateBy::create(1, 90)); },
     0.5f, {10, 20}, 1, 90 * (1 + 0.5f / 32)},
};

INSTANTIATE_TEST_SUITE_P(Cases, ActionMidway, ::testing::ValuesIn(kMidways),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Easing, CurvesStartAtZeroEndAtOneAndOvershootWhereTheyShould) {
    struct Case {
        EaseCurve curve;
        bool overshoots;
    };
    for (Case c : {Case{EaseCurve::BounceOut, false}, Case{EaseCurve::BounceIn, false},
                   Case{EaseCurve::BackOut, true}, Case{EaseCurve::ElasticOut, true},
                   Case{EaseCurve::SineInOut, false}, Case{EaseCurve::In, false}}) {
        EXPECT_NEAR(easeValue(c.curve, 0, 0), 0, 1e-6) << static_cast<int>(c.curve);
        EXPECT_NEAR(easeValue(c.curve, 1, 0), 1, 1e-6) << static_cast<int>(c.curve);
        float peak = 0;
        for (int i = 0; i <= 100; ++i) peak = std::max(peak, easeValue(c.curve, i / 100.0f, 0));
        EXPECT_EQ(peak > 1.001f, c.overshoots) << static_cast<int>(c.curve);
    }
    // The elastic period stretches the wobble: a longer period rings fewer times.
    auto crossings = [](float period) {
        int n = 0;
        // Samples between round times: the curve passes exactly through 1 at some.
        auto at = [period](int i) { return easeValue(EaseCurve::ElasticOut, (i + 0.5f) / 1000, period) - 1; };
        for (int i = 1; i < 1000; ++i) n += at(i - 1) * at(i) < 0;
        return n;
    };
    EXPECT_GT(crossings(0.3f), crossings(0.6f));
}

TEST_F(SceneTest, LeftOverTimeCarriesIntoTheNextStep) {
    Node* n = Node::create();
    runLayer()->addChild(n);
    n->runAction(Sequence::create(DelayTime::create(1), MoveBy::create(1, {100, 0})));
    run(1.2f, 0.4f);  // the move has had 0.2 s of the third step
    EXPECT_FLOAT_EQ(n->position().x, 20);
}

TEST_F(SceneTest, InstantStepsRunInOrderWithinOneStep) {
    Layer* layer = runLayer();
    std::string order;
    layer->runAction(Sequence::create(CallFunc::create([&] { order += 'a'; }),
                                      CallFunc::create([&] { order += 'b'; }),
                                      DelayTime::create(0), CallFunc::create([&] { order += 'c'; })));
    director.step(0.01f);
    EXPECT_EQ(order, "abc");
}

TEST_F(SceneTest, RepeatForeverKeepsCyclingWithExactPhase) {
    Node* n = Node::create();
    runLayer()->addChild(n);
    n->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(1, {100, 0}), MoveBy::create(1, {-100, 0}))));
    run(10.5f);
    EXPECT_FLOAT_EQ(n->position().x, 50);
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
}

TEST_F(SceneTest, EveryStartedActionGetsExactlyOneStop) {
    Node* n = Node::create();
    runLayer()->addChild(n);
    int starts = 0, stops = 0;
    n->runAction(CountingAction::create(0.5f, &starts, &stops));  // finishes by itself
    n->runAction(CountingAction::create(5, &starts, &stops));
    n->runAction(Sequence::create(DelayTime::create(0.25f), CountingAction::create(5, &starts, &stops)));
    n->runAction(RepeatForever::create(CountingAction::create(0.3f, &starts, &stops)));
    // Every kind of wrapper passes the stop on to what it runs.
    n->runAction(Spawn::create(CountingAction::create(5, &starts, &stops), DelayTime::create(5)));
    n->runAction(Repeat::create(CountingAction::create(5, &starts, &stops), 2));
    n->runAction(EaseBounceOut::create(CountingAction::create(5, &starts, &stops)));
    run(1);
    EXPECT_EQ(n->numberOfRunningActions(), 6u);
    const int startsBefore = starts, stopsBefore = stops;
    n->stopAllActions();
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
    // The six still running each got stopped once; nothing restarted.
    EXPECT_EQ(stops - stopsBefore, 6);
    EXPECT_EQ(starts, startsBefore);
    EXPECT_EQ(starts, stops);
}

TEST_F(SceneTest, StoppingOrRemovingFromInsideACallbackIsSafe) {
    Layer* layer = runLayer();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    for (Node* n : {a, b, c}) layer->addChild(n);
    bool ranAfterStop = false;
    a->runAction(Sequence::create(CallFunc::create([a] { a->stopAllActions(); }),
                                  CallFunc::create([&] { ranAfterStop = true; })));
    // b stops its actions and runs a new loop from inside its own callback.
    int loops = 0;
    std::function<void()> loop = [&] {
        ++loops;
        b->stopAllActions();
        b->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create(loop)));
    };
    b->runAction(CallFunc::create(loop));
    // c takes itself out of the graph (and so frees itself) from its own action.
    c->runAction(Sequence::create(DelayTime::create(1), CallFunc::withNode([](Node* self) {
                                      self->removeFromParent();
                                  }),
                                  CallFunc::create([&] { ranAfterStop = true; })));
    run(2);
    EXPECT_FALSE(ranAfterStop);
    EXPECT_EQ(loops, 4);  // 0.25, 0.75, 1.25, 1.75
    EXPECT_EQ(layer->children(), (std::vector<Node*>{a, b}));
}

TEST_F(SceneTest, ClonesRunIndependently) {
    Layer* layer = runLayer();
    Node* a = Node::create();
    Node* b = Node::create();
    layer->addChild(a);
    layer->addChild(b);
    RefPtr<Action> move = MoveBy::create(1, {10, 0});
    a->runAction(move.get());
    run(0.5f);
    b->runAction(move->clone());
    run(1);
    EXPECT_FLOAT_EQ(a->position().x, 10);
    EXPECT_FLOAT_EQ(b->position().x, 10);
    EXPECT_EQ(move->reverse()->duration(), 1.0f);
}

TEST_F(SceneTest, FrameAnimationShowsEachFrameAndRestores) {
    scenetest::addPicture("f0.png", 10, 10);
    scenetest::addPicture("f1.png", 12, 10);
    scenetest::addPicture("f2.png", 14, 10);
    scenetest::addPicture("rest.png", 8, 8);
    Sprite* s = Sprite::create("rest.png");
    runLayer()->addChild(s);
    FrameAnimation* anim = FrameAnimation::fromFiles({"f0.png", "f1.png", "f2.png"}, 0.5f);
    anim->setRestoreOriginalFrame(true);
    s->runAction(PlayFrames::create(anim));
    std::vector<std::string> seen;
    for (int i = 0; i < 7; ++i) {
        director.step(0.25f);
        seen.push_back(s->file());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"f0.png", "f1.png", "f1.png", "f2.png", "f2.png",
                                              "rest.png", "rest.png"}));
    EXPECT_EQ(s->contentSize(), (Size{8, 8}));
}

}  // namespace
