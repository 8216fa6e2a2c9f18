// bath_scene_test.cpp - the bath scene as built: its elements in drawing order, the
// 76 spots on the baby's bones, the build sounds and timers, the baby's mood loops,
// the neglect timeline and the timer rule.
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "utils/SkeletonSprite.h"
#include "bath_fixture.h"
#include "core/menu.h"
#include "core/random.h"
#include "particles/particle_system.h"
#include "skeleton/skeleton_node.h"

namespace {

using kite::Vec2;
using BathScene = BathTest;

struct Expected {
    const char* name;  // picture, skeleton or particle file; "" for the panel
    float x, y;
    int z;
    float scale;
    int opacity;
};

// The layer's elements in the order they are added.
const Expected kElements[] = {
    {"bath_i-pad.png", 512, 384, 0, 1, 255},
    {"", 512, 384, 250, 1, 255},
    {"bath_tub_tab.png", 442, 270, 3, 1, 255},
    {"bath view.json", 492, 162, 12, 0.6f, 255},
    {"bath_hend.png", 180, 314, 30, 0.5f, 255},
    {"bath_tubpart_1.png", 548, 193, 15, 1, 255},
    {"bath_tub_tab-shadow.png", 447, 278, 2, 1, 255},
    {"water1.png", 500, 273, 14, 1, 100},
    {"bath_tub_duck.png", 347, 293, 14, 1, 255},
    {"bath_tub_nal.png", 338, 460, 4, 1, 255},
    {"bath_tub_paimp.png", 199, 185, 1, 1, 255},
    {"bath_extratool_11.png", 140, 607, 1, 1, 255},
    {"bath_panel_tawel.png", 84, 647, 15, 1, 100},
    {"bath_panel_soap.png", 145, 345, 15, 1, 255},
    {"bath_extratool_5.png", 962, 467, 10, 1, 255},
    {"bath_extratool_4.png", 958, 455, 20, 1, 255},
    {"bath_panel_shawer.png", 1045, 410, 15, 1, 100},
    {"bath_extratool_2.png", 855, 565, 2, 1, 255},
    {"bath_extratool_3.png", 725, 676, 2, 1, 255},
    {"bath_dust-hall.png", 990, 200, 2, 1, 255},
    {"bath_dut-water.png", 900, 178, 2, 1, 255},
    {"bath_gelass.png", 220, 700, 2, 1, 255},
    {"bath_use_soap.png", 220, 700, 1000, 1, 0},
    {"bath_use_tawel.png", 500, 500, 1000, 1, 0},
    {"bath_hend.png", 155, 580, 30, 0.5f, 0},
    {"bath_use_shawer.png", 220, 500, 1000, 1, 0},
    {"bath_hend.png", 821, 424, 30, 0.5f, 0},
    {"shower_view1_particle.plist", 0, 0, 990, 1, 255},
};

TEST_F(BathScene, ElementsAreAddedInTheirOrderWithTheirPlacesAndLooks) {
    REQUIRE_ASSETS();
    kite::Director::instance().runWithScene(BathView::scene());
    BathView* b = bath();
    ASSERT_NE(b, nullptr);
    // Children are kept in drawing order: z ascending, ties in order of addition.
    std::vector<const Expected*> order;
    for (const Expected& e : kElements) order.push_back(&e);
    std::stable_sort(order.begin(), order.end(),
                     [](const Expected* a, const Expected* c) { return a->z < c->z; });
    ASSERT_EQ(b->children().size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        const Expected& e = *order[i];
        const kite::Node* n = b->children()[i];
        SCOPED_TRACE(std::string(e.name) + " at " + std::to_string(i));
        EXPECT_EQ(n->displayName(), e.name);
        if (e.z == 250) {
            EXPECT_EQ(n, b->settingsMenu());
        }
        EXPECT_EQ(n->zOrder(), e.z);
        EXPECT_FLOAT_EQ(n->scaleX(), e.scale);
        EXPECT_FLOAT_EQ(n->scaleY(), e.scale);
        EXPECT_EQ(n->opacity(), e.opacity);
        if (e.z != 990) {  // the spray is placed when the shower is picked up
            EXPECT_FLOAT_EQ(n->position().x, e.x);
            EXPECT_FLOAT_EQ(n->position().y, e.y);
        }
    }
    EXPECT_EQ(b->panelState(), PanelState::Closed);
    EXPECT_FALSE(b->homeItem()->isEnabled());

    // The pieces that are not plain pictures on the layer.
    EXPECT_TRUE(b->hintHand(kShower)->isFlippedX());
    EXPECT_FALSE(b->hintHand(kTowel)->isFlippedX());
    const kite::Vec2 anchor = b->handTool(kShower)->anchorPoint();
    EXPECT_FLOAT_EQ(anchor.x, 0.08f);
    EXPECT_FLOAT_EQ(anchor.y, 0.55f);
    ASSERT_EQ(b->duck()->childCount(), 1u);
    const kite::Node* detail = b->duck()->children().front();
    EXPECT_EQ(detail->displayName(), "bath_tub_duck-c.png");
    EXPECT_EQ(detail->position(), (Vec2{45, -10}));
    EXPECT_EQ(detail->zOrder(), 14);
    for (int n : {1, 2}) {
        const kite::Sprite* probe = b->sprayProbe(n);
        EXPECT_EQ(probe->parent(), b->handTool(kShower));
        EXPECT_EQ(probe->displayName(), "bathdummy.png");
        EXPECT_EQ(probe->opacity(), 0);
        EXPECT_EQ(probe->zOrder(), 1000);
    }
    EXPECT_EQ(b->sprayProbe(1)->position(), (Vec2{-200, 200}));
    EXPECT_EQ(b->sprayProbe(2)->position(), (Vec2{-100, 300}));
    EXPECT_FALSE(b->showerSpray()->isActive());
}

TEST_F(BathScene, TheSceneMovesTheWaterTheDuckAndTheHintHands) {
    start();
    const kite::Sprite* water = nullptr;
    for (kite::Node* n : bath()->children())
        if (n->displayName().starts_with("water")) water = static_cast<const kite::Sprite*>(n);
    ASSERT_NE(water, nullptr);
    // Over 2.2 s: the duck rocks between -7.5 and 7.5 degrees, the water runs through
    // its 20 frames at 0.1 s each and starts again, each hint hand glides to its goal
    // in 1 s and jumps back to its start.
    const int tools[] = {kSoap, kShower, kTowel};
    const kite::Vec2 starts[] = {{180, 314}, {821, 424}, {155, 580}};
    const kite::Vec2 goals[] = {{471, 355}, {524, 421}, {492, 391}};
    float low = 0, high = 0;
    std::set<std::string> frames;
    std::vector<std::string> firstFrames;
    for (int f = 0; f < 132; ++f) {
        this->frames(1);
        low = std::min(low, bath()->duck()->rotation());
        high = std::max(high, bath()->duck()->rotation());
        frames.insert(water->file());
        if (f % 6 == 5 && firstFrames.size() < 3) firstFrames.push_back(water->file());
        for (int i = 0; i < 3; ++i) {
            const kite::Vec2 p = bath()->hintHand(tools[i])->position();
            EXPECT_GE(p.x, std::min(starts[i].x, goals[i].x) - 0.01f);
            EXPECT_LE(p.x, std::max(starts[i].x, goals[i].x) + 0.01f);
        }
    }
    EXPECT_NEAR(low, -7.5f, 0.01f);
    EXPECT_NEAR(high, 7.5f, 0.01f);
    EXPECT_EQ(frames.size(), 20u);
    EXPECT_EQ(firstFrames, (std::vector<std::string>{"water2.png", "water3.png", "water4.png"}));
    this->frames(179 - 133);  // 2.983 s since the build: just short of the goals
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(bath()->hintHand(tools[i])->position().x, goals[i].x, 6) << i;
        EXPECT_NEAR(bath()->hintHand(tools[i])->position().y, goals[i].y, 6) << i;
    }
}

// --- the spots ---

TEST_F(BathScene, SpotsRideTheirBonesWithTheirLooksAndFixedHitSquares) {
    start();
    BathView* b = bath();
    kite::SkeletonNode* baby = b->baby();
    ASSERT_NE(baby, nullptr);
    // Drops, then dust, then foam, all children of the skeleton in index order.
    std::vector<const BathSpot*> all;
    for (const BathSpot& s : b->drops()) all.push_back(&s);
    for (const BathSpot& s : b->dust()) all.push_back(&s);
    for (const BathSpot& s : b->foam()) all.push_back(&s);
    ASSERT_EQ(baby->childCount(), 76u);
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(baby->children()[i], all[i]->sprite) << i;

    for (const BathSpot* s : all) {
        EXPECT_FALSE(s->sprite->GetAttachedRotation());
        EXPECT_FALSE(s->sprite->GetAttachedScaling());
        EXPECT_TRUE(s->sprite->GetAttachedPosition());
        EXPECT_EQ(s->square.size, (kite::Size{50, 50}));
    }
    for (int k = 1; k <= kDropCount; ++k) {
        const SkeletonSprite* d = b->drops()[static_cast<size_t>(k - 1)].sprite;
        SCOPED_TRACE("drop " + std::to_string(k));
        EXPECT_EQ(d->displayName(), "bath_water-droap.png");
        EXPECT_EQ(d->opacity(), 0);
        EXPECT_FLOAT_EQ(d->scale(), k == 18 || k == 19 ? 1.0f : 1.5f);
        const bool corner = k >= 12 && k <= 17;
        EXPECT_EQ(d->anchorPoint(), corner ? (Vec2{0, 0}) : (Vec2{0.5f, 0.5f}));
    }
    const std::set<int> flippedDrops = {1, 4, 13, 15, 21};
    for (int k = 1; k <= kDropCount; ++k) {
        const SkeletonSprite* d = b->drops()[static_cast<size_t>(k - 1)].sprite;
        EXPECT_EQ(d->isFlippedX(), flippedDrops.contains(k)) << k;
        EXPECT_FALSE(d->isFlippedY()) << k;
    }
    for (int j = 1; j <= kDustCount; ++j) {
        const SkeletonSprite* d = b->dust()[static_cast<size_t>(j - 1)].sprite;
        EXPECT_EQ(d->displayName(), "bath_dust.png");
        EXPECT_EQ(d->opacity(), 255);
        EXPECT_FLOAT_EQ(d->scale(), 1.0f);
        EXPECT_EQ(d->isFlippedX(), j == 8 || j == 11) << j;
        EXPECT_EQ(d->isFlippedY(), j == 8) << j;
    }
    for (const BathSpot& f : b->foam()) {
        EXPECT_EQ(f.sprite->displayName(), "bath_foam.png");
        EXPECT_EQ(f.sprite->opacity(), 0);
        EXPECT_FALSE(f.sprite->isFlippedX());
    }
    // Spots follow the bone's position plus their offset, never its rotation or scale;
    // their hit squares stay put while the baby moves.
    const kite::Rect square = b->foam()[0].square;
    for (int i = 0; i < 5; ++i) {
        seconds(0.37);
        for (const BathSpot* s : all) {
            const kite::BoneState* bone = s->sprite->GetBone();
            ASSERT_NE(bone, nullptr);
            EXPECT_FLOAT_EQ(s->sprite->position().x, bone->worldX() + s->sprite->GetOffsetX());
            EXPECT_FLOAT_EQ(s->sprite->position().y, bone->worldY() + s->sprite->GetOffsetY());
            EXPECT_FLOAT_EQ(s->sprite->rotation(), 0.0f);
        }
        EXPECT_FLOAT_EQ(b->drops()[0].sprite->scale(), 1.5f);
        EXPECT_EQ(b->foam()[0].square, square);
    }
}

// The tables in the code and the rig generator's tables must agree, or the spots
// would not be drawn over their hit squares.
TEST_F(BathScene, SpotTablesMatchTheRigThatWasFittedToThem) {
    start();
    const std::string path = std::string(TW_SOURCE_DIR) + "/assets/rigs/bath_spots.json";
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    const nlohmann::json rig = nlohmann::json::parse(in);
    auto check = [&](const char* list, const auto& spots) {
        const nlohmann::json& places = rig["lists"][list]["spots"];
        ASSERT_EQ(places.size(), spots.size()) << list;
        for (size_t i = 0; i < spots.size(); ++i) {
            SCOPED_TRACE(std::string(list) + " " + std::to_string(i + 1));
            const SkeletonSprite* s = spots[i].sprite;
            EXPECT_STREQ(s->GetBoneName(), places[i]["bone"].get<std::string>().c_str());
            EXPECT_NEAR(s->GetOffsetX(), places[i]["offset"][0].get<float>(), 1e-3);
            EXPECT_NEAR(s->GetOffsetY(), places[i]["offset"][1].get<float>(), 1e-3);
            EXPECT_EQ(spots[i].square.origin.x, places[i]["hit"][0].get<float>());
            EXPECT_EQ(spots[i].square.origin.y, places[i]["hit"][1].get<float>());
        }
    };
    check("drops", bath()->drops());
    check("dust", bath()->dust());
    check("foam", bath()->foam());
}

// --- the build's sounds, timers and report ---

TEST_F(BathScene, TheBuildSpeaksReportsAndStartsTheIdleLoop) {
    start();
    const std::vector<std::string> s = sounds();
    EXPECT_NE(std::find(s.begin(), s.end(),
                        "effect bath_the baby looks so dirty let's clean him.mp3"),
              s.end());
    EXPECT_EQ(hostCalls().back(), "sendScreen(Tindlewick_BathView)");
    EXPECT_TRUE(bath()->isScheduled(&ActivityLayer::Random_Expression));
    EXPECT_EQ(bath()->expressionStep(), 1);
    const BathState& st = state();
    EXPECT_EQ(st.phase, 0);
    EXPECT_EQ(st.activeTool, kNoTool);
    EXPECT_TRUE(st.soapPromptDue && st.showerPromptDue && st.towelPromptDue);
    EXPECT_TRUE(st.duckReady);
    EXPECT_FALSE(st.isHappy || st.isLoudCrying);
    // "happy_idle" is set first, then the idle loop replaces it at once.
    std::vector<std::string> ops;
    for (const kite::TraceEvent& e : events("skeleton"))
        ops.push_back(e.str("op") + " " + e.str("anim"));
    ASSERT_GE(ops.size(), 5u);
    EXPECT_EQ(ops[0], "set happy_idle");
    EXPECT_EQ(ops[1], "setup_pose slots");
    EXPECT_EQ(ops[2], "clear ");
    EXPECT_EQ(ops[3], "empty ");
}

// --- mood loops ---

// Every outcome r of a loop's draw (the first draw after a seed) sets its own row of
// the table, the sad column before the end and the happy one after it, and waits that
// row's time.
TEST_F(BathScene, EachDrawOfAMoodLoopSetsItsRowAndWaitsItsTime) {
    struct Row {
        const char* sad;
        const char* happy;
        double wait;
    };
    struct Loop {
        const char* what;
        void (BathView::*run)();
        Row rows[4];
    };
    const Loop loops[] = {
        {"IdealExpression",
         &BathView::IdealExpression,
         {{"Sad_idle_2", "happy_idle", 2.0},
          {"Sad_idle_2", "happy_idle_eyeblink", 2.0},
          {"Sad_idle_2", "Sad_idle_2", 2.0},
          {"Sad_idle_eyeblink", "Sad_idle_eyeblink", 2.0}}},
        {"Toolworkexpression",
         &BathView::Toolworkexpression,
         {{"Sad_idle_eyeblink", "Sad_idle_eyeblink", 1.8},
          {"Sad_idle_eyeblink", "happy_idle", 1.8},
          {"Sad_idle_2", "happy_idle_eyeblink", 1.7},
          {"Sad_idle_2", "Sad_idle_2", 1.7}}},
    };
    // A seed whose first draw modulo 4 is r, for each r.
    uint64_t seedFor[4] = {};
    for (uint64_t seed = 1, found = 0; found < 4; ++seed) {
        const uint32_t r = kite::Random(seed).uniform(4);
        if (seedFor[r] == 0) seedFor[r] = seed, ++found;
    }
    auto draw = [&](const Loop& loop, uint32_t r) {
        kite::random().seed(seedFor[r]);
        trace->clear();
        (bath()->*loop.run)();
        std::string anim;
        for (const kite::TraceEvent& e : events("skeleton")) {
            if (e.str("op") != "set") continue;
            anim = e.str("anim");
            EXPECT_FALSE(e.integer("loop"));
        }
        return anim;
    };
    auto setsSoFar = [&] { return count("skeleton", "op", "set"); };

    start();
    down({700, 200});  // a held touch beside the tools keeps the neglect timer off
    for (const Loop& loop : loops) {
        for (uint32_t r = 0; r < 4; ++r) {
            SCOPED_TRACE(std::string(loop.what) + " r " + std::to_string(r));
            EXPECT_EQ(draw(loop, r), loop.rows[r].sad);
            const double wait = secondsUntil([&] { return setsSoFar() == 2; }, 3);
            EXPECT_NEAR(wait, loop.rows[r].wait, 1.0 / 60 + 1e-6);
        }
    }
    up();

    soapEverything();
    showerEverything();
    workUntilDone(kTowel);
    ASSERT_TRUE(state().isHappy);
    for (const Loop& loop : loops)
        for (uint32_t r = 0; r < 4; ++r)
            EXPECT_EQ(draw(loop, r), loop.rows[r].happy) << loop.what << " r " << r;
}

// After the shower phase the baby is pleased for a moment, then sighs at 1.5 s.
TEST_F(BathScene, AfterTheShowerTheBabyIsPleasedThenSighsAfterOneAndAHalfSeconds) {
    start();
    soapEverything();
    workUntilDone(kShower);
    ASSERT_EQ(state().phase, 2);
    std::vector<std::string> ops;
    for (const kite::TraceEvent& e : events("skeleton"))
        ops.push_back(e.str("op") + " " + e.str("anim") + " " + std::to_string(e.integer("loop")));
    ASSERT_GE(ops.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(ops.end() - 3, ops.end()),
              (std::vector<std::string>{"empty  0", "queue happy_idle 0",
                                        "queue Sad_idle_eyeblink 1"}));

    // One frame has passed since the completing move.
    const std::vector<Stamped> t = timeline(2);
    std::vector<std::string> later;
    for (const Stamped& s : t) {
        if (s.event.kind != "skeleton") continue;
        EXPECT_NEAR(s.t + 1.0 / 60, 1.5, 1.0 / 60 + 1e-6) << s.event.str("op");
        later.push_back(s.event.str("op") + " " + s.event.str("anim"));
    }
    EXPECT_EQ(later, (std::vector<std::string>{"empty ", "setup_pose all",
                                               "queue Sad_idle_eyeblink"}));
}

// --- neglect ---

TEST_F(BathScene, LeftAloneTheBabyRollsItsEyesLooksSadAndCriesUntilTouched) {
    start();
    const std::vector<Stamped> t = timeline(40);
    const std::vector<Stamped> oops = only(t, "sound", "file", "eyeball_rotation_ooppss.mp3");
    const std::vector<Stamped> sad = only(t, "sound", "file", "eyeball_rotation_sad.mp3");
    const std::vector<Stamped> cry = only(t, "sound", "file", "crying anidk.m4a");
    ASSERT_EQ(oops.size(), 1u);
    ASSERT_EQ(sad.size(), 1u);
    ASSERT_EQ(cry.size(), 1u);  // the timer stops once the baby cries
    EXPECT_NEAR(oops[0].t, 6.0, 0.05);
    EXPECT_NEAR(sad[0].t, 12.0, 0.05);
    EXPECT_NEAR(cry[0].t, 18.0, 0.05);
    EXPECT_TRUE(cry[0].event.integer("loop"));
    const int64_t oopsId = oops[0].event.integer("id");
    double stopAt = -1;
    for (const Stamped& s : t)
        if (s.event.kind == "sound" && s.event.str("op") == "stop" &&
            s.event.integer("id") == oopsId && stopAt < 0)
            stopAt = s.t;
    EXPECT_NEAR(stopAt, 8.6, 0.05);
    EXPECT_EQ(only(t, "skeleton", "anim", "eyeball_rotation_oopps").size(), 1u);
    EXPECT_EQ(only(t, "skeleton", "anim", "eyeball_rotation_sad").size(), 1u);
    EXPECT_EQ(only(t, "skeleton", "anim", "crying_ani").size(), 1u);
    EXPECT_EQ(bath()->expressionStep(), 4);
    const int64_t cryId = cry[0].event.integer("id");
    EXPECT_FALSE(stopped(cryId));

    // The first touch stops the crying and starts the count again.
    down({700, 200});
    EXPECT_TRUE(stopped(cryId));
    EXPECT_EQ(bath()->expressionStep(), 1);
    up();
    const std::vector<Stamped> again = timeline(6.1);
    EXPECT_EQ(only(again, "sound", "file", "eyeball_rotation_ooppss.mp3").size(), 1u);
}

TEST_F(BathScene, TheIdleLoopsNeverShowHappyAnimationsBeforeTheEnd) {
    start();
    pickUp(kSoap);
    std::vector<Stamped> t = timeline(20);
    release();
    const std::vector<Stamped> idle = timeline(20);
    t.insert(t.end(), idle.begin(), idle.end());
    for (const Stamped& s : t) {
        if (s.event.kind != "skeleton") continue;
        EXPECT_NE(s.event.str("anim"), "happy_idle");
        EXPECT_NE(s.event.str("anim"), "happy_idle_eyeblink");
    }
}

// --- the timer rule ---

TEST_F(BathScene, ARepeatingArmOverAPendingOnceTimerStaysOnceAndTheReverse) {
    // After the shower phase the neglect timer is a pending once-timer; the repeating
    // arm of the touch end that follows leaves it a once-timer: one "oops", no more.
    start();
    soapEverything();
    workUntilDone(kShower);
    ASSERT_EQ(state().phase, 2);
    up();
    std::vector<Stamped> t = timeline(19);
    EXPECT_EQ(only(t, "sound", "file", "eyeball_rotation_ooppss.mp3").size(), 1u);
    EXPECT_EQ(only(t, "sound", "file", "eyeball_rotation_sad.mp3").size(), 0u);
    EXPECT_FALSE(bath()->isScheduled(&ActivityLayer::Random_Expression));

    // The reverse: a running repeating timer stays repeating when the after-shower
    // reaction arms it once, and takes the once-timer's interval (none: every step),
    // so the escalation runs through on consecutive frames and stops at crying.
    kite::Director::instance().reset();
    start();
    seconds(1);
    bath()->AfterShowerExpression();
    EXPECT_EQ(bath()->expressionStep(), 1);
    t = timeline(0.1);
    const std::vector<Stamped> oops = only(t, "sound", "file", "eyeball_rotation_ooppss.mp3");
    const std::vector<Stamped> sad = only(t, "sound", "file", "eyeball_rotation_sad.mp3");
    const std::vector<Stamped> cry = only(t, "sound", "file", "crying anidk.m4a");
    ASSERT_EQ(oops.size(), 1u);
    ASSERT_EQ(sad.size(), 1u);
    ASSERT_EQ(cry.size(), 1u);
    EXPECT_LT(oops[0].t, sad[0].t);
    EXPECT_LT(sad[0].t, cry[0].t);
    EXPECT_FALSE(bath()->isScheduled(&ActivityLayer::Random_Expression));
}

}  // namespace
