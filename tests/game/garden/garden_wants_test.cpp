// garden_wants_test.cpp - the garden's wants one by one: each picture and prompt in
// order with the next want 4 s after a celebration, the celebration itself, the
// head shake for a toy that is not wanted, taps on a moving toy or while the bubble
// grows, and the ring pyramid (order, drop zone, the held ring, the flight home).
#include <algorithm>
#include <functional>

#include "audio/audio.h"
#include "garden/GardenView.h"
#include "playroom_fixture.h"
#include "skeleton/skeleton_node.h"

namespace {

using Ops = std::vector<std::string>;
using GardenWants = PlayroomTest;

constexpr double kFrame = 1.0 / 60;
const char* const kPraise[] = {"GardenView baby looks so happy .mp3", "garden view baby is enjoying .mp3",
                               "gardenview good job .mp3"};

TEST_F(GardenWants, EachWantShowsItsPictureAndPromptAndTheNextFollows4sAfterTheCelebration) {
    struct Want {
        int want;
        const char* picture;
        const char* prompt;
        PlayroomRole toy;    // where its sparkles come from
        double sparkleAfter;  // seconds from the celebration to the sparkles
    };
    const Want wants[] = {
        {kBallWant, "garden_think_boll.png", "GArdenView baby wants to play with the ball .mp3",
         PlayroomRole::Ball, 1.1},
        {kCarWant, "garden_think_car.png", "GArdenView that's my favorite.mp3", PlayroomRole::Car, 2},
        {kRingsWant, "garden_think_ring.png", "GArdenView baby wants pyramid toy .mp3", PlayroomRole::Pole, 0.1},
        {kSlateWant, "garden_think_sleet.png", "GardenView baby wants to draw .mp3", PlayroomRole::Slate, 0.1},
    };
    start("GardenView", 5);
    for (const Want& w : wants) {
        SCOPED_TRACE(w.prompt);
        waitForWant(w.want);
        EXPECT_EQ(room()->bubblePicture()->displayName(), w.picture);
        EXPECT_FLOAT_EQ(element(PlayroomRole::Bubble)->scale(), 1);
        if (w.want == kRingsWant) {
            EXPECT_EQ(room()->looseRing(1)->numberOfRunningActions(), 1u);  // its pulse
        }
        meet(w.want);
        EXPECT_TRUE(room()->wantDone(w.want));
    }
    seconds(8);

    // Every celebration begins with the clapping; the next prompt comes 4 s later.
    const std::vector<double> claps = startsOf("BABY clapping ani.mp3");
    ASSERT_EQ(claps.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(wants[i].prompt);
        const std::vector<double> prompt = startsOf(wants[i].prompt);
        ASSERT_EQ(prompt.size(), 1u);
        EXPECT_LT(prompt[0], claps[i]);
        if (i > 0) {
            EXPECT_NEAR(prompt[0] - claps[i - 1], 4, 0.02);
        }
    }
    // The pyramid's second prompt 2.7 s after its first.
    const std::vector<double> insert = startsOf("insert the rings to make pyramid .mp3");
    ASSERT_EQ(insert.size(), 1u);
    EXPECT_NEAR(insert[0] - startsOf(wants[2].prompt)[0], 2.7, 0.02);

    // Each want's sparkles at its toy, after its own delay, each with one praise line.
    std::vector<Stamped> sparkles = only(log(), "particle", "file", "ToolComplateParticle.plist");
    ASSERT_EQ(sparkles.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(wants[i].prompt);
        const kite::Vec2 toy = room() ? room()->homeOf(wants[i].toy) : kite::Vec2{};
        EXPECT_NEAR(sparkles[i].t - claps[i], wants[i].sparkleAfter, 0.02);
        EXPECT_EQ(sparkles[i].event.integer("z"), 100000);
        if (room()) {
            EXPECT_NEAR(sparkles[i].event.number("x"), toy.x, 0.01);
            EXPECT_NEAR(sparkles[i].event.number("y"), toy.y, 0.01);
        }
    }
    int praised = 0;
    for (const char* line : kPraise) praised += heard(line);
    EXPECT_EQ(praised, 4);
    EXPECT_EQ(heard("SFX_sparcle tap.mp3"), 8);  // twice per want
}

TEST_F(GardenWants, TheCelebrationClapsThenLoopsHappilyAndLetsTouchesBackAfter175s) {
    start("GardenView", 5);
    waitForWant(kBallWant);
    trace->clear();
    tapElement(PlayroomRole::Ball);
    const Ops ops = babyOps();
    const Ops clap = {"clear", "setup_pose", "empty", "queue clapping_ani once",
                      "queue happy_idle_eyeblink loop"};
    ASSERT_GE(ops.size(), clap.size());
    EXPECT_EQ(Ops(ops.end() - 5, ops.end()), clap);
    Played clapping;
    for (const Played& p : played())
        if (p.file == "BABY clapping ani.mp3") clapping = p;
    ASSERT_NE(clapping.id, 0u);
    EXPECT_TRUE(clapping.loop);
    EXPECT_EQ(room()->voiceId(), clapping.id);
    EXPECT_FALSE(room()->isTouchEnabled());
    seconds(1.7);
    EXPECT_FALSE(room()->isTouchEnabled());
    EXPECT_FALSE(room()->touchAllowed());
    seconds(0.1);
    EXPECT_TRUE(room()->isTouchEnabled());
    EXPECT_TRUE(room()->touchAllowed());
    // At 2 s the clapping sound gives way to the happy loop.
    EXPECT_TRUE(kite::audio().isEffectPlaying(clapping.id));
    seconds(0.25);
    EXPECT_FALSE(kite::audio().isEffectPlaying(clapping.id));
    EXPECT_EQ(played().back().file, "final happy.mp3");
    EXPECT_TRUE(played().back().loop);
    // The ball bounced home with its shadow; the praise was one of the three lines.
    EXPECT_EQ(element(PlayroomRole::Ball)->position(), (kite::Vec2{755, 390}));
    EXPECT_EQ(element(PlayroomRole::BallShadow)->position(), (kite::Vec2{770, 360}));
    EXPECT_EQ(heard("GardenView toy put tap.mp3"), 1);
    EXPECT_EQ(heard("GardenView ball fall in down tap.mp3"), 2);
    int praised = 0;
    for (const char* line : kPraise) praised += heard(line);
    EXPECT_EQ(praised, 1);
}

TEST_F(GardenWants, AToyThatIsNotWantedMakesTheBabyShakeItsHeadAndBlocksTouchesFor2s) {
    struct Case {
        const char* what;
        std::function<kite::Vec2(PlayroomLayer&)> where;
        double backToIdle;  // seconds until the idle loop is back
    };
    auto at = [](PlayroomRole r) {
        return [r](PlayroomLayer& g) { return g.homeOf(r); };
    };
    const Case cases[] = {
        {"the car", at(PlayroomRole::Car), 2},
        {"the slate", at(PlayroomRole::Slate), 2},
        {"ring 3", [](PlayroomLayer& g) { return g.looseRing(3)->position(); }, 2},
        {"the pole", [](PlayroomLayer&) { return kite::Vec2{675, 100}; }, 1.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kite::Director::instance().reset();
        start("GardenView", 5);
        waitForWant(kBallWant);
        forget();
        tap(c.where(*room()));
        // "a aw" once, as the baby's voice, and the head shake.
        expectOnlyAAw();
        EXPECT_EQ(babyOps(), (Ops{"clear", "empty", "set said_no once"}));
        EXPECT_EQ(room()->currentWant(), kBallWant);
        EXPECT_FALSE(room()->wantDone(kBallWant));
        EXPECT_EQ(sceneName(), "GardenView");  // the slate did not open the paint activity
        EXPECT_EQ(room()->draggedRing(), 0);
        EXPECT_FALSE(element(PlayroomRole::Hint)->isVisible());
        // Touches count again only after 2 s: the ball does nothing before.
        const double shookAt = now();
        seconds(1.9);
        tapElement(PlayroomRole::Ball);
        EXPECT_FALSE(room()->wantDone(kBallWant));
        EXPECT_EQ(heard("GardenView toy put tap.mp3"), 0);
        seconds(0.1);
        EXPECT_TRUE(room()->touchAllowed());
        // The baby went back to its idle loop after its wait.
        double idleAt = -1;
        for (const Stamped& e : only(log(), "skeleton", "op", "queue"))
            if (e.t > shookAt && idleAt < 0) idleAt = e.t;
        EXPECT_NEAR(idleAt - shookAt, c.backToIdle, 0.02);
        tapElement(PlayroomRole::Ball);
        EXPECT_TRUE(room()->wantDone(kBallWant));
    }
}

TEST_F(GardenWants, TapsWhileTheBubbleGrowsOrTheToyMovesDoNothingForThatToy) {
    start("GardenView", 5);
    secondsUntil([&] { return room()->currentWant() == kBallWant; }, 6);
    seconds(0.5);  // the bubble is still growing
    tapElement(PlayroomRole::Ball);
    EXPECT_FALSE(room()->wantDone(kBallWant));
    waitForWant(kBallWant);
    tapElement(PlayroomRole::Ball);
    ASSERT_TRUE(room()->wantDone(kBallWant));

    waitForWant(kCarWant);
    tapElement(PlayroomRole::Car);
    ASSERT_TRUE(room()->wantDone(kCarWant));
    seconds(1.8);  // touches are back, the car still rides home (2 s)
    ASSERT_TRUE(room()->isTouchEnabled());
    ASSERT_GT(element(PlayroomRole::Car)->numberOfRunningActions(), 0u);
    tapElement(PlayroomRole::Car);
    seconds(0.3);
    // Home again: the met want is not met again, nor refused.
    tapElement(PlayroomRole::Car);
    EXPECT_EQ(heard("gardenview toy motor.mp3"), 1);
    EXPECT_EQ(heard("a aw.mp3"), 0);
    EXPECT_EQ(heard("BABY clapping ani.mp3"), 2);
}

// --- the ring pyramid ---

TEST_F(GardenWants, AHeldRingIsDrawnAboveTheFingerWithThePanelHiddenAndFliesHomeWhenLetGo) {
    start("GardenView", 5);
    playBall();
    playCar();
    waitForWant(kRingsWant);
    kite::Sprite* ring = room()->looseRing(1);
    trace->clear();
    touchDown(585, 245);
    frames(1);
    EXPECT_EQ(room()->draggedRing(), 1);
    EXPECT_EQ(heard("gardenView tap button.mp3"), 2);  // twice on the first pick-up
    EXPECT_EQ(ring->zOrder(), 1000);
    EXPECT_EQ(room()->ringShadow(1)->opacity(), 0);
    EXPECT_TRUE(element(PlayroomRole::Hint)->isVisible());
    EXPECT_FALSE(room()->settingsMenu()->isVisible());
    EXPECT_EQ(ring->numberOfRunningActions(), 0u);  // its pulse stopped
    move({400, 500});
    EXPECT_EQ(ring->position(), (kite::Vec2{400, 540}));
    touchUp(400, 500);
    frames(1);
    // Let go outside the drop zone: the ring flies home and pulses.
    EXPECT_EQ(room()->draggedRing(), 0);
    EXPECT_TRUE(room()->settingsMenu()->isVisible());
    EXPECT_FALSE(element(PlayroomRole::Hint)->isVisible());
    EXPECT_FALSE(room()->touchAllowed());
    EXPECT_EQ(room()->ringsPlaced(), 0);
    seconds(0.25);
    EXPECT_EQ(ring->position(), (kite::Vec2{585, 245}));  // its shadow's place, 5 lower
    EXPECT_EQ(ring->zOrder(), 1000);
    seconds(0.02);
    EXPECT_EQ(room()->ringShadow(1)->opacity(), 255);
    EXPECT_TRUE(room()->touchAllowed());
    seconds(0.1);
    EXPECT_EQ(ring->zOrder(), 2);
    EXPECT_EQ(ring->numberOfRunningActions(), 1u);  // the pulse
    // A later pick-up clicks once.
    trace->clear();
    touchDown(585, 245);
    frames(1);
    EXPECT_EQ(heard("gardenView tap button.mp3"), 1);
}

TEST_F(GardenWants, RingsGoOnTheirPolePlacesOnlyInOrderAndOnlyWhenDrawnInsideTheDropZone) {
    struct Drop {
        int ring;
        kite::Vec2 drawnAt;  // where the ring is drawn (the finger 40 lower)
        bool taken;
    };
    // The drop zone runs from (665, 215) to (690, 235), edges included.
    const Drop drops[] = {
        {2, {677, 225}, false},  // out of order
        {1, {664, 225}, false},  // just left of the zone
        {1, {677, 236}, false},  // just above it
        {1, {677, 185}, false},  // the finger in the zone, the ring above it
        {1, {665, 215}, true},   // the lower-left corner
        {3, {677, 225}, false},
        {2, {690, 235}, true},   // the upper-right corner
        {3, {677, 225}, true},
        {5, {677, 225}, false},
        {4, {670, 220}, true},
        {5, {680, 230}, true},
    };
    start("GardenView", 5);
    playBall();
    playCar();
    waitForWant(kRingsWant);
    int placed = 0;
    for (const Drop& d : drops) {
        SCOPED_TRACE("ring " + std::to_string(d.ring) + " at " + std::to_string(d.drawnAt.x) + ", " +
                     std::to_string(d.drawnAt.y));
        secondsUntil([&] { return room()->touchAllowed(); }, 1);
        trace->clear();
        const RingPlace& place = room()->room().rings[static_cast<size_t>(d.ring - 1)];
        kite::Sprite* stacked = room()->stackedRing(d.ring);
        const kite::Vec2 home = room()->looseRing(d.ring)->position();
        touchDown(home.x, home.y);
        frames(1);
        touchMove(d.drawnAt.x, d.drawnAt.y - 40);
        const kite::Vec2 appeared = stacked->position();
        frames(1);
        touchUp(d.drawnAt.x, d.drawnAt.y - 40);
        frames(1);
        if (!d.taken) {
            EXPECT_EQ(room()->ringsPlaced(), placed);
            EXPECT_EQ(heard("latest toy put.mp3"), 0);
            EXPECT_EQ(stacked->opacity(), 0);
            seconds(0.3);
            EXPECT_EQ(room()->looseRing(d.ring)->position(), place.home);
            continue;
        }
        ++placed;
        EXPECT_EQ(room()->ringsPlaced(), placed);
        EXPECT_EQ(heard("latest toy put.mp3"), 1);
        EXPECT_EQ(room()->looseRing(d.ring)->opacity(), 0);
        EXPECT_EQ(room()->looseRing(d.ring)->position(), (kite::Vec2{10000, 10000}));
        // The stacked ring appears above the pole and slides to its place in 0.25 s.
        EXPECT_EQ(appeared, d.ring == 5 ? (kite::Vec2{675, 265}) : (kite::Vec2{675, 225}));
        seconds(0.25);
        EXPECT_EQ(stacked->position(), place.onPole);
        EXPECT_EQ(stacked->opacity(), 255);
        EXPECT_EQ(element(PlayroomRole::PoleMarker)->opacity(), 0);
        if (d.ring < 5) {
            EXPECT_GE(room()->looseRing(d.ring + 1)->numberOfRunningActions(), 1u);  // it pulses
        }
    }
    EXPECT_TRUE(room()->wantDone(kRingsWant));
    EXPECT_EQ(heard("BABY clapping ani.mp3"), 1);
}

}  // namespace
