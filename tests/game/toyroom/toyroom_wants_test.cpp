// toyroom_wants_test.cpp - the toy room's own rules for its wants: the baby thinks
// about each want, the next want 5 s after a celebration, touches that stay off
// until the next thinking, the head shake that ends sad, the car that claps when its
// ride ends, the rocking horse, and the room's pyramid numbers.
#include "audio/audio.h"
#include "playroom_fixture.h"
#include "skeleton/skeleton_node.h"
#include "toyroom/ToyView.h"

namespace {

using Ops = std::vector<std::string>;
using ToyWants = PlayroomTest;

// The first time (after `after`) at which an event of `kind` has `key` = `value`; -1.
double firstAfter(const std::vector<Stamped>& log, double after, const std::string& kind,
                  const std::string& key, const std::string& value) {
    for (const Stamped& s : only(log, kind, key, value))
        if (s.t > after + 1e-6) return s.t;
    return -1;
}

TEST_F(ToyWants, TheBabyThinksAboutEachWantAndTheNextFollows5sAfterTheCelebration) {
    struct Want {
        int want;
        const char* picture;
        const char* prompt;
    };
    const Want wants[] = {
        {kBallWant, "garden_think_boll.png", "toyView baby wants ball .mp3"},
        {kCarWant, "garden_think_car.png", "GArdenView that's my favorite.mp3"},
        {kRingsWant, "garden_think_ring.png", "toyView baby wants to play with pyramid toy .mp3"},
        {kSlateWant, "garden_think_sleet.png", "toyView baby wants to paint .mp3"},
        {kHorseWant, "Toy_View_hourse.png", "toyView baby wants to play more .mp3"},
    };
    start("ToyView", 8);
    double metAt = -1;
    for (const Want& w : wants) {
        SCOPED_TRACE(w.prompt);
        waitForWant(w.want, 20);
        EXPECT_EQ(room()->bubblePicture()->displayName(), w.picture);
        const std::vector<double> prompt = startsOf(w.prompt);
        ASSERT_EQ(prompt.size(), 1u);
        if (metAt >= 0) {
            EXPECT_NEAR(prompt[0] - metAt, 5, 0.02);
        }
        // The thinking: "Thinking" with the eye-roll voice, the idle loop 5 s later.
        EXPECT_NEAR(firstAfter(log(), prompt[0] - 0.01, "skeleton", "anim", "Thinking") - prompt[0], 0, 0.001);
        const double sound = firstAfter(log(), prompt[0] - 0.01, "sound", "file", "eyeball_rotation_ooppss.mp3");
        EXPECT_NEAR(sound - prompt[0], 0, 0.001);
        // The touches came back 2.5 s after the bubble (the first want: at 4 s already).
        if (w.want > 1) {
            EXPECT_NEAR(now() - prompt[0], 2.5, 0.02);
        }
        const size_t claps = startsOf("BABY clapping ani.mp3").size();
        meet(w.want);
        ASSERT_TRUE(room()->wantDone(w.want));
        // The want is met at the tap (the car's celebration waits for the ride).
        const double tappedAt = now() - (w.want == kRingsWant || w.want == kSlateWant ? 0 : 1.0 / 60);
        seconds(3);
        const std::vector<double> clapped = startsOf("BABY clapping ani.mp3");
        ASSERT_EQ(clapped.size(), claps + 1);
        metAt = w.want == kCarWant ? tappedAt : clapped.back();
        if (w.want == kCarWant) {
            EXPECT_NEAR(clapped.back() - tappedAt, 2.5, 0.03);
        }
    }
    int praised = heard("toyView baby is enjoying .mp3") + heard("toyView baby looks so happy .mp3");
    EXPECT_EQ(praised, 5);
}

TEST_F(ToyWants, AfterACelebrationTouchesStayOffUntilTheNextWantsThinking) {
    start("ToyView", 8);
    // The ball is tapped as soon as the bubble stands (6 s), while the thinking's
    // SetTouchOn (7.5 s) is still due: it must not switch the touches back on.
    secondsUntil([&] { return room()->currentWant() == kBallWant && !bubbleMoving(); }, 7);
    ASSERT_TRUE(room()->isTouchEnabled());
    const double tapped = now();
    tapElement(PlayroomRole::Ball);
    ASSERT_TRUE(room()->wantDone(kBallWant));
    struct Moment {
        double after;  // seconds after the tap
        bool on;
    };
    // Thinking about the car at 5 s, touches on 2.5 s later.
    const Moment moments[] = {{1.6, false}, {1.9, false}, {2.1, false}, {7.3, false}, {7.45, false},
                              {7.55, true}};
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.after);
        seconds(m.after - (now() - tapped));
        EXPECT_EQ(room()->isTouchEnabled(), m.on);
    }
    EXPECT_TRUE(room()->touchAllowed());  // back after 1.75 s, but no touch could arrive
}

TEST_F(ToyWants, ACarRideEndsInClappingAndAHeadShakeDuringItDoesNotWakeTheTouches) {
    start("ToyView", 8);
    playBall();
    waitForWant(kCarWant, 10);
    // The thinking's own SetTouchOn has come.
    secondsUntil([&] { return !room()->isScheduled(&PlayroomLayer::SetTouchOn); }, 3);
    const double tapped = now();
    forget();
    tapElement(PlayroomRole::Car);
    // The ride: the idle loop at once, the motor, no tap sound, home 2.5 s later.
    EXPECT_EQ(heard("gardenview toy motor.mp3"), 1);
    EXPECT_EQ(heard("GardenView toy put tap.mp3"), 0);
    EXPECT_EQ(heard("BABY clapping ani.mp3"), 0);
    EXPECT_TRUE(room()->isTouchEnabled());
    seconds(1);
    // The ball is not wanted: a head shake, touches off for 2 s...
    EXPECT_EQ(element(PlayroomRole::Car)->position().x > 100, true);
    tapElement(PlayroomRole::Ball);
    EXPECT_EQ(heard("a aw.mp3"), 1);
    EXPECT_FALSE(room()->isTouchEnabled());
    // ...but the ride's end claps, and the shake's SetTouchOn no longer comes.
    const double clap = secondsUntil([&] { return heard("BABY clapping ani.mp3") > 0; }, 3);
    ASSERT_GE(clap, 0);
    EXPECT_NEAR(now() - tapped, 2.5 + 1.0 / 60, 0.03);
    EXPECT_EQ(element(PlayroomRole::Car)->position(), (kite::Vec2{80, 270}));
    const std::vector<Stamped> motor = only(log(), "sound", "file", "gardenview toy motor.mp3");
    ASSERT_EQ(motor.size(), 1u);
    double motorStopped = -1;
    for (const Stamped& s : only(log(), "sound", "op", "stop"))
        if (s.event.integer("id") == motor[0].event.integer("id")) motorStopped = s.t;
    EXPECT_NEAR(motorStopped - motor[0].t, 2.5, 0.03);
    seconds(1.5);  // 1 s past the shake's 2 s
    EXPECT_FALSE(room()->isTouchEnabled());
    // The sparkles came from the car 2 s after the tap.
    const std::vector<Stamped> sparkles = only(log(), "particle", "file", "ToolComplateParticle.plist");
    ASSERT_EQ(sparkles.size(), 1u);
    EXPECT_NEAR(sparkles[0].t - tapped, 2 + 1.0 / 60, 0.03);
    EXPECT_EQ(sparkles[0].event.integer("x"), 80);
    EXPECT_EQ(sparkles[0].event.integer("y"), 270);
}

TEST_F(ToyWants, AToyThatIsNotWantedMakesTheBabyShakeItsHeadAndStaySad) {
    struct Case {
        const char* what;
        std::function<kite::Vec2(PlayroomLayer&)> where;
        bool pole;
    };
    auto at = [](PlayroomRole r) {
        return [r](PlayroomLayer& t) { return t.homeOf(r); };
    };
    const Case cases[] = {
        {"the car", at(PlayroomRole::Car), false},
        {"the slate", at(PlayroomRole::Slate), false},
        {"the horse", [](PlayroomLayer&) { return kite::Vec2{850, 380}; }, false},
        {"ring 2", [](PlayroomLayer& t) { return t.looseRing(2)->position(); }, false},
        {"the pole", [](PlayroomLayer&) { return kite::Vec2{535, 90}; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kite::Director::instance().reset();
        start("ToyView", 8);
        waitForWant(kBallWant);
        seconds(3);  // the boredom counter is now 1: the restart shows
        forget();
        const double shook = now();
        tap(c.where(*room()));
        expectOnlyAAw();
        EXPECT_EQ(babyOps(), (Ops{"clear", "empty", "setup_pose", "queue said_no once",
                                  "queue Sad_idle_eyeblink loop"}));
        EXPECT_FALSE(room()->isTouchEnabled());
        EXPECT_TRUE(room()->touchAllowed());
        EXPECT_EQ(room()->currentWant(), kBallWant);
        EXPECT_EQ(sceneName(), "ToyView");
        EXPECT_EQ(room()->idleCounter(), 1);
        EXPECT_TRUE(room()->isScheduled(&ActivityLayer::Random_Expression));
        // The layer takes touches again after 2 s; "a aw" is stopped then (by the
        // idle loop after the pole's 1.1 s).
        seconds(1.95);
        EXPECT_FALSE(room()->isTouchEnabled());
        seconds(0.1);
        EXPECT_TRUE(room()->isTouchEnabled());
        EXPECT_NEAR(firstAfter(log(), shook, "sound", "op", "stop") - shook, c.pole ? 1.1 : 2, 0.02);
        // Only the pole brings the idle loop back (after 1.1 s).
        const double idle = firstAfter(log(), shook, "skeleton", "op", "queue");
        const double back = idle < 0 ? -1 : idle - shook;
        if (c.pole) {
            EXPECT_NEAR(back, 1.1, 0.02);
        } else {
            EXPECT_LT(back, 0) << "no idle loop after the shake";
        }
    }
}

TEST_F(ToyWants, TheHorseRocksWithItsSoundForTwoAndAThirdSeconds) {
    start("ToyView", 8);
    playBall();
    playCar();
    playPyramid();
    playSlate(true);
    waitForWant(kHorseWant, 10);
    forget();
    const double tapped = now();
    kite::Sprite* horse = element(PlayroomRole::Horse);
    tapElement(PlayroomRole::Horse);
    float most = 0, least = 0;
    for (int f = 0; f < 150; ++f) {
        frames(1);
        most = std::max(most, horse->rotation());
        least = std::min(least, horse->rotation());
    }
    EXPECT_NEAR(most, 20, 0.01);
    EXPECT_NEAR(least, -10, 0.01);
    EXPECT_FLOAT_EQ(horse->rotation(), 0);
    const std::vector<Stamped> sound = only(log(), "sound", "file", "horse toy.mp3");
    ASSERT_EQ(sound.size(), 1u);
    const int64_t id = sound[0].event.integer("id");
    double stopped = -1;
    for (const Stamped& s : only(log(), "sound", "op", "stop"))
        if (s.event.integer("id") == id) stopped = s.t;
    EXPECT_NEAR(stopped - sound[0].t, 2.35, 0.02);
    const std::vector<Stamped> sparkles = only(log(), "particle", "file", "ToolComplateParticle.plist");
    ASSERT_EQ(sparkles.size(), 1u);
    EXPECT_NEAR(sparkles[0].t - tapped, 1.1 + 1.0 / 60, 0.03);
    EXPECT_EQ(sparkles[0].event.integer("x"), 869);
    EXPECT_EQ(sparkles[0].event.integer("y"), 365);
    EXPECT_TRUE(room()->wantDone(kHorseWant));
}

TEST_F(ToyWants, RingsGoOnTheToyRoomsPolePlacesOnlyInOrderAndInsideItsDropZone) {
    struct Drop {
        int ring;
        kite::Vec2 drawnAt;
        bool taken;
    };
    // The drop zone runs from (525, 195) to (550, 215).
    const Drop drops[] = {
        {2, {537, 205}, false}, {1, {524, 205}, false}, {1, {537, 216}, false}, {1, {525, 195}, true},
        {2, {550, 215}, true},  {4, {537, 205}, false}, {3, {537, 205}, true},  {4, {540, 200}, true},
        {5, {551, 205}, false}, {5, {545, 210}, true},
    };
    start("ToyView", 8);
    playBall();
    playCar();
    waitForWant(kRingsWant, 10);
    int placed = 0;
    for (const Drop& d : drops) {
        SCOPED_TRACE("ring " + std::to_string(d.ring) + " at " + std::to_string(d.drawnAt.x) + ", " +
                     std::to_string(d.drawnAt.y));
        secondsUntil([&] { return ready(); }, 1);
        const RingPlace& place = room()->room().rings[static_cast<size_t>(d.ring - 1)];
        kite::Sprite* stacked = room()->stackedRing(d.ring);
        const kite::Vec2 home = room()->looseRing(d.ring)->position();
        EXPECT_EQ(home, place.home);
        touchDown(home.x, home.y);
        frames(1);
        EXPECT_FALSE(room()->settingsMenu()->isVisible());
        touchMove(d.drawnAt.x, d.drawnAt.y - 40);
        const kite::Vec2 appeared = stacked->position();
        frames(1);
        touchUp(d.drawnAt.x, d.drawnAt.y - 40);
        frames(1);
        EXPECT_TRUE(room()->settingsMenu()->isVisible());
        if (d.taken) ++placed;
        EXPECT_EQ(room()->ringsPlaced(), placed);
        if (!d.taken) continue;
        EXPECT_EQ(appeared, d.ring == 5 ? (kite::Vec2{535, 245}) : (kite::Vec2{535, 205}));
        seconds(0.25);
        EXPECT_EQ(stacked->position(), place.onPole);
    }
    EXPECT_TRUE(room()->wantDone(kRingsWant));
    // The sparkles at the pole.
    seconds(0.2);
    const std::vector<kite::TraceEvent> p = events("particle");
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.back().integer("x"), 535);
    EXPECT_EQ(p.back().integer("y"), 145);
}

}  // namespace
