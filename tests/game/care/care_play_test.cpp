// care_play_test.cpp - the care activity played from start to finish by touches
// alone, the completion gate, the finale and the way back to the selection screen,
// touches ignored during the finale and the back key at any moment.
#include <functional>

#include "care_fixture.h"
#include "shell/Level_Screen.h"

namespace {

using CarePlay = CareTest;

// Both rounds take the same steps under the same time limits with different random seeds, so
// nothing checked here may depend on which mood the draws pick. careForEverything ends with the
// finger lifted, which is the moment the finale's delay is counted from.
TEST_F(CarePlay, EveryCareStepByTouchesEndsInTheSelectionScreenWithDressUpOpen) {
    for (uint64_t seed : {1u, 20240607u}) {
        SCOPED_TRACE(seed);
        startCare(seed);
        careForEverything();
        const CareState& s = cs();
        EXPECT_EQ(s.tissueDone, 1);
        for (int healed : s.spotHealed) EXPECT_EQ(healed, 1);
        EXPECT_EQ(s.tubeState, 2);
        EXPECT_EQ(s.dirtyDiaperState, 3);
        EXPECT_EQ(s.powderSpotDone[0] + s.powderSpotDone[1], 2);
        EXPECT_EQ(s.diaperState, 3);
        EXPECT_EQ(s.diaperPromptStage, 3);

        // The finale starts 5 s after the last touch ended (one frame has passed).
        trace->clear();
        // secondsUntil starts counting one frame after the last lift, so that frame is added back:
        // a finale 5 s after the lift is measured as about 4.983 s, and 4.983 + 0.017 gives 5.0.
        // The 6 s limit only ends the wait if the chime never comes.
        const double finale =
            1.0 / 60 + secondsUntil([&] { return played("Chaimes_EF 1.mp3") > 0; }, 6);
        EXPECT_NEAR(finale, 5.0, 0.02);
        const std::vector<std::string> heard = effects();
        // The comparison below steps three entries back from the end, which is undefined on a
        // shorter list, so the size has to stop the test first.
        ASSERT_GE(heard.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(heard.end() - 3, heard.end()),
                  (std::vector<std::string>{"final happy.mp3 loop", "SFX_sparcle tap.mp3",
                                            "Chaimes_EF 1.mp3 loop"}));
        EXPECT_EQ(babyOps().back(), "queue final_happy loop");
        frames(1);
        EXPECT_EQ(lastAnimation(), "final_happy");
        EXPECT_FALSE(care()->isTouchEnabled());
        EXPECT_FALSE(care()->gearItem()->isEnabled());
        EXPECT_EQ(kite::KeyValueStore::instance().getInt(kKeyOpenLevelNo), 3);
        const std::vector<kite::TraceEvent> sparks = events("particle");
        ASSERT_FALSE(sparks.empty());
        EXPECT_EQ(sparks.back().str("file"), "fullscreenMulti.plist");
        EXPECT_EQ(sparks.back().integer("x"), 384);
        EXPECT_EQ(sparks.back().integer("y"), 1030);
        EXPECT_EQ(sparks.back().integer("z"), 249);

        const double leave = secondsUntil([&] { return sceneName() == "Level_Screen"; }, 4);
        EXPECT_NEAR(leave, 3.0, 0.02);
        auto* selection = screen<Level_Screen>();
        ASSERT_NE(selection, nullptr);
        EXPECT_EQ(selection->activityButton(3)->opacity(), 255);  // dress-up is open
        EXPECT_EQ(selection->activityButton(4)->opacity(), kLockedOpacity);
    }
}

TEST_F(CarePlay, FinishingAdvancesTheProgressOnlyFromTwo) {
    const struct {
        // Only a stored 2 moves on, to 3. A 1 must not skip ahead, and a 3 or 6 must not fall back
        // when the activity is played again.
        int stored, after;
    } cases[] = {{2, 3}, {1, 1}, {3, 3}, {6, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        startCare();
        // Stored after startCare, so the scene is already built when the value changes and the
        // finale has to go by the value current at its own time.
        kite::KeyValueStore::instance().setInt(kKeyOpenLevelNo, c.stored);
        careForEverything();
        seconds(5.1);
        EXPECT_EQ(played("Chaimes_EF 1.mp3"), 1);
        EXPECT_EQ(kite::KeyValueStore::instance().getInt(kKeyOpenLevelNo), c.after);
    }
}

TEST_F(CarePlay, TheGateWaitsForTheLastSoreAndATouchEndAfterIt) {
    startCare();
    careForEverything({0, 1, 2, 3, 4, 5, 6, 7});  // sore 8 stays
    ASSERT_EQ(cs().spotHealed[8], 0);
    // The finale call comes 5 s later and does nothing while a sore is untreated.
    seconds(6);
    EXPECT_EQ(played("Chaimes_EF 1.mp3"), 0);
    EXPECT_TRUE(care()->isTouchEnabled());

    // The last sore; the finale follows 5 s after the touch that treated it ends.
    trace->clear();
    treat({8});
    EXPECT_EQ(cs().tubeState, 2);
    // The two waits bracket the 5 s delay: still silent after 4.9 s, played exactly once after 5.1
    // s.
    seconds(4.9);
    EXPECT_EQ(played("Chaimes_EF 1.mp3"), 0);
    seconds(0.2);
    EXPECT_EQ(played("Chaimes_EF 1.mp3"), 1);
}

TEST_F(CarePlay, TouchesDuringTheFinaleAreIgnored) {
    startCare();
    careForEverything();
    seconds(5.1);
    ASSERT_EQ(played("Chaimes_EF 1.mp3"), 1);
    trace->clear();
    const int log = static_cast<int>(logLines().size());
    // The tissue box, the tube and the gear: nothing reacts.
    tap(centre(*care()->tissueBox()));
    tap(centre(*care()->tube()));
    tap(62, 709);
    frames(2);
    EXPECT_EQ(cs().tissueHeld, 0);
    EXPECT_EQ(played("tap button.mp3"), 0);
    EXPECT_EQ(played("Other button.mp3"), 0);
    EXPECT_EQ(static_cast<int>(logLines().size()), log);
    EXPECT_EQ(sceneName(), "CareView_Tindlewick");
    // The chime came at 5 s and the scene leaves 3 s after it, so the taps at about 5.1 s fall
    // inside the finale, and 3 s more pass the 8 s mark.
    seconds(3);
    EXPECT_EQ(sceneName(), "Level_Screen");
}

TEST_F(CarePlay, TheBackKeyAtAnyMomentStopsEveryEffectAndLeaves) {
    const struct {
        const char* what;
        std::function<void()> reach;
    } moments[] = {
        {"just built", [] {}},
        {"crying alone", [this] { seconds(26); }},
        {"holding the tissue", [this] { down(centre(*care()->tissueBox())); }},
        {"holding the tube", [this] {
             down(centre(*care()->tube()));
             move(tubeOver(care()->spots()[0].square));
         }},
        {"dragging the dirty diaper", [this] {
             down(kDiaperSpot);
             move({300, 200});
         }},
        {"touches blocked by the pack hint", [this] { tap(kPack); }},
        {"during the finale", [this] {
             careForEverything();
             // 5.5 s lands half a second into the finale, well before the scene leaves by itself
             // at 8 s; a much longer wait would press the back key on the selection screen
             // instead.
             seconds(5.5);
         }},
    };
    for (const auto& m : moments) {
        SCOPED_TRACE(m.what);
        startCare();
        m.reach();
        // The ids are collected before the trace is cleared, since clearing drops the events they
        // come from. Afterwards the trace holds just what the back key caused, so its first sound
        // can be checked as the stop of everything.
        std::vector<uint32_t> started;
        for (const kite::TraceEvent& e : events("sound"))
            if (e.str("op") == "effect") started.push_back(static_cast<uint32_t>(e.integer("id")));
        trace->clear();
        back();
        EXPECT_EQ(sceneName(), "Level_Screen");
        const std::vector<std::string> s = sounds();
        ASSERT_FALSE(s.empty());
        EXPECT_EQ(s.front(), "stopall");
        for (uint32_t id : started) EXPECT_FALSE(kite::audio().isEffectPlaying(id)) << id;
    }
}

}  // namespace
