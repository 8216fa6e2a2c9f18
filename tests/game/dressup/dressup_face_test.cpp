// The live face: the blink every 5 s, the eyes that lean towards a moving finger
// (and stop the blinking meanwhile), the parts back at rest when it lifts, and the
// breathing of body, dress and head.
#include <string>
#include <vector>

#include "dressup_fixture.h"

namespace {

class DressupFace : public DressupTest {
protected:
    Dressup_View* face() const { return view()->face(); }
    kite::Sprite* part(FacePart p) const { return face()->part(p); }
    // The eyelid picture shown at every frame change over `s` seconds, with the
    // frame's time since the scene started.
    struct Change {
        double t;
        std::string file;
    };
    std::vector<Change> lidChanges(FacePart lid, double s) {
        std::vector<Change> out;
        std::string shown = part(lid)->file();
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) {
            frames(1);
            ++frame_;
            if (part(lid)->file() == shown) continue;
            shown = part(lid)->file();
            out.push_back({frame_ / 60.0, shown});
        }
        return out;
    }
    void startAt0() {
        start(3, false);
        frame_ = 1;  // show() ran the first frame
    }
    int frame_ = 0;
};

// Frames 1, 2, 3 at 0.1 s each every 5 s, on both eyes, ending on the open frame 3.
TEST_F(DressupFace, EyesBlinkEveryFiveSecondsInThreeFrames) {
    startAt0();
    EXPECT_EQ(part(kLeftEyelid)->file(), "Baby_dressup_L_eye_ani_3.png");
    for (FacePart lid : {kLeftEyelid, kRightEyelid}) {
        SCOPED_TRACE(lid == kLeftEyelid ? "left" : "right");
        const char* side = lid == kLeftEyelid ? "L" : "R";
        auto name = [side](int n) {
            return "Baby_dressup_" + std::string(side) + "_eye_ani_" + std::to_string(n) + ".png";
        };
        if (lid == kRightEyelid) startAt0();
        const std::vector<Change> changes = lidChanges(lid, 10.5);
        ASSERT_EQ(changes.size(), 6u);
        for (size_t blink = 0; blink < 2; ++blink) {
            const double at = 5.0 * static_cast<double>(blink + 1);
            for (int k = 0; k < 3; ++k) {
                const Change& c = changes[blink * 3 + static_cast<size_t>(k)];
                EXPECT_EQ(c.file, name(k + 1));
                EXPECT_NEAR(c.t, at + 0.1 * k, 0.02);
            }
        }
    }
}

// The finger point is taken into the face group, where the eyeballs live: each
// eyeball moves 2 % of the way to the finger and 5 lower. Face-group point f is
// drawn at (278.06, 339.7) + 0.7 f while the head is at rest.
TEST_F(DressupFace, EyeballsLeanTowardsTheMovingFinger) {
    struct Case {
        kite::Vec2 finger;  // design units
        kite::Vec2 left, right;  // eyeball positions in the face group
    };
    auto inFace = [](kite::Vec2 p) { return kite::Vec2{(p.x - 278.06f) / 0.7f, (p.y - 339.7f) / 0.7f}; };
    const kite::Vec2 restL{86, 131}, restR{279, 120};
    auto leaning = [](kite::Vec2 rest, kite::Vec2 f) {
        return kite::Vec2{rest.x + (f.x - rest.x) * 0.02f, rest.y + (f.y - rest.y) * 0.02f - 5};
    };
    const kite::Vec2 fingers[] = {{900, 431.4f}, {100, 431.4f}, {405, 100}, {405, 740}};
    startAt0();
    seconds(1);
    for (const kite::Vec2 finger : fingers) {
        SCOPED_TRACE(::testing::Message() << "finger " << finger.x << "," << finger.y);
        const kite::Vec2 f = inFace(finger);
        down(0, {700, 700});
        move(0, finger);
        const kite::Vec2 l = leaning(restL, f), r = leaning(restR, f);
        EXPECT_NEAR(part(kLeftEyeball)->position().x, l.x, 0.05);
        EXPECT_NEAR(part(kLeftEyeball)->position().y, l.y, 0.05);
        EXPECT_NEAR(part(kRightEyeball)->position().x, r.x, 0.05);
        EXPECT_NEAR(part(kRightEyeball)->position().y, r.y, 0.05);
        up(0, finger);
        seconds(0.35);
        EXPECT_FLOAT_EQ(part(kLeftEyeball)->position().x, restL.x);
        EXPECT_FLOAT_EQ(part(kRightEyeball)->position().y, restR.y);
    }
    EXPECT_EQ(face()->restPosition(kLeftEyeball).x, restL.x);
}

// While the finger moves the eyes stay open; 5 s after it lifts they blink again.
TEST_F(DressupFace, AMovingFingerStopsTheBlinkUntilItLifts) {
    startAt0();
    seconds(4.9);
    frame_ += 294;
    down(0, {700, 700});
    move(0, {710, 690});  // at 4.95 s, just before the blink
    frame_ += 2;
    std::vector<Change> changes = lidChanges(kLeftEyelid, 3);
    EXPECT_TRUE(changes.empty()) << changes.front().file;
    up(0, {710, 690});
    ++frame_;
    const double lifted = frame_ / 60.0;
    changes = lidChanges(kLeftEyelid, 5.5);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].file, "Baby_dressup_L_eye_ani_1.png");
    EXPECT_NEAR(changes[0].t, lifted + 5, 0.02);
}

// A move in the middle of a blink opens the eyes at once.
TEST_F(DressupFace, AMoveDuringABlinkOpensTheEyes) {
    startAt0();
    seconds(5.05);
    ASSERT_EQ(part(kRightEyelid)->file(), "Baby_dressup_R_eye_ani_1.png");
    down(0, {700, 700});
    move(0, {690, 700});
    EXPECT_EQ(part(kLeftEyelid)->file(), "Baby_dressup_L_eye_ani_3.png");
    EXPECT_EQ(part(kRightEyelid)->file(), "Baby_dressup_R_eye_ani_3.png");
    seconds(0.3);
    EXPECT_EQ(part(kRightEyelid)->file(), "Baby_dressup_R_eye_ani_3.png");
}

// Body and dress rise by 2 over 1.5 s and sink back, for ever; the head group
// rises by 2 every 3 s (first at 3 s).
TEST_F(DressupFace, BodyDressAndHeadBreathe) {
    struct Sample {
        double t;
        float body, dress, head;
    };
    const Sample samples[] = {
        {1.5, 134, 129, 120}, {3.0, 132, 127, 120}, {4.5, 134, 129, 122},
        {6.0, 132, 127, 120}, {7.5, 134, 129, 122}, {9.0, 132, 127, 120},
    };
    startAt0();
    double now = frame_ / 60.0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(::testing::Message() << "t " << s.t);
        seconds(s.t - now);
        now = s.t;
        EXPECT_NEAR(view()->body()->position().y, s.body, 0.05);
        EXPECT_NEAR(view()->worn(kDress)->position().y, s.dress, 0.05);
        EXPECT_NEAR(face()->headGroup()->position().y, s.head, 0.05);
    }
    EXPECT_FLOAT_EQ(view()->body()->position().x, 404);
    EXPECT_FLOAT_EQ(face()->headGroup()->position().x, 205);
}

}  // namespace
