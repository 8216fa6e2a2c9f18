// bath_tools_test.cpp - the bath's tools: picking up and refusing, what each move
// does to the spots, the rub sound's pace, the shower clamp and each spray probe,
// the towel sound, phase completion in the middle of a drag, putting a tool back,
// the duck and the loud crying of the towel phase.
#include <algorithm>

#include "bath_fixture.h"
#include "particles/particle_system.h"

namespace {

using kite::Vec2;
using BathTools = BathTest;

std::vector<std::string> effectsOnly(const std::vector<std::string>& sounds) {
    std::vector<std::string> out;
    for (const std::string& s : sounds)
        if (s.starts_with("effect") || s == "stopall") out.push_back(s);
    return out;
}

// --- picking up ---

TEST_F(BathTools, PickingUpAToolHidesThePanelStopsEffectsAndSpeaksOnlyTheFirstTime) {
    start();
    trace->clear();
    pickUp(kSoap);
    EXPECT_EQ(state().activeTool, kSoap);
    EXPECT_FALSE(bath()->settingsMenu()->isVisible());
    EXPECT_EQ(effectsOnly(sounds()),
              (std::vector<std::string>{"stopall", "effect bathtap button.mp3",
                                        "effect bath_apply the soap on baby .mp3"}));
    EXPECT_EQ(bath()->panelTool(kSoap)->opacity(), 0);
    EXPECT_EQ(bath()->handTool(kSoap)->opacity(), 255);
    EXPECT_EQ(bath()->handTool(kSoap)->position(), panelCentre(kSoap));
    EXPECT_EQ(bath()->hintHand(kSoap)->scaleX(), 0.0f);  // the soap hint never returns
    release();
    EXPECT_TRUE(bath()->settingsMenu()->isVisible());

    trace->clear();
    pickUp(kSoap);
    EXPECT_EQ(effectsOnly(sounds()),
              (std::vector<std::string>{"stopall", "effect bathtap button.mp3"}));
}

TEST_F(BathTools, TheShowerLoopsItsSoundAndSprayWhileHeld) {
    start();
    soapEverything();
    trace->clear();
    pickUp(kShower);
    const Vec2 at = panelCentre(kShower);
    EXPECT_EQ(effectsOnly(sounds()),
              (std::vector<std::string>{"stopall", "effect bathtap button.mp3",
                                        "effect bath_it's shower time .mp3",
                                        "effect LAtest_shower.m4a"}));
    const std::vector<int64_t> loop = idsOf("LAtest_shower.m4a");
    ASSERT_EQ(loop.size(), 1u);
    EXPECT_EQ(bath()->state().showerEffectId, static_cast<uint32_t>(loop[0]));
    for (const kite::TraceEvent& e : events("sound")) {
        if (e.str("file") == "LAtest_shower.m4a") {
            EXPECT_TRUE(e.integer("loop"));
        }
    }
    kite::ParticleSystem* spray = bath()->showerSpray();
    EXPECT_TRUE(spray->isActive());
    EXPECT_EQ(spray->position(), (Vec2{at.x - 80, at.y + 100}));
    release();
    EXPECT_TRUE(stopped(loop[0]));
    EXPECT_FALSE(spray->isActive());
}

TEST_F(BathTools, EachToolIsRefusedOutsideItsPhase) {
    start();
    struct Step {
        int phase;  // reached before the taps
        std::vector<int> refused;
    };
    const Step steps[] = {{0, {kShower, kTowel}}, {1, {kSoap, kTowel}}, {2, {kSoap, kShower}}};
    for (const Step& step : steps) {
        if (step.phase == 1) soapEverything();
        if (step.phase == 2) showerEverything();
        ASSERT_EQ(state().phase, step.phase);
        for (int tool : step.refused) {
            SCOPED_TRACE(std::to_string(step.phase) + " refuses " + std::to_string(tool));
            const uint8_t panelOpacity = bath()->panelTool(tool)->opacity();
            trace->clear();
            down(panelCentre(tool));
            EXPECT_EQ(state().activeTool, kNoTool);
            EXPECT_EQ(played("bathtap button.mp3"), 0);
            EXPECT_EQ(bath()->panelTool(tool)->opacity(), panelOpacity);
            EXPECT_TRUE(bath()->settingsMenu()->isVisible());
            move({600, 600});
            EXPECT_EQ(bath()->handTool(tool)->opacity(), 0);
            up();
        }
    }
}

// --- the duck ---

TEST_F(BathTools, TheDuckSqueaksOnlyWhenItHasStoppedBouncing) {
    start();
    const Vec2 duck = centre(*bath()->duck());
    tap(duck);
    EXPECT_EQ(played("duck toy.mp3"), 1);
    EXPECT_FALSE(state().duckReady);
    seconds(0.5);
    tap(duck);
    EXPECT_EQ(played("duck toy.mp3"), 1);  // still bouncing
    seconds(0.6);
    EXPECT_TRUE(state().duckReady);
    EXPECT_NEAR(bath()->duck()->scaleX(), 1.0f, 1e-4);
    tap(duck);
    EXPECT_EQ(played("duck toy.mp3"), 2);
    EXPECT_EQ(state().activeTool, kNoTool);
}

// --- the soap ---

TEST_F(BathTools, DustCountsAsClearedAtTheFirstRubAndFoamFadesInOnce) {
    start();
    pickUp(kSoap);
    const BathSpot& dust = bath()->dust()[8];  // on the face, apart from the foam squares
    soapOver(dust);
    EXPECT_TRUE(state().dustCleared[8]);
    EXPECT_GT(dust.sprite->opacity(), 0);  // still fading
    seconds(0.5);
    EXPECT_EQ(dust.sprite->opacity(), 0);

    const BathSpot& foam = bath()->foam()[35];  // the far left of the hair
    const size_t before = logLines().size();
    soapOver(foam);
    EXPECT_TRUE(state().foamShown[35]);
    EXPECT_EQ(foam.sprite->numberOfRunningActions(), 1u);
    soapOver(foam);
    EXPECT_EQ(foam.sprite->numberOfRunningActions(), 1u);  // not faded again
    seconds(0.5);
    EXPECT_EQ(foam.sprite->opacity(), 200);
    soapOver(foam);
    EXPECT_EQ(foam.sprite->numberOfRunningActions(), 0u);
    EXPECT_EQ(foam.sprite->opacity(), 200);
    const std::vector<std::string> lines = logLines();
    EXPECT_EQ(std::count(lines.begin() + static_cast<long>(before), lines.end(), "checking 36 "), 1);
}

TEST_F(BathTools, RubbingPlaysTheRubSoundAtMostEveryHalfSecond) {
    start();
    pickUp(kSoap);
    const BathSpot& foam = bath()->foam()[35];
    for (int f = 0; f < 119; ++f) soapOver(foam);  // 1.98 s of rubbing, a move a frame
    const std::vector<int64_t> rubs = idsOf("bathsoap rub.mp3");
    EXPECT_EQ(rubs.size(), 4u);  // at 0, 0.5, 1.0 and 1.5 s
    for (size_t i = 0; i + 1 < rubs.size(); ++i) EXPECT_TRUE(stopped(rubs[i])) << i;
    // Moving beside the spots plays nothing.
    const size_t n = rubs.size();
    seconds(0.6);
    move({800, 100});
    move({810, 110});
    EXPECT_EQ(idsOf("bathsoap rub.mp3").size(), n);
}

TEST_F(BathTools, TheSoapPhaseCompletesMidDragAndTheRestOfTheDragDoesNothing) {
    start();
    workUntilDone(kSoap);
    ASSERT_EQ(state().phase, 1);
    EXPECT_EQ(state().activeTool, kNoTool);
    EXPECT_TRUE(bath()->settingsMenu()->isVisible());
    EXPECT_EQ(count("particle", "file", "ToolComplateParticle.plist"), 1);
    EXPECT_EQ(played("SFX_sparcle tap.mp3"), 1);
    EXPECT_EQ(played("gardenview good job .mp3"), 1);
    EXPECT_EQ(bath()->panelTool(kShower)->opacity(), 255);
    EXPECT_EQ(bath()->hintHand(kShower)->opacity(), 0);
    // Later moves of the same drag leave the soap where it flies to.
    const Vec2 panel = bath()->panelTool(kSoap)->position();
    move({700, 300});
    seconds(0.25);  // 0.28 s since the completion: flown home, not yet dimmed
    EXPECT_EQ(bath()->handTool(kSoap)->position(), panel);
    EXPECT_EQ(bath()->panelTool(kSoap)->opacity(), 255);
    seconds(0.25);
    EXPECT_EQ(bath()->handTool(kSoap)->opacity(), 0);
    EXPECT_EQ(bath()->hintHand(kShower)->opacity(), 255);  // after 0.5 s
    EXPECT_EQ(bath()->panelTool(kSoap)->opacity(), 200);   // stays dimmed
    up();
    EXPECT_TRUE(bath()->isTouchEnabled());  // no put-down block after a completion
}

// --- the shower ---

TEST_F(BathTools, TheShowerStopsAtX560WhileItsHeightFollowsTheFinger) {
    start();
    soapEverything();
    pickUp(kShower);
    struct Case {
        Vec2 finger, held, spray;
    };
    const Case cases[] = {
        {{300, 400}, {560, 400}, {480, 505}},
        {{559, 250}, {560, 250}, {480, 355}},
        {{560, 250}, {560, 250}, {480, 350}},
        {{800, 600}, {800, 600}, {720, 700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finger.x);
        move(c.finger);
        EXPECT_EQ(bath()->handTool(kShower)->position(), c.held);
        EXPECT_EQ(bath()->showerSpray()->position(), c.spray);
    }
    // The probes ride in the shower's own space.
    const kite::Rect p1 = bath()->probeArea(1);
    const Vec2 anchorOffset{0.08f * 240, 0.55f * 360};
    EXPECT_NEAR(p1.origin.x, 800 - 200 - anchorOffset.x, 0.01f);
    EXPECT_NEAR(p1.origin.y, 600 + 200 - anchorOffset.y, 0.01f);
    EXPECT_EQ(p1.size, (kite::Size{5, 5}));
}

// Probe 2 alone washes foam (logged "img_dummy2") and wets drops (without the
// "cclog of" line, which belongs to probe 1).
TEST_F(BathTools, TheSecondSprayProbeWashesAndWetsOnItsOwn) {
    start();
    soapEverything();
    pickUp(kShower);
    move({700, 400});
    // Probe 1 keeps a fixed offset from probe 2; find a foam spot and a drop whose
    // squares probe 2 can reach while probe 1 hits no spot at all.
    const Vec2 held = bath()->handTool(kShower)->position();
    const Vec2 p1 = bath()->probeArea(1).origin;
    const Vec2 p2 = bath()->probeArea(2).origin;
    auto probe1Free = [&](const BathSpot& target) {
        const Vec2 c = centreOf(target);
        const kite::Rect probe1{{c.x - 2.5f + p1.x - p2.x, c.y - 2.5f + p1.y - p2.y}, {5, 5}};
        auto hit = [&](const BathSpot& s) { return probe1.intersects(s.square); };
        return std::none_of(bath()->foam().begin(), bath()->foam().end(), hit) &&
               std::none_of(bath()->drops().begin(), bath()->drops().end(), hit);
    };
    auto pick = [&](const auto& spots) {
        for (size_t i = 0; i < spots.size(); ++i)
            if (probe1Free(spots[i]) && centreOf(spots[i]).x - (p2.x - held.x) >= 560) return i;
        return spots.size();
    };
    const size_t foam = pick(bath()->foam());
    const size_t drop = pick(bath()->drops());
    ASSERT_LT(foam, static_cast<size_t>(kFoamCount));
    ASSERT_LT(drop, static_cast<size_t>(kDropCount));

    // Each move logs "shower", then "img_dummy2" for each foam spot under probe 2
    // (foam squares overlap, so there may be several) and nothing for the drops.
    for (const BathSpot* spot : {&bath()->foam()[foam], &bath()->drops()[drop]}) {
        const bool onFoam = spot == &bath()->foam()[foam];
        const size_t before = logLines().size();
        const Vec2 at = centreOf(*spot);
        move({at.x - 2.5f - (p2.x - held.x), at.y - 2.5f - (p2.y - held.y)});
        const std::vector<std::string> all = logLines();
        const std::vector<std::string> lines(all.begin() + static_cast<long>(before), all.end());
        ASSERT_GE(lines.size(), onFoam ? 2u : 1u);
        EXPECT_EQ(lines[0], "shower");
        EXPECT_TRUE(std::all_of(lines.begin() + 1, lines.end(),
                                [](const std::string& l) { return l == "img_dummy2"; }));
    }
    EXPECT_FALSE(state().foamShown[foam]);
    EXPECT_TRUE(state().dropShown[drop]);
}

TEST_F(BathTools, TheShowerPhaseNeedsNoFoamAndEveryDropAtTheSameMove) {
    start();
    soapEverything();
    pickUp(kShower);
    move({700, 400});
    // Drops first: all shown while foam is left, no completion.
    for (const BathSpot& s : bath()->drops()) showerOver(s);
    EXPECT_TRUE(std::all_of(state().dropShown.begin(), state().dropShown.end(),
                            [](bool b) { return b; }));
    ASSERT_EQ(state().phase, 1);
    const std::vector<std::string> lines = logLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "shower"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "cclog of 1 "), lines.end());
    // Washing the foam completes the phase at the move that washes the last one.
    int moves = 0;
    for (const BathSpot& s : bath()->foam()) {
        showerOver(s);
        ++moves;
        if (state().phase == 2) break;
    }
    EXPECT_EQ(state().phase, 2);
    EXPECT_TRUE(std::none_of(state().foamShown.begin(), state().foamShown.end(),
                             [](bool b) { return b; }));
    EXPECT_FALSE(bath()->showerSpray()->isActive());
    EXPECT_TRUE(stopped(idsOf("LAtest_shower.m4a").back()));
    EXPECT_GT(moves, 1);
    const std::vector<std::string> after = logLines();
    EXPECT_NE(std::find(after.begin(), after.end(), "img_dummy"), after.end());
}

// --- the towel ---

TEST_F(BathTools, OnlyEvenNumberedDropsPlayTheTowelSound) {
    start();
    soapEverything();
    showerEverything();
    pickUp(kTowel);
    for (const BathSpot& s : bath()->drops()) {
        if (state().phase == 3) break;
        const std::array<bool, kDropCount> before = state().dropShown;
        const int sounds = played("latesttowel drag.mp3");
        towelOver(s);
        int evens = 0;
        for (int k = 1; k <= kDropCount; ++k) {
            const size_t i = static_cast<size_t>(k - 1);
            if (before[i] && !state().dropShown[i] && k % 2 == 0) ++evens;
            if (before[i] && !state().dropShown[i]) {
                const std::vector<std::string> lines = logLines();
                EXPECT_NE(std::find(lines.begin(), lines.end(), "towel " + std::to_string(k) + " "),
                          lines.end());
            }
        }
        EXPECT_EQ(played("latesttowel drag.mp3") - sounds, evens);
    }
    EXPECT_EQ(state().phase, 3);
    EXPECT_EQ(played("latesttowel drag.mp3"), 10);  // drops 2, 4, ..., 20
}

// --- putting a tool back ---

TEST_F(BathTools, APutDownSendsTheToolBackAndBlocksTouchesFor026Seconds) {
    start();
    pickUp(kSoap);
    move({700, 300});
    trace->clear();
    up();
    EXPECT_EQ(state().activeTool, kNoTool);
    EXPECT_TRUE(bath()->settingsMenu()->isVisible());
    EXPECT_FALSE(bath()->isTouchEnabled());
    EXPECT_TRUE(bath()->isScheduled(&ActivityLayer::Random_Expression));
    const std::vector<std::string> lines = logLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "============================================");
    EXPECT_EQ(lines[1], "touch ended x 700.00 y 300.00");

    // A tap 0.1 s later is ignored; the soap is home after 0.25 s, touches back at 0.26 s.
    seconds(0.1);
    tap(panelCentre(kSoap));
    EXPECT_EQ(state().activeTool, kNoTool);
    const double back = secondsUntil([&] { return bath()->isTouchEnabled(); }, 1);
    EXPECT_NEAR(0.1 + 2.0 / 60 + back, 0.26, 1.0 / 60 + 1e-9);
    EXPECT_EQ(bath()->handTool(kSoap)->position(), bath()->panelTool(kSoap)->position());
    EXPECT_EQ(bath()->handTool(kSoap)->opacity(), 0);
    EXPECT_EQ(bath()->panelTool(kSoap)->opacity(), 255);  // not dimmed: its phase goes on
    pickUp(kSoap);
    EXPECT_EQ(state().activeTool, kSoap);
}

// --- loud crying ---

TEST_F(BathTools, TheBabyCriesLoudly20SecondsAfterTheShowerUntilATapBesideTheTools) {
    start();
    soapEverything();
    workUntilDone(kShower);
    ASSERT_EQ(state().phase, 2);
    // One frame has passed since the completing move.
    std::vector<Stamped> t = timeline(20.5);
    for (Stamped& s : t) s.t += 1.0 / 60;
    const std::vector<Stamped> cry = only(t, "sound", "file", "crying anidk.m4a");
    ASSERT_EQ(cry.size(), 1u);
    EXPECT_NEAR(cry[0].t, 20.0, 0.02);
    EXPECT_TRUE(cry[0].event.integer("loop"));
    EXPECT_TRUE(state().isLoudCrying);
    EXPECT_EQ(bath()->moodEffectId(), static_cast<uint32_t>(cry[0].event.integer("id")));
    up();

    // A tap beside the tools ends it and arms it again for 20 s.
    tap(700, 200);
    EXPECT_FALSE(state().isLoudCrying);
    EXPECT_TRUE(stopped(cry[0].event.integer("id")));
    EXPECT_TRUE(bath()->isScheduled(&BathView::LoudCryexpression));
    seconds(20.1);
    EXPECT_TRUE(state().isLoudCrying);

    // A duck tap ends it as well.
    tap(centre(*bath()->duck()));
    EXPECT_FALSE(state().isLoudCrying);
    EXPECT_TRUE(bath()->isScheduled(&BathView::LoudCryexpression));
}

TEST_F(BathTools, PickingUpTheTowelCancelsTheLoudCryButLeavesItsFlag) {
    start();
    soapEverything();
    showerEverything();
    // The crying is armed; holding the towel through its time cancels it.
    EXPECT_TRUE(bath()->isScheduled(&BathView::LoudCryexpression));
    pickUp(kTowel);
    EXPECT_FALSE(bath()->isScheduled(&BathView::LoudCryexpression));
    seconds(25);
    EXPECT_FALSE(state().isLoudCrying);
    EXPECT_EQ(played("crying anidk.m4a"), 0);
    release();

    // While it cries, picking up the towel leaves the flag set, so a later tap beside
    // the tools still arms the crying again.
    bath()->LoudCryexpression();
    pickUp(kTowel);
    EXPECT_TRUE(state().isLoudCrying);
    release();
    tap(700, 200);
    EXPECT_FALSE(state().isLoudCrying);
    EXPECT_TRUE(bath()->isScheduled(&BathView::LoudCryexpression));
}

}  // namespace
