// The cap's gestures: one finger drags it (never with the finger below y 150), two
// fingers in one event turn, resize (only inside 0.5..1.5) and move it.
#include "dressup_fixture.h"

namespace {

class DressupCap : public DressupTest {
protected:
    // A draggable cap (cap 2, 220 x 140) on the head, held by finger 0 at `at`.
    void holdCap(kite::Vec2 at = {407, 545}) {
        start();
        tapButton(kCap);
        seconds(0.4);  // the button's pulse is over
        down(0, at);
        ASSERT_TRUE(state().draggingCap);
    }
    void expectCapAt(float x, float y) const {
        EXPECT_NEAR(cap()->position().x, x, 1e-3);
        EXPECT_NEAR(cap()->position().y, y, 1e-3);
    }
};

// Finger moves from the centre of the cap and where the cap ends up: a finger below
// the line y 150 keeps the cap on that line and only slides it sideways.
TEST_F(DressupCap, OneFingerDragsTheCapButNotBelowTheLine) {
    struct Step {
        kite::Vec2 finger;
        kite::Vec2 cap;
    };
    const Step steps[] = {
        {{427, 525}, {427, 525}},   // with the finger
        {{500, 300}, {500, 300}},
        {{500, 151}, {500, 151}},   // just above the line
        {{520, 149}, {520, 150}},   // below: on the line, sideways only
        {{480, 40}, {480, 150}},
        {{450, 10}, {450, 150}},
        {{450, 200}, {450, 340}},   // back above: the finger's whole step again
    };
    holdCap();
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << "finger " << s.finger.x << "," << s.finger.y);
        move(0, s.finger);
        expectCapAt(s.cap.x, s.cap.y);
    }
    up(0, {450, 200});
    expectCapAt(450, 340);  // stays where it was left
    move(0, {600, 600});    // a finger that is up no longer drags
    expectCapAt(450, 340);
}

// The step of the finger that moved drags the cap, not that of the first finger.
TEST_F(DressupCap, TheFingerThatMovedDragsTheCap) {
    holdCap();
    down(1, {900, 700});  // a second finger rests on the wall
    move(1, {900, 660});
    expectCapAt(407, 505);
    move(1, {930, 660});
    expectCapAt(437, 505);
    move(0, {417, 545});  // now the first finger alone
    expectCapAt(447, 505);
}

// Two fingers moving in one event: the angle of the line between them turns the
// cap, the change of their distance scales it (a step that would leave 0.5..1.5 is
// refused), their midpoint moves it.
TEST_F(DressupCap, TwoFingersTurnResizeAndMoveTheCap) {
    struct Step {
        const char* what;
        kite::Vec2 f0, f1;
        float rotation, scale;
        kite::Vec2 at;
    };
    const Step steps[] = {
        {"spread 100 -> 120: scale 1.2, first angle only remembered", {347, 545}, {467, 545}, 0,
         1.2f, {407, 545}},
        {"turn the line by 45 degrees, 120 -> 169.7 would give 1.7: refused", {347, 605},
         {467, 485}, 45, 1.2f, {407, 545}},
        {"pinch 169.7 -> 56.6 would give 0.4: refused", {387, 565}, {427, 525}, 45, 1.2f,
         {407, 545}},
        {"both move by (20, -10): the cap follows the midpoint", {407, 555}, {447, 515}, 45, 1.2f,
         {427, 535}},
        {"spread 56.6 -> 67.9: scale 1.44, inside", {403, 559}, {451, 511}, 45, 1.44f,
         {427, 535}},
        {"pinch 67.9 -> 24.0: 0.51, inside", {418.5f, 543.5f}, {435.5f, 526.5f}, 45, 0.51f,
         {427, 535}},
        {"pinch 24.0 -> 22.6 would give 0.48: refused", {419, 543}, {435, 527}, 45, 0.51f,
         {427, 535}},
        {"turn back by 90 degrees", {419, 527}, {435, 543}, -45, 0.51f, {427, 535}},
    };
    holdCap({357, 545});
    down(1, {457, 545});
    ASSERT_EQ(view()->touchesDown().size(), 2u);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        pair(s.f0, s.f1);
        EXPECT_NEAR(cap()->rotation(), s.rotation, 0.01);
        EXPECT_NEAR(cap()->scale(), s.scale, 0.005);
        expectCapAt(s.at.x, s.at.y);
    }
    EXPECT_FLOAT_EQ(cap()->scaleX(), cap()->scaleY());
}

// Lifting a finger ends the turn: the next two-finger event only takes its angle.
TEST_F(DressupCap, ATurnStartsAfreshAfterAFingerLifts) {
    holdCap({357, 545});
    down(1, {457, 545});
    pair({347, 545}, {467, 545});   // angle -90 remembered
    pair({347, 605}, {467, 485});   // -45: turned by 45
    ASSERT_NEAR(cap()->rotation(), 45, 0.01);
    up(1, {467, 485});
    EXPECT_FALSE(state().trackingRotation);
    EXPECT_FALSE(state().draggingCap);
    EXPECT_EQ(view()->touchesDown().size(), 1u);
    up(0, {347, 605});
    EXPECT_TRUE(view()->touchesDown().empty());
    down(0, cap()->position());     // both fingers take hold again
    down(1, {500, 545});
    pair({407, 505}, {407, 585});   // a new first angle (180): no turn
    EXPECT_NEAR(cap()->rotation(), 45, 0.01);
}

}  // namespace
