// care_tools_test.cpp - the care tools by touches: the tissue and the runny nose,
// the tube and the heal timing of each sore, the dirty diaper to the dustbin or back
// on the baby, the diaper pack's hint and the new diaper, the powder spots, and the
// praise draw.
#include <set>

#include "care_fixture.h"

namespace {

using CareTools = CareTest;
using kite::Vec2;

// Where a node sits now, in design units.
Vec2 placeOf(const kite::Node& n) { return n.position(); }

// Particle systems started since the trace was cleared, as "file x y".
std::vector<std::string> particlesOf(const std::vector<kite::TraceEvent>& events) {
    std::vector<std::string> out;
    for (const kite::TraceEvent& e : events)
        out.push_back(e.str("file") + " " + std::to_string(e.integer("x")) + " " +
                      std::to_string(e.integer("y")));
    return out;
}

// --- tissue ---

TEST_F(CareTools, AWipeCountsOnceAndItsCelebrationPutsTheTissueBack) {
    startCare();
    trace->clear();
    down(centre(*care()->tissueBox()));
    EXPECT_EQ(effects(), (std::vector<std::string>{"tap button.mp3", "wipe the mucas.mp3"}));
    EXPECT_EQ(care()->noseHint()->opacity(), 255);
    for (int i = 0; i < 3; ++i) {  // over the nose, off it and over it again
        move(carried(kNose));
        move({700, 300});
    }
    EXPECT_EQ(played("tissue paper.mp3"), 1);
    EXPECT_EQ(cs().tissueDone, 1);
    EXPECT_EQ(cs().noseRunny, 0);
    EXPECT_EQ(cs().pendingToolComplete, 9);
    EXPECT_FLOAT_EQ(care()->tissueBox()->scaleX(), 0);
    seconds(0.8);
    for (const SkeletonSprite* drop : care()->mucus()) EXPECT_FLOAT_EQ(drop->scaleX(), 0);

    // 1 s after the wipe: sparkles at the nose, the tissue goes home mid-drag.
    trace->clear();
    seconds(0.2);
    EXPECT_EQ(played("SFX_sparcle tap.mp3"), 1);
    EXPECT_EQ(particlesOf(events("particle")),
              std::vector<std::string>{"ToolComplateParticle.plist 545 463"});
    EXPECT_EQ(cs().tissueHeld, 0);
    EXPECT_EQ(cs().pendingToolComplete, -1);
    seconds(0.4);
    EXPECT_FLOAT_EQ(care()->tissueBox()->scaleX(), 1);
    EXPECT_FLOAT_EQ(care()->tissueInHand()->scaleX(), 0);
    EXPECT_EQ(placeOf(*care()->tissueInHand()), (Vec2{951, 625}));
    up();
    // The wipe prompt is not spoken again.
    trace->clear();
    down(centre(*care()->tissueBox()));
    EXPECT_EQ(effects(), std::vector<std::string>{"tap button.mp3"});
}

TEST_F(CareTools, TheNoseRunsAgain16sAfterTheFirstContactAndTheDropsComeBackWhole) {
    startCare();
    down(centre(*care()->tissueBox()));
    move(carried(kNose));
    // Rubbing on keeps touching the nose; the first contact's timer stands.
    for (int i = 0; i < 12; ++i) {
        seconds(1);
        move(carried(kNose));
    }
    up();
    const double rest = secondsUntil([&] { return cs().noseRunny == 1; }, 16);
    EXPECT_NEAR(13.0 / 60 + 12 + rest, 16.0, 0.05);
    // Back at the size they started with (1.5), not smaller.
    for (const SkeletonSprite* drop : care()->mucus()) EXPECT_FLOAT_EQ(drop->scaleX(), 1.5f);
    EXPECT_EQ(care()->noseHint()->opacity(), 0);
    EXPECT_GT(care()->noseHint()->numberOfRunningActions(), 0u);
    seconds(0.5);
    EXPECT_NEAR(care()->noseHint()->scaleX(), 0.4f, 1e-3f);
    // The nose can be wiped again; the wipe still counts once for completion.
    trace->clear();
    down(centre(*care()->tissueBox()));
    move(carried(kNose));
    EXPECT_EQ(played("tissue paper.mp3"), 1);
    EXPECT_EQ(cs().tissueDone, 1);
}

// A wipe late in the 16 s leaves the drops shrinking when the nose runs again:
// the nose must show its drops all the same.
TEST_F(CareTools, ALateWipeDoesNotLeaveARunnyNoseWithoutDrops) {
    startCare();
    down(centre(*care()->tissueBox()));
    move(carried(kNose));
    seconds(15.8);
    move(carried(kNose));
    up();
    seconds(1);
    ASSERT_EQ(cs().noseRunny, 1);
    for (const SkeletonSprite* drop : care()->mucus()) EXPECT_FLOAT_EQ(drop->scaleX(), 1.5f);
}

// --- tube ---

TEST_F(CareTools, EachSoreHealsAfterItsDelay) {
    const float delays[kSoreCount] = {3, 3, 3, 3, 1, 1, 1, 1, 3};
    for (size_t i = 0; i < kSoreCount; ++i) {
        SCOPED_TRACE(i);
        startCare();
        down(centre(*care()->tube()));
        trace->clear();
        move(tubeOver(care()->spots()[i].square));
        EXPECT_EQ(effects(), std::vector<std::string>{"cream.mp3"});
        const CareSpot& s = care()->spots()[i];
        EXPECT_EQ(cs().spotHealed[i], 1);
        EXPECT_TRUE(s.cream->isVisible());
        EXPECT_FALSE(s.hint->isVisible());
        for (size_t j = 0; j < kSoreCount; ++j) EXPECT_EQ(cs().spotHealed[j], j == i ? 1 : 0) << j;
        seconds(delays[i] - 0.05);
        for (const SkeletonSprite* m : {s.sore, s.cream}) {
            EXPECT_EQ(m->opacity(), 255);
            EXPECT_FLOAT_EQ(m->scaleX(), 1.5f);
        }
        seconds(1.0);  // the end of the first fade: 200 and 0.5 u
        for (const SkeletonSprite* m : {s.sore, s.cream}) {
            EXPECT_NEAR(m->opacity(), 200, 5);
            EXPECT_NEAR(m->scaleX(), 0.5f, 0.06f);
        }
        seconds(1.1);
        for (const SkeletonSprite* m : {s.sore, s.cream}) {
            EXPECT_EQ(m->opacity(), 150);
            EXPECT_FLOAT_EQ(m->scaleX(), 0);
        }
    }
}

TEST_F(CareTools, ATreatedSoreIsSkippedAndTheHintsShowTheOthers) {
    startCare();
    trace->clear();
    down(centre(*care()->tube()));
    EXPECT_EQ(effects(), (std::vector<std::string>{"tap button.mp3", "apply the ointment .mp3"}));
    EXPECT_EQ(cs().tubeState, 1);
    for (const CareSpot& s : care()->spots()) EXPECT_TRUE(s.hint->isVisible());
    move(tubeOver(care()->spots()[2].square));
    trace->clear();
    move(tubeOver(care()->spots()[2].square));
    move({700, 300});
    move(tubeOver(care()->spots()[2].square));
    EXPECT_EQ(played("cream.mp3"), 0);
    up();
    EXPECT_EQ(cs().tubeState, 0);
    for (const CareSpot& s : care()->spots()) EXPECT_FALSE(s.hint->isVisible());
    seconds(0.3);
    EXPECT_FLOAT_EQ(care()->tube()->scaleX(), 1);
    EXPECT_FLOAT_EQ(care()->openTube()->scaleX(), 0);
    // Picked up again: hints only on the sores still to treat.
    down(centre(*care()->tube()));
    for (size_t i = 0; i < kSoreCount; ++i)
        EXPECT_EQ(care()->spots()[i].hint->isVisible(), i != 2) << i;
}

TEST_F(CareTools, TheNinthSoreSendsTheTubeHomeDimmedMidDrag) {
    startCare();
    down(centre(*care()->tube()));
    for (size_t i = 0; i < kSoreCount; ++i) move(tubeOver(care()->spots()[i].square));
    EXPECT_EQ(cs().tubeState, 2);
    EXPECT_EQ(care()->tube()->opacity(), 150);
    seconds(0.25);  // the finger is still down
    EXPECT_EQ(placeOf(*care()->tube()), (Vec2{942, 480}));
    EXPECT_FLOAT_EQ(care()->tube()->scaleX(), 1);
    EXPECT_FLOAT_EQ(care()->openTube()->scaleX(), 0);
    move({600, 400});
    EXPECT_FLOAT_EQ(care()->openTube()->scaleX(), 0);  // moves no longer carry it
    trace->clear();
    seconds(3.8);  // 4 s after the ninth sore: the celebration at the face
    EXPECT_EQ(played("SFX_sparcle tap.mp3"), 1);
    EXPECT_EQ(particlesOf(events("particle")),
              std::vector<std::string>{"ToolComplateParticle.plist 545 463"});
    up();
    seconds(0.3);
    trace->clear();
    tap(centre(*care()->tube()));
    EXPECT_EQ(played("tap button.mp3"), 0);
    EXPECT_EQ(cs().tubeState, 2);
}

// --- dirty diaper ---

TEST_F(CareTools, TheDirtyDiaperLetGoElsewhereGoesBackOnTheBaby) {
    startCare();
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        trace->clear();
        down(kDiaperSpot);
        EXPECT_EQ(played("throw the diaper in dust bin .mp3"), attempt == 0 ? 1 : 0);
        EXPECT_EQ(cs().dirtyDiaperState, 1);
        EXPECT_NEAR(care()->dirtyDiaper()->scaleX(), 0.83f, 1e-4f);
        EXPECT_TRUE(care()->dustbinMouth()->isVisible());
        EXPECT_EQ(care()->dustbin()->file(), "CAREopen-dustbeen.png");
        for (int f = 0; f < 4; ++f) EXPECT_TRUE(care()->flower(f)->isVisible());
        EXPECT_EQ(babyOps().back(), "set Sad idle_(without dyper) loop");
        move({300, 450});
        EXPECT_EQ(effects().back(), "eyeball_rotation_ooppss.mp3 loop");
        EXPECT_EQ(babyOps().back(), "set Sad idle_eyeblink_(without dyper) loop");
        EXPECT_FLOAT_EQ(care()->diaperSpot()->scaleX(), 0);
        EXPECT_EQ(placeOf(*care()->dirtyDiaper()), (Vec2{300, 530}));
        up();
        EXPECT_EQ(cs().dirtyDiaperState, 0);
        EXPECT_EQ(babyOps().back(), "set Sad idle_eyeblink_(dirty dyper) loop");
        EXPECT_FALSE(care()->dustbinMouth()->isVisible());
        EXPECT_EQ(care()->dustbin()->file(), "CAREdust-been.png");
        for (int f = 0; f < 4; ++f) EXPECT_FALSE(care()->flower(f)->isVisible());
        seconds(0.25);
        EXPECT_FLOAT_EQ(care()->dirtyDiaper()->scaleX(), 0);
        EXPECT_EQ(placeOf(*care()->dirtyDiaper()), (Vec2{539, 233}));
        EXPECT_NEAR(care()->diaperSpot()->scaleX(), 0.7f, 1e-4f);
        // The dirty-diaper mood comes back 2.5 s after the release.
        trace->clear();
        const double mood = secondsUntil([&] { return !babyOps().empty(); }, 3);
        EXPECT_NEAR(0.25 + 1.0 / 60 + mood, 2.5, 0.03);
        EXPECT_NE(babyOps().front().find("(dirty dyper)"), std::string::npos);
    }
}

TEST_F(CareTools, TheDirtyDiaperDroppedInTheDustbinStaysThere) {
    startCare();
    down(kDiaperSpot);
    move({300, 200});
    trace->clear();
    move(carried(kBinMouth));
    EXPECT_EQ(cs().dirtyDiaperState, 2);
    EXPECT_EQ(sounds().front(), "stopall");
    EXPECT_EQ(effects(), (std::vector<std::string>{"latestdiaper in dustbin.mp3",
                                                   "change the diaper.mp3"}));
    move({400, 400});  // the diaper stays in the bin
    seconds(0.3);
    EXPECT_EQ(placeOf(*care()->dirtyDiaper()), (Vec2{81, 177}));
    EXPECT_NEAR(care()->dirtyDiaper()->scaleX(), 0.3f, 1e-4f);
    trace->clear();
    up();
    EXPECT_EQ(cs().dirtyDiaperState, 3);
    EXPECT_EQ(cs().diaperState, 1);
    EXPECT_FALSE(care()->isTouchEnabled());
    EXPECT_EQ(care()->dirtyDiaper()->zOrder(), -1);
    EXPECT_FLOAT_EQ(care()->diaperSpot()->scaleX(), 0);
    EXPECT_EQ(babyOps().front(), "set Sad idle_eyeblink_(without dyper) once");
    // The hand starts at the pack and glides toward the baby.
    EXPECT_TRUE(care()->hintHand()->isVisible());
    EXPECT_LT(placeOf(*care()->hintHand()).x, 941);
    EXPECT_GT(placeOf(*care()->hintHand()).x, 900);
    EXPECT_LT(placeOf(*care()->hintHand()).y, 353);
    // The celebration by the dustbin, 1 s after the drop (0.3 s before the release),
    // switches touches back on before the release's own 1.5 s are over.
    seconds(0.6);
    EXPECT_FALSE(care()->isTouchEnabled());
    EXPECT_TRUE(events("particle").empty());
    seconds(0.2);
    EXPECT_TRUE(care()->isTouchEnabled());
    EXPECT_EQ(particlesOf(events("particle")),
              std::vector<std::string>{"ToolComplateParticle.plist 87 225"});
    // The baby's diaper can never be taken off again.
    trace->clear();
    tap(kDiaperSpot);
    EXPECT_EQ(played("diaper tap.mp3"), 0);
    EXPECT_EQ(cs().dirtyDiaperState, 3);
}

// --- diaper pack and the new diaper ---

TEST_F(CareTools, TheDiaperPackWhileTheDirtyDiaperIsOnOnlyPointsToTheDustbin) {
    const struct {
        double after;  // seconds from the first tap to a second one
        bool heard;    // the second tap reacts
    } cases[] = {{0.2, false}, {1.0, false}, {3.1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after);
        startCare();
        trace->clear();
        tap(kPack);
        EXPECT_EQ(effects(), std::vector<std::string>{"diaper tap.mp3"});
        EXPECT_FALSE(care()->isTouchEnabled());
        EXPECT_EQ(cs().diaperState, 0);
        EXPECT_TRUE(care()->hintHand()->isVisible());
        seconds(0.5);
        EXPECT_TRUE(care()->isTouchEnabled());
        // The hand glides from the baby toward the dustbin.
        EXPECT_LT(placeOf(*care()->hintHand()).x, 532);
        seconds(c.after - 0.5 - 1.0 / 60);
        trace->clear();
        tap(kPack);
        EXPECT_EQ(played("diaper tap.mp3"), c.heard ? 1 : 0);
        EXPECT_EQ(cs().diaperState, 0);
    }
}

TEST_F(CareTools, TheNewDiaperIsCarriedToTheBabyInOneTouch) {
    startCare();
    dirtyDiaperToBin();
    seconds(3.1);  // the hint hand is done
    trace->clear();
    down(kPack);
    EXPECT_EQ(cs().diaperState, 2);
    EXPECT_TRUE(care()->isTouchEnabled());  // this touch's moves must arrive
    move({750, 250});
    EXPECT_EQ(placeOf(*care()->diaperPack()), (Vec2{750, 330}));
    EXPECT_EQ(care()->diaperPack()->zOrder(), 2);
    EXPECT_FALSE(care()->hintHand()->isVisible());
    move(carried(kBottom));
    EXPECT_EQ(cs().diaperState, 3);
    EXPECT_EQ(cs().diaperPromptStage, 3);
    EXPECT_EQ(played("diaper new fit.mp3"), 1);
    EXPECT_EQ(care()->diaperPack()->opacity(), 150);
    EXPECT_EQ(placeOf(*care()->diaperPack()), (Vec2{950, 355}));
    for (int f = 0; f < 4; ++f) EXPECT_FALSE(care()->flower(f)->isVisible());
    EXPECT_EQ(babyOps().back().rfind("queue Sad idle", 0) == 0 ||
                  babyOps().back() == "set Sad idle_eyeblink once",
              true)
        << babyOps().back();  // a sore is untreated: the plain sad mood
    up();
    seconds(1);
    EXPECT_EQ(particlesOf(events("particle")),
              std::vector<std::string>{"ToolComplateParticle.plist 541 226"});
    trace->clear();
    tap(kPack);
    EXPECT_EQ(played("diaper tap.mp3"), 0);
}

TEST_F(CareTools, TheNewDiaperLetGoShortGoesBackToThePack) {
    startCare();
    dirtyDiaperToBin();
    seconds(3.1);
    down(kPack);
    move({750, 250});
    up();
    EXPECT_EQ(cs().diaperState, 1);
    seconds(0.25);
    EXPECT_EQ(placeOf(*care()->diaperPack()), (Vec2{950, 355}));
    // A new tap is needed, and it works once the hand it shows is done.
    seconds(3.1);
    down(kPack);
    EXPECT_EQ(cs().diaperState, 2);
}

TEST_F(CareTools, WithEverySoreTreatedTheNewDiaperMakesTheBabyHappy) {
    startCare();
    treatAll();
    dirtyDiaperToBin();
    seconds(3.1);
    down(kPack);
    trace->clear();
    move(carried(kBottom));
    EXPECT_EQ(babyOps(), (std::vector<std::string>{"set happy_idle_eyeblink once",
                                                   "queue happy_idle_eyeblink once"}));
    up();
    trace->clear();
    const double happy = secondsUntil([&] { return !babyOps().empty(); }, 5);
    EXPECT_NEAR(happy, 4.0 - 1.0 / 60, 0.03);
    EXPECT_NE(babyOps().front().find("happy"), std::string::npos) << babyOps().front();
    // funsed 15 s after the fit; a touch begin cancels it, its end arms it again.
    seconds(9);
    down({300, 600});
    seconds(3);
    trace->clear();
    up();
    const double sad = secondsUntil([&] {
        for (const std::string& op : babyOps())
            if (op.find("Sad idle") != std::string::npos) return true;
        return false;
    }, 16);
    EXPECT_NEAR(sad, 15.0, 0.05);
}

// --- powder ---

TEST_F(CareTools, BothPowderSpotsCountOnceEachWithTheDirtyDiaperStillOn) {
    startCare();
    trace->clear();
    down(centre(*care()->powderTin()));
    EXPECT_EQ(effects(), (std::vector<std::string>{"tap button.mp3", "apply the powder .mp3"}));
    EXPECT_TRUE(care()->powderHint(0)->isVisible());
    EXPECT_TRUE(care()->powderHint(1)->isVisible());
    move(powderOver(kLeftPowder));
    move(powderOver(kLeftPowder));
    EXPECT_EQ(played("powder shake.mp3"), 1);
    EXPECT_EQ(cs().powderSpotDone[0], 1);
    EXPECT_EQ(cs().powderSpotDone[1], 0);
    EXPECT_EQ(cs().diaperState, 0);
    EXPECT_FLOAT_EQ(care()->powderHint(0)->scaleX(), 0);
    EXPECT_EQ(placeOf(*care()->powderInHand()), (Vec2{644, 371}));
    EXPECT_EQ(placeOf(*care()->toolTip()), (Vec2{564, 311}));
    move(powderOver(kRightPowder));
    EXPECT_EQ(played("powder shake.mp3"), 2);
    EXPECT_EQ(cs().pendingToolComplete, 12);
    std::vector<std::string> puffs;
    for (const std::string& p : particlesOf(events("particle")))
        if (p.starts_with("powder_particle.plist")) puffs.push_back(p);
    EXPECT_EQ(puffs, (std::vector<std::string>{"powder_particle.plist 564 311",
                                               "powder_particle.plist 508 301"}));
    seconds(0.6);  // the mark shows
    EXPECT_NEAR(care()->powderMark(0)->scaleX(), 1, 1e-3f);
    EXPECT_EQ(cs().powderHeld, 1);
    // The celebration armed at the first spot (1 s; the second spot's 0.5 s does not
    // replace a pending one) ends the powder drag with both spots done.
    seconds(0.4);
    EXPECT_EQ(cs().powderHeld, 0);
    EXPECT_EQ(care()->powderTin()->opacity(), 150);
    EXPECT_FALSE(care()->powderHint(0)->isVisible());
    up();
    seconds(2);
    EXPECT_EQ(care()->powderMark(0)->opacity(), 0);  // the marks fade away again
    trace->clear();
    tap(centre(*care()->powderTin()));
    EXPECT_EQ(played("tap button.mp3"), 0);
}

TEST_F(CareTools, OnePowderSpotKeepsThePowderInHand) {
    startCare();
    down(centre(*care()->powderTin()));
    move(powderOver(kRightPowder));
    seconds(1.2);
    EXPECT_EQ(cs().powderHeld, 1);
    EXPECT_EQ(care()->powderTin()->opacity(), 255);
    up();
    EXPECT_EQ(cs().powderHeld, 0);
    seconds(0.4);
    EXPECT_FLOAT_EQ(care()->powderTin()->scaleX(), 1);
    EXPECT_FLOAT_EQ(care()->powderInHand()->scaleX(), 0);
}

TEST_F(CareTools, MovesAndEndsWriteTheirLogLines) {
    startCare();
    down({300, 600});
    trace->clear();
    move({700, 300});
    up();
    EXPECT_EQ(logLines(), (std::vector<std::string>{" POSX --> 700 , POSY-->300  ", "cry : 0",
                                                    "diper : 0"}));
}

// --- praise ---

TEST_F(CareTools, PraiseDrawsFromTheSeededLrand48Sequence) {
    const char* const praise[7] = {"thank you so much .mp3", "that's correct.mp3",
                                   "very good.mp3",          "that's right.mp3",
                                   "good 1.mp3",             "marvelous.mp3",
                                   nullptr};
    startCare();
    std::set<long> seen;
    for (int i = 0; i < 80; ++i) {
        kite::Random next = kite::random();
        const long r = next.lrand48() % 7;
        seen.insert(r);
        trace->clear();
        care()->funRndmSound();
        const std::vector<std::string> want =
            praise[r] ? std::vector<std::string>{praise[r]} : std::vector<std::string>{};
        EXPECT_EQ(effects(), want) << r;
    }
    EXPECT_EQ(seen.size(), 7u);
}

}  // namespace
