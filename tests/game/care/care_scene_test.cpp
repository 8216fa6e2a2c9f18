// care_scene_test.cpp - the care scene as built: its elements in drawing order, the
// marks on the baby's bones, the panel on the left and the build's sound, the four
// mood loops with their draw tables and periods, and the crying timer.
#include <algorithm>
#include <map>
#include <set>

#include "care_fixture.h"
#include "core/menu.h"
#include "utils/SkeletonSprite.h"

namespace {

using CareScene = CareTest;

// One row per child of the layer. The scale is compared on x alone, and not at all for the
// settings panel. Pictures that start at scale 0 still count as visible, so shrunk and hidden are
// told apart.
struct Expected {
    const char* name;  // picture or skeleton file; "" for the settings panel
    float x, y;
    int z;
    float scale;
    bool visible;
};

// The layer's elements in the order they are added.
const Expected kElements[] = {
    {"", 512, 384, 250, 1, true},
    {"tindlewicki-pad.png", 512, 384, 0, 1, true},
    {"CAREpannal.png", 953, 419, 0, 1, true},
    {"CAREtissuePnl.png", 951, 625, 0, 1, true},
    {"CAREtubePnl.png", 942, 480, 0, 1, true},
    {"CAREDiperPnl.png", 950, 355, 0, 1, true},
    {"CAREpowderPnl.png", 947, 232, 0, 1, true},
    {"CAREDustbeenshadow.png", 82, 194, 0, 1, true},
    {"CAREdust-been.png", 84, 188, 0, 1, true},
    {"CAREDustOpen.png", 16, 196, 0, 1, false},
    {"care view.json", 545, 57, 0, 0.65f, true},
    {"CAREpaper.png", 951, 625, 0, 0, true},
    {"CAREflower.png", 522, 231, 0, 1, false},
    {"CAREflower.png", 561, 230, 0, 1, false},
    {"CAREflower.png", 518, 209, 0, 1, false},
    {"CAREflower.png", 555, 209, 0, 1, false},
    {"CAREopen-tube.png", 951, 625, 2, 0, true},
    {"CAREhintCircle.png", 951, 625, 0, 0.1f, false},
    {"CAREhintCircle.png", 564, 311, 0, 0.4f, false},
    {"CAREhintCircle.png", 508, 301, 0, 0.4f, false},
    {"CAREpowder.png", 564, 311, 0, 0, true},
    {"CAREpowder.png", 508, 301, 0, 0, true},
    {"CAREpowderbox.png", 947, 232, 0, 0, true},
    {"CAREhand.png", 532, 233, 3, 0.6f, false},
    {"CAREdaiper.png", 539, 233, 1, 0, true},
    {"CAREhintCircle.png", 541, 226, 0, 0.7f, false},
};

// The table is in order of adding, but the children are compared in drawing order: lower z first,
// equal z in order of adding, hence the stable sort. The 22 entries at z 0 come first, then
// CAREdaiper.png (1), CAREopen-tube.png (2), CAREhand.png (3) and the settings panel (250), which
// is added first but drawn last.
TEST_F(CareScene, ElementsAreAddedInTheirOrderWithTheirPlacesAndLooks) {
    REQUIRE_ASSETS();
    auto* c = dynamic_cast<CareView_Tindlewick*>(builtLayer("CareView_Tindlewick"));
    ASSERT_NE(c, nullptr);
    std::vector<const Expected*> order;
    for (const Expected& e : kElements) order.push_back(&e);
    std::stable_sort(order.begin(), order.end(),
                     [](const Expected* a, const Expected* b) { return a->z < b->z; });
    ASSERT_EQ(c->children().size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        const Expected& e = *order[i];
        const kite::Node* n = c->children()[i];
        SCOPED_TRACE(std::string(e.name) + " at " + std::to_string(i));
        EXPECT_EQ(n->displayName(), e.name);
        EXPECT_EQ(n->zOrder(), e.z);
        EXPECT_FLOAT_EQ(n->position().x, e.x);
        EXPECT_FLOAT_EQ(n->position().y, e.y);
        if (e.z != 250) {
            EXPECT_FLOAT_EQ(n->scaleX(), e.scale);
        }
        EXPECT_EQ(n->isVisible(), e.visible);
    }
    EXPECT_EQ(c->dustbinMouth()->anchorPoint(), (kite::Vec2{0, 0}));
    EXPECT_EQ(c->openTube()->anchorPoint(), (kite::Vec2{0.25f, 0.15f}));
    // The smell flowers turn by 20 degrees every 0.3 s; the powder hints pulse.
    frames(90);
    // 90 frames are 1.5 s, which is five steps of 0.3 s, and 5 x 20 degrees gives 100.
    EXPECT_NEAR(c->flower(0)->rotation(), 100, 0.5);
    EXPECT_LT(c->powderHint(0)->scaleX(), 0.39f);
    EXPECT_GT(c->powderHint(0)->scaleX(), 0.3f);
}

// A sprite that follows a bone of the baby's skeleton. dx and dy are its offset from the bone, and
// turns says whether it takes the bone's rotation; the bone's scaling must not be taken by any of
// them.
struct Mark {
    const char* what;
    const char* picture;
    const char* bone;
    float dx, dy;
    bool turns;
    bool visible;
    int opacity;
};

TEST_F(CareScene, MarksRideTheirBonesWithTheirOffsetsAndSwitches) {
    startCare();
    CareView_Tindlewick* c = care();
    // The nose hint is switched off through opacity 0 while staying visible, unlike the sore hints
    // added below, which keep full opacity and are hidden by their visible flag.
    std::vector<std::pair<const SkeletonSprite*, Mark>> marks = {
        {c->mucus()[0], {"drop 1", "CAREdrop.png", "Untitled-1dd", -15, 53, true, true, 255}},
        {c->mucus()[1], {"drop 2", "CAREdrop.png", "Untitled-1dd", 5, 53, true, true, 255}},
        {c->noseHint(), {"nose hint", "CAREhintCircle.png", "Untitled-1dd", -5, 53, true, true, 0}},
    };
    // Rows are in the order of spots(), so the row number is the sore's index used elsewhere: sore
    // 8 is the one on the body at (50, 140).
    const struct {
        const char* bone;
        float dx, dy;
    } spots[] = {{"left_eyebro", 70, -10}, {"right_ear", -110, -150}, {"right_ear", -65, -60},
                 {"left_ear", 65, -125},   {"face", -15, 5},          {"body", 53, 215},
                 {"body", -6, 178},        {"body", -80, 160},        {"body", 50, 140}};
    // Each sore has three sprites on one bone and offset, so the cream and the hint appear right
    // over the sore. Of the three, only the cream does not turn with the bone, and only the sore
    // shows at the start.
    for (size_t i = 0; i < kSoreCount; ++i) {
        const CareSpot& s = c->spots()[i];
        const auto& p = spots[i];
        marks.push_back({s.sore, {"sore", "CAREtubeinjure.png", p.bone, p.dx, p.dy, true, true, 255}});
        marks.push_back({s.cream, {"cream", "CAREcream.png", p.bone, p.dx, p.dy, false, false, 255}});
        marks.push_back({s.hint, {"hint", "CAREhintCircle.png", p.bone, p.dx, p.dy, true, false, 255}});
    }
    for (const auto& [sprite, m] : marks) {
        SCOPED_TRACE(std::string(m.what) + " on " + m.bone);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->parent(), c->baby());
        EXPECT_EQ(sprite->file(), m.picture);
        ASSERT_NE(sprite->GetBoneName(), nullptr);
        EXPECT_STREQ(sprite->GetBoneName(), m.bone);
        EXPECT_FLOAT_EQ(sprite->GetOffsetX(), m.dx);
        EXPECT_FLOAT_EQ(sprite->GetOffsetY(), m.dy);
        EXPECT_FALSE(sprite->GetAttachedScaling());
        EXPECT_EQ(sprite->GetAttachedRotation(), m.turns);
        EXPECT_EQ(sprite->isVisible(), m.visible);
        EXPECT_EQ(sprite->opacity(), m.opacity);
    }
    // Drops, sores and creams at 1.5; the hints pulse down to 0.4..0.5 u.
    EXPECT_FLOAT_EQ(c->mucus()[0]->scaleX(), 1.5f);
    EXPECT_FLOAT_EQ(c->spots()[4].sore->scaleX(), 1.5f);
    EXPECT_FLOAT_EQ(c->spots()[4].cream->scaleX(), 1.5f);
    seconds(4);
    for (const SkeletonSprite* pulsing : {c->noseHint(), c->spots()[0].hint}) {
        EXPECT_GE(pulsing->scaleX(), 0.4f - 1e-3f);
        EXPECT_LE(pulsing->scaleX(), 0.5f + 1e-3f);
    }
    // Each sore's square: 10 x 10 at its corner.
    EXPECT_EQ(c->spots()[1].square, (kite::Rect{{636, 418}, {10, 10}}));
    EXPECT_EQ(CareView_Tindlewick::noseSquare(), (kite::Rect{{550, 463}, {10, 10}}));
}

TEST_F(CareScene, BuildSpeaksOpensOnTheLeftAndReportsItsScreen) {
    for (int musicOn : {1, 0}) {
        SCOPED_TRACE(musicOn);
        // Has to be set before startCare, because the picture of the music button is chosen during
        // the build.
        music = musicOn;
        startCare();
        EXPECT_EQ(effects().front(), "hey the baby is sick let's help him.mp3");
        EXPECT_EQ(hostCalls().back(), "sendScreen(Tindlewick_CareView_Tindlewick)");
        for (const kite::MenuItemImage* item :
             {care()->gearItem(), care()->homeItem(), care()->musicItem()}) {
            EXPECT_EQ(item->position(), (kite::Vec2{-450, 325}));
            EXPECT_FLOAT_EQ(item->scaleX(), 1);
        }
        // Home and music lie on the same spot as the gear, so both must be disabled, or a tap
        // meant for the gear could reach them.
        EXPECT_FALSE(care()->homeItem()->isEnabled());
        EXPECT_FALSE(care()->musicItem()->isEnabled());
        EXPECT_EQ(care()->musicItem()->file(),
                  musicOn ? "Setting_sound-on.png" : "Setting_sound-off.png");
        // The gear sits at the top left of the screen.
        EXPECT_EQ(care()->settingsMenu()->convertToWorldSpace(care()->gearItem()->position()),
                  (kite::Vec2{62, 709}));
        // The first mood is the dirty-diaper loop.
        ASSERT_FALSE(babyOps().empty());
        // The first mood is drawn at random, so only the part shared by both outcomes of
        // funSadDirtyDiper is looked for.
        EXPECT_NE(babyOps().front().find("(dirty dyper)"), std::string::npos) << babyOps().front();
    }
}

// --- mood loops ---

struct Outcome {
    // Written the way babyOps() reports it, so that it can be compared whole. A null voice means
    // that the run must start no effect, and seconds is the wait until the loop runs again.
    std::string op;  // "set <anim> loop|once" or "queue ..."
    const char* voice;
    float seconds;
};

// byDraw needs an entry for each value from 0 to n - 1, since the test looks draws up with at(),
// which throws on a missing key.
struct LoopCase {
    const char* name;
    void (CareView_Tindlewick::*loop)();
    uint32_t n;
    std::map<uint32_t, Outcome> byDraw;
};

const char* const kHappy = "final happy.mp3";

// The odds lie in how often an outcome is repeated: funSadDirtyDiper blinks on 5 of 10 draws,
// funsed on 3 of 9, and funSadWithoutDiper plays the eyeball rotation on 1 of 9.
std::vector<LoopCase> loopCases() {
    const Outcome dirty{"set Sad idle_(dirty dyper) loop", nullptr, 4.2f};
    const Outcome dirtyBlink{"set Sad idle_eyeblink_(dirty dyper) loop", nullptr, 4.6f};
    const Outcome withoutBlink{"set Sad idle_eyeblink_(without dyper) loop", nullptr, 4.4f};
    const Outcome without{"set Sad idle_(without dyper) loop", nullptr, 4.2f};
    const Outcome sad{"queue Sad idle loop", nullptr, 4};
    const Outcome sadBlink{"set Sad idle_eyeblink once", nullptr, 3};
    const Outcome happy{"set final_happy loop", kHappy, 4.4f};
    const Outcome happyBlink{"set final_happy_eyeblink loop", kHappy, 4};
    const Outcome idle{"set happy_idle loop", nullptr, 4.1f};
    return {
        {"funSadDirtyDiper", &CareView_Tindlewick::funSadDirtyDiper, 10,
         {{0, dirtyBlink}, {1, dirtyBlink}, {2, dirty}, {3, dirty}, {4, dirty}, {5, dirty},
          {6, dirty}, {7, dirtyBlink}, {8, dirtyBlink}, {9, dirtyBlink}}},
        {"funSadWithoutDiper", &CareView_Tindlewick::funSadWithoutDiper, 9,
         {{0, {"queue eyeball_rotation_sad_(without dyper) once", "eyeball_rotation_sad.mp3", 3}},
          {1, withoutBlink}, {2, withoutBlink}, {3, withoutBlink}, {4, without}, {5, without},
          {6, without}, {7, without}, {8, without}}},
        {"funsed", &CareView_Tindlewick::funsed, 9,
         {{0, sad}, {1, sad}, {2, sad}, {3, sad}, {4, sad}, {5, sad}, {6, sadBlink},
          {7, sadBlink}, {8, sadBlink}}},
        {"funHappyClnDiper", &CareView_Tindlewick::funHappyClnDiper, 9,
         {{0, happy}, {1, happy}, {2, happy}, {3, {"set happy_idle_eyeblink loop", nullptr, 4}},
          {4, happyBlink}, {5, happyBlink}, {6, idle}, {7, idle}, {8, idle}}},
    };
}

// The generator is copied before each run and the draw is made from the copy, which leaves the
// shared one untouched. The loop then draws the same number, so the test knows in advance what to
// expect. For funsed, a copy that yields 6 predicts "set Sad idle_eyeblink once" and the next run
// 3 s later.
TEST_F(CareScene, EachMoodLoopPlaysItsDrawAndRunsAgainAfterItsPeriod) {
    for (const LoopCase& lc : loopCases()) {
        SCOPED_TRACE(lc.name);
        startCare();
        // 40 rounds of at least 3 s run for two minutes or more, far past the 25 s crying timer,
        // which would add animations of its own.
        care()->unschedule(&CareView_Tindlewick::funcrying);
        std::set<uint32_t> seen;
        kite::Random next = kite::random();
        uint32_t r = next.uniform(lc.n);
        trace->clear();
        (care()->*lc.loop)();
        for (int round = 0; round < 40; ++round) {
            const Outcome& want = lc.byDraw.at(r);
            seen.insert(r);
            SCOPED_TRACE("r = " + std::to_string(r));
            EXPECT_EQ(babyOps(), std::vector<std::string>{want.op});
            // The voice channel is stopped first; a loop with a voice starts it looping.
            const std::vector<std::string> heard = effects();
            if (want.voice)
                EXPECT_EQ(heard, std::vector<std::string>{std::string(want.voice) + " loop"});
            else
                EXPECT_TRUE(heard.empty());
            // The copy must be taken here, between two runs: the current one has already drawn and
            // the next has not begun.
            next = kite::random();
            r = next.uniform(lc.n);
            trace->clear();
            // The first new skeleton event marks the next run, which is why the trace is cleared
            // just before. The 6 s limit exceeds the longest period, 4.6 s.
            const double period =
                secondsUntil([&] { return !events("skeleton").empty(); }, 6);
            EXPECT_NEAR(period, want.seconds, 0.02);
        }
        EXPECT_EQ(seen.size(), lc.n) << "not every draw came up";
    }
}

// --- crying ---

TEST_F(CareScene, LeftAloneTheBabyCriesAfter25sUntilATouchAndAgain25sAfterIt) {
    startCare();
    trace->clear();
    const double first = secondsUntil([&] { return cs().isCrying == 1; }, 30);
    EXPECT_NEAR(first, 25.0, 0.02);
    EXPECT_EQ(babyOps().back(), "set crying ani_(dirty dyper) loop");
    EXPECT_EQ(effects().back(), "crying anidk.m4a loop");
    const uint32_t cry = care()->voiceId();
    EXPECT_TRUE(kite::audio().isEffectPlaying(cry));

    // A touch beside the tools ends it: the dirty-diaper mood again, the cry stopped.
    trace->clear();
    down({300, 600});
    EXPECT_EQ(cs().isCrying, 0);
    EXPECT_FALSE(kite::audio().isEffectPlaying(cry));
    ASSERT_FALSE(babyOps().empty());
    EXPECT_NE(babyOps().front().find("(dirty dyper)"), std::string::npos);
    seconds(30);  // the finger stays down: no crying
    EXPECT_EQ(cs().isCrying, 0);
    up();
    // The count starts at the lift; the 30 s with the finger down do not shorten the new 25 s.
    const double again = secondsUntil([&] { return cs().isCrying == 1; }, 30);
    EXPECT_NEAR(again, 25.0, 0.02);
}

TEST_F(CareScene, NoCryingWhileTheDirtyDiaperLiesInTheDustbin) {
    startCare();
    dirtyDiaperToBin();
    ASSERT_EQ(cs().diaperPromptStage, 2);
    // 40 s is well beyond the 25 s after which a neglected baby otherwise cries, so the silence is
    // not just a short wait.
    seconds(40);
    EXPECT_EQ(cs().isCrying, 0);
    EXPECT_EQ(played("crying anidk.m4a"), 0);
}

TEST_F(CareScene, CryingWithTheCleanDiaperAndTheMoodThatEndsIt) {
    const struct {
        const char* what;
        bool allSores;
    } cases[] = {{"a sore untreated", false}, {"all sores treated", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startCare();
        if (c.allSores) treatAll();
        dirtyDiaperToBin();
        newDiaper();
        ASSERT_EQ(cs().diaperState, 3);
        trace->clear();
        seconds(25.1);
        ASSERT_EQ(cs().isCrying, 1);
        EXPECT_EQ(babyOps().back(), "set crying_ani loop");
        trace->clear();
        tap(300, 600);
        ASSERT_FALSE(babyOps().empty());
        // funHappyClnDiper's draws are all happy ones, funsed's all "Sad idle" ones.
        const std::string mood = babyOps().front();
        // These checks work both ways: with all sores treated "happy" must be found and "Sad idle"
        // must not, and with a sore left it is the reverse. The absence of "dyper" also rules out
        // the moods for a dirty or missing diaper.
        EXPECT_EQ(mood.find("happy") != std::string::npos, c.allSores) << mood;
        EXPECT_EQ(mood.find("Sad idle") != std::string::npos, !c.allSores) << mood;
        EXPECT_EQ(mood.find("dyper"), std::string::npos) << mood;
    }
}

// A lone tap on the pack switches touches off inside its own touch begin, so its end
// never arrives; the baby must still cry 25 s after touches come back.
TEST_F(CareScene, ALoneTapOnThePackStillLetsANeglectedBabyCry) {
    // With an immediate lift, touches are still off and return 0.5 s after the tap, so 0.5 + 25 s,
    // less the frame already run, gives about 25.483 s from the lift. After a 2 s hold, touches
    // are back before the finger rises, so the lift counts as usual and 25 s follow it.
    const struct {
        double held;   // seconds the finger stays on the pack
        double cries;  // seconds from the lift to the crying
    } cases[] = {{0, 0.5 + 25.0 - 1.0 / 60}, {2, 25.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        startCare();
        down(kPack);
        EXPECT_FALSE(care()->isTouchEnabled());
        seconds(c.held);
        up();
        const double cry = secondsUntil([&] { return cs().isCrying == 1; }, 30);
        EXPECT_NEAR(cry, c.cries, 0.05);
    }
}

}  // namespace
