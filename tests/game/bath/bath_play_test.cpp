// bath_play_test.cpp - the bath played from start to finish by touches alone, the
// finale and the way back to the selection screen, the back key at any moment and
// the touches ignored after the last phase.
#include "shell/Level_Screen.h"
#include "bath_fixture.h"
#include "core/layer.h"
#include "skeleton/skeleton_node.h"

namespace {

using BathPlay = BathTest;

// The effects started and the stop-alls, as "file loop" and "stopall", in order.
std::vector<std::string> effectStarts(const std::vector<kite::TraceEvent>& sounds) {
    std::vector<std::string> out;
    for (const kite::TraceEvent& e : sounds) {
        if (e.str("op") == "stopall") out.push_back("stopall");
        if (e.str("op") == "effect")
            out.push_back(e.str("file") + " " + std::to_string(e.integer("loop")));
    }
    return out;
}

TEST_F(BathPlay, SoapShowerAndTowelByTouchesEndInTheSelectionScreenWithCareOpen) {
    start();
    // Soap: foam shows on every foam spot, every dust spot goes.
    soapEverything();
    seconds(0.3);  // the last fades end
    EXPECT_EQ(state().phase, 1);
    for (const BathSpot& s : bath()->foam()) EXPECT_EQ(s.sprite->opacity(), 200);
    for (const BathSpot& s : bath()->dust()) EXPECT_EQ(s.sprite->opacity(), 0);
    EXPECT_EQ(bath()->panelTool(kSoap)->opacity(), 200);
    EXPECT_EQ(bath()->panelTool(kShower)->opacity(), 255);

    // Shower: the foam washes away and the drops show.
    showerEverything();
    seconds(0.3);  // the last fades end
    EXPECT_EQ(state().phase, 2);
    for (const BathSpot& s : bath()->foam()) EXPECT_EQ(s.sprite->opacity(), 0);
    for (const BathSpot& s : bath()->drops()) EXPECT_EQ(s.sprite->opacity(), 255);
    EXPECT_EQ(bath()->panelTool(kShower)->opacity(), 180);
    EXPECT_EQ(bath()->panelTool(kTowel)->opacity(), 255);

    // Towel: wiping the last drop completes the bath in the middle of the drag.
    trace->clear();
    workUntilDone(kTowel);
    ASSERT_EQ(state().phase, 3);
    EXPECT_EQ(state().activeTool, kNoTool);
    EXPECT_TRUE(state().isHappy);
    // The pick-up with its prompt, the wiping, then the happy loop, cut by the stop-all
    // of the completion, and the praise with the happy sound once.
    const std::vector<std::string> heard = effectStarts(events("sound"));
    ASSERT_GE(heard.size(), 9u);
    EXPECT_EQ(std::vector<std::string>(heard.begin(), heard.begin() + 3),
              (std::vector<std::string>{"stopall", "bathtap button.mp3 0",
                                        "bath_wipe the baby .mp3 0"}));
    EXPECT_EQ(std::vector<std::string>(heard.end() - 6, heard.end()),
              (std::vector<std::string>{"stopall", "final happy.mp3 1", "stopall",
                                        "SFX_sparcle tap.mp3 0", "gardenview good job .mp3 0",
                                        "final happy.mp3 0"}));
    EXPECT_EQ(played("gardenview good job .mp3"), 1);
    EXPECT_FALSE(bath()->isTouchEnabled());
    EXPECT_EQ(bath()->baby()->currentAnimation(0), "happy_idle_eyeblink");

    // One frame has passed since the completing move.
    const double chime = 1.0 / 60 + secondsUntil([&] { return played("Chaimes_EF 1.mp3") > 0; }, 4);
    EXPECT_NEAR(chime, 3.0, 0.02);
    EXPECT_EQ(effectStarts(events("sound")).back(), "Chaimes_EF 1.mp3 1");
    // Each phase's sparkles at (488, 560), then the finale's at the top centre.
    std::vector<std::string> particles;
    for (const kite::TraceEvent& e : events("particle"))
        particles.push_back(e.str("file") + " " + std::to_string(e.integer("x")) + " " +
                            std::to_string(e.integer("y")) + " " + std::to_string(e.integer("z")));
    EXPECT_EQ(particles, (std::vector<std::string>{"ToolComplateParticle.plist 488 560 5000",
                                                   "fullscreenMulti.plist 512 768 249"}));
    // The towel came less than 1.5 s after the shower: the after-shower sigh that was
    // still due does not replace the happy ending.
    EXPECT_EQ(bath()->baby()->currentAnimation(0), "happy_idle_eyeblink");
    EXPECT_EQ(kite::KeyValueStore::instance().getInt(kKeyOpenLevelNo), 2);
    EXPECT_FALSE(bath()->gearItem()->isEnabled());

    const double leave = secondsUntil([&] { return sceneName() == "Level_Screen"; }, 4);
    EXPECT_NEAR(chime + leave, 6.0, 0.02);
    auto* selection = screen<Level_Screen>();
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->activityButton(2)->opacity(), 255);  // the care activity is open
    EXPECT_EQ(selection->activityButton(3)->opacity(), kLockedOpacity);
}

// The finale writes the bath's completion mark and flushes it at once, whatever the
// counter held; only a counter of 1 moves.
TEST_F(BathPlay, TheFinaleStoresLevelDoneAndFlushes) {
    const struct {
        int counter;
        std::vector<std::string> writes;
    } cases[] = {
        {1, {"set openLevelNo 2", "set LevelDone_1 1", "flush"}},
        {5, {"set LevelDone_1 1", "flush"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counter);
        TearDown();
        SetUp();
        start();
        kite::KeyValueStore::instance().setInt(kKeyOpenLevelNo, c.counter);
        soapEverything();
        showerEverything();
        towelEverything();
        trace->clear();
        seconds(3.1);
        ASSERT_EQ(played("Chaimes_EF 1.mp3"), 1);
        std::vector<std::string> writes;
        for (const kite::TraceEvent& e : events("store")) {
            std::string write = e.str("op");
            if (write == "set")
                write.append(" ").append(e.str("key")).append(" ").append(
                    std::to_string(e.integer("value")));
            writes.push_back(write);
        }
        EXPECT_EQ(writes, c.writes);
        EXPECT_TRUE(kite::KeyValueStore::instance().getBool(kKeyLevelDone1));
    }
}

TEST_F(BathPlay, FinishingLeavesAnyOtherProgressAlone) {
    start();
    kite::KeyValueStore::instance().setInt(kKeyOpenLevelNo, 5);
    soapEverything();
    showerEverything();
    towelEverything();
    seconds(3.1);
    EXPECT_EQ(played("Chaimes_EF 1.mp3"), 1);
    EXPECT_EQ(kite::KeyValueStore::instance().getInt(kKeyOpenLevelNo), 5);
}

TEST_F(BathPlay, TheBackKeyAtAnyMomentStopsEveryEffectAndLeaves) {
    struct Moment {
        const char* what;
        std::function<void()> reach;
    };
    const Moment moments[] = {
        {"just built", [] {}},
        {"crying alone", [this] { seconds(19); }},
        {"holding the soap", [this] { pickUp(kSoap); }},
        {"holding the shower",
         [this] {
             soapEverything();
             pickUp(kShower);
         }},
        {"during the finale",
         [this] {
             soapEverything();
             showerEverything();
             towelEverything();
             seconds(4);
         }},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.what);
        kite::Director::instance().reset();
        start();
        m.reach();
        ASSERT_EQ(sceneName(), "BathView");
        trace->clear();
        back();
        EXPECT_EQ(sounds().front(), "stopall");
        EXPECT_EQ(sceneName(), "Level_Screen");
    }
}

TEST_F(BathPlay, TouchesAreIgnoredAfterTheTowelPhase) {
    start();
    soapEverything();
    showerEverything();
    towelEverything();
    trace->clear();
    for (kite::Vec2 p : {centre(*bath()->duck()), panelCentre(kSoap), panelCentre(kTowel),
                         kite::Vec2{700, 200}}) {
        down(p);
        up();
    }
    EXPECT_EQ(played("duck toy.mp3"), 0);
    EXPECT_EQ(played("bathtap button.mp3"), 0);
    EXPECT_EQ(state().activeTool, kNoTool);
    EXPECT_TRUE(logLines().empty());  // not even the touch-end lines
}

}  // namespace
