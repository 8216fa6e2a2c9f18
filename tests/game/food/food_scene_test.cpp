// food_scene_test.cpp - the feeding scene as built: its elements and their children
// in drawing order, the food smear on the mouth bone, the build's sounds, timers and
// report, touches held back for 3 s, the hints, and the baby's expression loops.
#include <fstream>

#include <nlohmann/json.hpp>

#include "core/menu.h"
#include "food_fixture.h"
#include "skeleton/skeleton_node.h"
#include "utils/SkeletonSprite.h"

namespace {

using kite::Vec2;
using FoodScene = FoodTest;

struct Expected {
    const char* name;  // picture or skeleton file; "" for the panel
    float x, y;
    int z;
    float scale;
    int opacity;
};

// The layer's children in drawing order (z, then order of addition) after the first
// frame, which brings the baby down from above the screen.
const Expected kLayer[] = {
    {"Food_View_ipad-size.png", 512, 384, 0, 1, 255},
    {"Food_View_table-shadow.png", 536.97f, 125.41f, 0, 1, 255},
    {"food view.json", 535.02f, 151.35f, 2, 0.5f, 255},
    {"Food_View_table.png", 528.05f, 162.29f, 5, 1, 255},
    {"Food_View_bowl.png", 517, 288.1f, 6, 1, 255},
    {"Food_View_bowl_front.png", 517, 269.13f, 8, 1, 255},
    {"Food_View_spoon1.png", 659, 170.32f, 8, 1, 255},
    {"Orvanta Hand.png", 151515, 151515, 9, 0.4f, 255},
    {"CAREhintCircle.png", 151515, 151515, 9, 0.4f, 255},
    {"Food_View_1.png", 291, 281.13f, 10, 1, 150},
    {"Food_View_glass.png", 760.7f, 286.07f, 10, 1, 150},
    {"Food_View_milkBottle1.png", 654564, 4654564, 20, 1, 255},
    {"Food_View_G1.png", 654564, 4654564, 20, 1, 255},
    {"Food_View_tissue-paper.png", 395.27f, 202.25f, 20, 0, 255},
    {"", 512, 384, 250, 1, 255},
};

// Children in their parent's own space, in drawing order.
struct ExpectedChildren {
    const char* parent;
    std::vector<Expected> children;
};
const ExpectedChildren kChildren[] = {
    {"Food_View_table-shadow.png", {{"Food_View_baby-chair.png", 345, 326.39f, 0, 1, 255}}},
    {"Food_View_bowl.png",
     {{"Food_View_bowl_food.png", 104.5f, 78.47f, 0, 1, 255},
      {"Food_View_bowl_food-1.png", 104.5f, 66, 0, 1, 255}}},
    {"Food_View_bowl_front.png",
     {{"Food_View_blow-shadow.png", 110.5f, 10.54f, -1, 1, 255},
      {"Food_View_bowl_food-1.png", 105.48f, 81.39f, 0, 1, 255}}},
    {"Food_View_spoon1.png",
     {{"Food_View_spoon-food-2.png", 23.65f, 31.51f, 0, 1, 0},
      {"Food_View_spoon-food-1.png", 44.56f, 39.45f, 0, 1, 0}}},
    {"Food_View_1.png",
     {{"Food_View_5.png", 47.81f, 38.57f, -10, 1, 150},
      {"Food_View_4.png", 32.9f, 40.51f, -1, 1, 150},
      {"Food_View_2.png", 33.87f, 106.42f, 0, 1, 150}}},
    {"Food_View_glass.png", {{"Food_View_glass-shadow.png", 61.37f, 35.56f, -1, 1, 255}}},
};

void expectNode(const kite::Node& n, const Expected& e) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(n.displayName(), e.name);
    EXPECT_FLOAT_EQ(n.position().x, e.x);
    EXPECT_FLOAT_EQ(n.position().y, e.y);
    EXPECT_EQ(n.zOrder(), e.z);
    EXPECT_FLOAT_EQ(n.scaleX(), e.scale);
    EXPECT_FLOAT_EQ(n.scaleY(), e.scale);
    EXPECT_EQ(n.opacity(), e.opacity);
}

TEST_F(FoodScene, ElementsAndTheirChildrenSitInTheirOrderWithTheirPlacesAndLooks) {
    start();
    FoodView* f = food();
    ASSERT_EQ(f->children().size(), std::size(kLayer));
    for (size_t i = 0; i < std::size(kLayer); ++i) expectNode(*f->children()[i], kLayer[i]);
    EXPECT_EQ(f->children().back(), f->settingsMenu());

    for (const ExpectedChildren& group : kChildren) {
        SCOPED_TRACE(group.parent);
        const kite::Node* parent = picture(group.parent);
        ASSERT_EQ(parent->childCount(), group.children.size());
        for (size_t i = 0; i < group.children.size(); ++i)
            expectNode(*parent->children()[i], group.children[i]);
    }

    // Anchors and the spoon's turn at its rest.
    EXPECT_EQ(el().spoon->anchorPoint(), (Vec2{0.8f, 0.8f}));
    EXPECT_FLOAT_EQ(el().spoon->rotation(), 30);
    EXPECT_EQ(el().bottle->anchorPoint(), (Vec2{0.5f, 0.2f}));
    EXPECT_EQ(el().glass->anchorPoint(), (Vec2{0.5f, 0.1f}));
    EXPECT_EQ(el().tissue->boundingBox().size, (kite::Size{0, 0}));  // cannot be touched

    // The panel: closed, its music and home items off.
    EXPECT_EQ(f->panelState(), PanelState::Closed);
    EXPECT_FALSE(f->homeItem()->isEnabled());
    EXPECT_FALSE(f->musicItem()->isEnabled());
}

TEST_F(FoodScene, TheFoodSmearRidesTheMouthBoneHiddenAtTwiceItsSize) {
    start();
    kite::SkeletonNode* baby = food()->baby();
    ASSERT_EQ(baby->childCount(), 1u);
    const SkeletonSprite* smear = el().smear;
    EXPECT_EQ(baby->children().front(), smear);
    EXPECT_EQ(smear->displayName(), "Food_View_mouth-dust.png");
    EXPECT_STREQ(smear->GetBoneName(), "Untitled-1dd");
    EXPECT_FLOAT_EQ(smear->GetOffsetX(), -8.9f);
    EXPECT_FLOAT_EQ(smear->GetOffsetY(), -33.28f);
    EXPECT_FALSE(smear->GetAttachedRotation());
    EXPECT_FALSE(smear->GetAttachedScaling());
    EXPECT_TRUE(smear->GetAttachedPosition());
    EXPECT_EQ(smear->opacity(), 0);
    for (int i = 0; i < 4; ++i) {
        seconds(0.6);
        const kite::BoneState* bone = smear->GetBone();
        ASSERT_NE(bone, nullptr);
        EXPECT_FLOAT_EQ(smear->position().x, bone->worldX() - 8.9f);
        EXPECT_FLOAT_EQ(smear->position().y, bone->worldY() - 33.28f);
        EXPECT_FLOAT_EQ(smear->scale(), 2);
    }

    // The rig was fitted so that the smear sits over the wipe zone.
    const std::string path = std::string(TW_SOURCE_DIR) + "/assets/rigs/food_spots.json";
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    const nlohmann::json spot = nlohmann::json::parse(in)["lists"]["smear"]["spots"][0];
    EXPECT_EQ(spot["bone"], "Untitled-1dd");
    EXPECT_NEAR(spot["offset"][0].get<float>(), smear->GetOffsetX(), 1e-4);
    EXPECT_NEAR(spot["offset"][1].get<float>(), smear->GetOffsetY(), 1e-4);
    EXPECT_NEAR(spot["hit"][0].get<float>(), kWipeZone.corner.x, 1e-3);
    EXPECT_NEAR(spot["hit"][1].get<float>(), kWipeZone.corner.y, 1e-3);
}

// --- the build, the first seconds ---

TEST_F(FoodScene, TheBuildSpeaksReportsAndHoldsTouchesBackForThreeSeconds) {
    start();
    EXPECT_EQ(idsOf("little baby is hungry let's feed him.mp3").size(), 1u);
    EXPECT_EQ(hostCalls().back(), "sendScreen(Tindlewick_FoodView)");
    EXPECT_TRUE(food()->isBackKeyEnabled());
    EXPECT_FALSE(food()->isTouchEnabled());
    EXPECT_TRUE(food()->isScheduled(&ActivityLayer::Random_Expression));
    EXPECT_EQ(food()->expressionStep(), 1);
    const FoodState& s = state();
    EXPECT_FALSE(s.touchAllowed || s.spoonLoaded || s.oopsNext || s.towelSoundPlaying);
    EXPECT_EQ(s.eatenCount, 0);
    EXPECT_EQ(s.draggedNode, nullptr);

    // A touch on the spoon before 3 s reaches nothing, not even the neglect timer.
    seconds(2.8);
    const Vec2 spoon = at(el().spoon);
    down(spoon);
    move(inside(kScoopZone));
    up();
    EXPECT_EQ(played("tap button.mp3"), 0);
    EXPECT_EQ(state().draggedNode, nullptr);
    EXPECT_FALSE(state().spoonDragging);

    // At 2.5 s the spoon began to bounce (touches allowed but not yet delivered);
    // at 3 s the prompt speaks and touches arrive.
    const std::vector<double> hey = times("log", "text", "HHHHHHHEEEEEEEEYYYYYYY??????");
    ASSERT_EQ(hey.size(), 1u);
    EXPECT_NEAR(hey[0], 2.5, 0.02);
    EXPECT_TRUE(state().touchAllowed);
    EXPECT_EQ(el().spoon->numberOfRunningActions(), 1u);
    seconds(0.3);
    const std::vector<int64_t> prompt = idsOf("feed him some food .mp3");
    ASSERT_EQ(prompt.size(), 1u);
    EXPECT_NEAR(times("sound", "file", "feed him some food .mp3")[0], 3.0, 0.02);
    EXPECT_EQ(state().promptEffectId, static_cast<uint32_t>(prompt[0]));
    EXPECT_TRUE(food()->isTouchEnabled());
    down(at(el().spoon));
    EXPECT_EQ(played("tap button.mp3"), 1);
    EXPECT_TRUE(state().spoonDragging);
    EXPECT_EQ(state().draggedNode, el().spoon);
}

// Each hint parks the hand and the circle first, then shows its own loop.
TEST_F(FoodScene, EachHintStartsWhereItsTableSaysAndLoops) {
    struct Hint {
        const char* what;
        void (FoodView::*show)();
        bool circle;
        Vec2 from, to;  // where it starts and where it is 0.3 s or 1 s later
        double after;
        bool mirrored;
    };
    const Hint hints[] = {
        {"SpoonIndicationTouch", &FoodView::SpoonIndicationTouch, true, {512.49f, 310}, {512.49f, 310},
         0.3, false},
        {"SpoonIndication1", &FoodView::SpoonIndication1, false, {465.15f, 390.89f}, {485.15f, 405.89f},
         0.3, true},
        {"MilkIndication", &FoodView::MilkIndication, false, {378.24f, 301.07f}, {586.9f, 394.86f}, 1,
         false},
        {"GlassIndication", &FoodView::GlassIndication, false, {661.81f, 329.04f}, {494, 397.86f}, 1,
         true},
        {"TissueIndication", &FoodView::TissueIndication, false, {512, 210.2f}, {585.93f, 398.92f}, 1,
         false},
    };
    startPlaying();  // after the spoon's own hint at 2.5 s
    for (const Hint& h : hints) {
        SCOPED_TRACE(h.what);
        (food()->*h.show)();
        kite::Sprite* shown = h.circle ? el().hintCircle : el().hintHand;
        kite::Sprite* parked = h.circle ? el().hintHand : el().hintCircle;
        EXPECT_EQ(shown->position(), h.from);
        EXPECT_EQ(parked->position(), kParked);
        EXPECT_FLOAT_EQ(parked->scaleX(), 0.4f);
        EXPECT_FLOAT_EQ(el().hintHand->scaleX(), h.mirrored ? -0.4f : 0.4f);
        seconds(h.after);
        EXPECT_NEAR(shown->position().x, h.to.x, 0.05);
        EXPECT_NEAR(shown->position().y, h.to.y, 0.05);
        if (h.circle) {
            EXPECT_NEAR(shown->scaleX(), 0.7f, 1e-3);  // the pulse's first half
        }
        if (h.after == 1) {
            // The glide hides the hand, goes back in 0.2 s and shows it again.
            EXPECT_EQ(shown->opacity(), 0);
            seconds(0.25);
            EXPECT_EQ(shown->opacity(), 255);
            EXPECT_NEAR(shown->position().x, h.from.x, 0.06f * std::abs(h.to.x - h.from.x));
        }
    }
    food()->setIndicationOutOfScreen();
    for (kite::Sprite* s : {el().hintHand, el().hintCircle}) {
        EXPECT_EQ(s->position(), kParked);
        EXPECT_EQ(s->numberOfRunningActions(), 0u);
    }
}

// --- the baby's loops ---

// A seed whose first draw modulo n is r.
uint64_t seedFor(uint32_t n, uint32_t r) {
    for (uint64_t seed = 1;; ++seed)
        if (kite::Random(seed).uniform(n) == r) return seed;
}

TEST_F(FoodScene, EachIdleDrawSetsItsAnimationAndMoodSoundAndComesBackAfterTwoAndAHalfSeconds) {
    struct Row {
        const char* animation;
        const char* sound;  // "" for none
    };
    const Row rows[] = {
        {"eyeball_rotation_happy", "eyeball_rotation_happy.mp3"},
        {"eyeball_rotation_oopps", "eyeball_rotation_ooppss.mp3"},
        {"eyeball_rotation_sad", "eyeball_rotation_sad.mp3"},
        {"happy_idle", ""},
        {"happy_idle_eyeblink", ""},
    };
    start();
    food()->stopIdleTimer();  // no neglect step in between
    for (uint32_t r = 0; r < 5; ++r) {
        SCOPED_TRACE(rows[r].animation);
        // A mood sound that the draw must stop, whatever it plays itself.
        heard.clear();
        const uint32_t before = food()->playVoice("eating animation.mp3", true);
        kite::random().seed(seedFor(5, r));
        trace->clear();
        food()->idleAnim();
        EXPECT_EQ(food()->baby()->currentAnimation(0), rows[r].animation);
        EXPECT_GE(stoppedAt(before), 0);
        std::vector<std::string> started = effectsSince(0);
        started.erase(started.begin());  // the mood sound played above
        if (*rows[r].sound) {
            ASSERT_EQ(started.size(), 1u);
            EXPECT_EQ(started[0], rows[r].sound);
            EXPECT_EQ(food()->moodEffectId(), static_cast<uint32_t>(idsOf(rows[r].sound)[0]));
        } else {
            EXPECT_TRUE(started.empty());
        }
        // The loop runs again 2.5 s later, not before.
        seconds(2.45);
        EXPECT_EQ(count("skeleton", "op", "set"), 1);
        seconds(0.1);
        EXPECT_EQ(count("skeleton", "op", "set"), 2);
    }
}

TEST_F(FoodScene, ReactionsPlayTheirAnimationsAndSoundsAndReturnToTheIdleLoop) {
    start();
    food()->stopIdleTimer();  // no neglect step in between
    // Eating: a chew sound, then the looping munch on the mood channel.
    heard.clear();
    food()->eatingAnim();
    EXPECT_EQ(food()->baby()->currentAnimation(0), "eating");
    EXPECT_EQ(effectsSince(0), (std::vector<std::string>{"eating.mp3", "eating animation.mp3"}));
    const uint32_t munch = food()->moodEffectId();
    EXPECT_EQ(munch, static_cast<uint32_t>(idsOf("eating animation.mp3")[0]));

    // Drinking leaves the munch playing.
    food()->drinkingAnim();
    EXPECT_EQ(food()->baby()->currentAnimation(0), "milk_drink");
    EXPECT_LT(stoppedAt(munch), 0);
    EXPECT_EQ(food()->moodEffectId(), munch);
    seconds(2.55);
    EXPECT_NE(food()->baby()->currentAnimation(0), "milk_drink");  // idleAnim took over

    // The reward's draw modulo 3, each with its looping sound and the burst.
    struct Row {
        const char* animation;
        const char* sound;
    };
    const Row rewards[] = {{"clapping_ani", "BABY clapping ani.mp3"},
                           {"final_happy", "final happy.mp3"},
                           {"final_happy_eyeblink", "final happy.mp3"}};
    for (uint32_t r = 0; r < 3; ++r) {
        SCOPED_TRACE(rewards[r].animation);
        kite::random().seed(seedFor(3, r));
        heard.clear();
        food()->toolCompletion();
        EXPECT_EQ(food()->baby()->currentAnimation(0), rewards[r].animation);
        EXPECT_EQ(effectsSince(0),
                  (std::vector<std::string>{"SFX_sparcle tap.mp3", rewards[r].sound}));
        ASSERT_EQ(times("particle", "file", "ToolComplateParticle.plist").size(), 1u);
        for (const Timed& h : heard) {
            if (h.event.kind != "particle") continue;
            EXPECT_NEAR(h.event.number("x"), 535.99, 1e-3);
            EXPECT_NEAR(h.event.number("y"), 438.8, 1e-3);
            EXPECT_EQ(h.event.integer("z"), 50);
        }
        seconds(2.55);
        EXPECT_NE(food()->baby()->currentAnimation(0), rewards[r].animation);
    }
}

// --- neglect ---

TEST_F(FoodScene, LeftAloneTheBabyRollsItsEyesLooksSadAndCriesUntilATouchEndsIt) {
    start();
    seconds(30);
    const std::vector<int64_t> oops = idsOf("eyeball_rotation_ooppss.mp3");
    const std::vector<int64_t> sad = idsOf("eyeball_rotation_sad.mp3");
    const std::vector<int64_t> cry = idsOf("crying anidk.m4a");
    const std::vector<double> oopsAt = times("sound", "file", "eyeball_rotation_ooppss.mp3");
    const std::vector<double> sadAt = times("sound", "file", "eyeball_rotation_sad.mp3");
    const std::vector<double> cryAt = times("sound", "file", "crying anidk.m4a");
    // The idle loop may draw an eye roll too; the neglect steps are the last ones.
    ASSERT_FALSE(oopsAt.empty());
    ASSERT_FALSE(sadAt.empty());
    ASSERT_EQ(cryAt.size(), 1u);  // the timer stops once the baby cries
    EXPECT_NEAR(oopsAt.back(), 7.5, 0.05);
    EXPECT_NEAR(sadAt.back(), 15.0, 0.05);
    EXPECT_NEAR(cryAt[0], 22.5, 0.05);
    // Each neglect voice is stopped 2.6 s after it started; the crying goes on.
    EXPECT_NEAR(stoppedAt(oops.back()), 10.1, 0.05);
    EXPECT_NEAR(stoppedAt(sad.back()), 17.6, 0.05);
    EXPECT_LT(stoppedAt(cry[0]), 0);
    EXPECT_EQ(food()->moodEffectId(), static_cast<uint32_t>(cry[0]));
    // The idle loop ran every 2.5 s until the first neglect step stopped it.
    const std::vector<double> idles = times("skeleton", "op", "set");
    ASSERT_EQ(idles.size(), 3u);
    EXPECT_NEAR(idles[1] - idles[0], 2.5, 0.02);
    EXPECT_LT(idles[2], 7.5);
    for (const char* anim : {"eyeball_rotation_oopps", "eyeball_rotation_sad", "crying_ani"}) {
        const std::vector<double> queued = times("skeleton", "anim", anim);
        ASSERT_FALSE(queued.empty()) << anim;
    }
    EXPECT_EQ(food()->baby()->currentAnimation(0), "crying_ani");
    EXPECT_EQ(food()->expressionStep(), 4);
    EXPECT_FALSE(food()->isScheduled(&ActivityLayer::Random_Expression));

    // A touch anywhere ends the crying and restarts the idle loop with "oops".
    const double touched = now();
    down({100, 600});
    EXPECT_GE(stoppedAt(cry[0]), touched);
    EXPECT_EQ(food()->expressionStep(), 1);
    EXPECT_EQ(food()->baby()->currentAnimation(0), "eyeball_rotation_oopps");
    EXPECT_EQ(effectsSince(touched), (std::vector<std::string>{"eyeball_rotation_ooppss.mp3"}));
    EXPECT_FALSE(state().oopsNext);
    up();
    // The touch end arms the neglect timer again: the next step 7.5 s later.
    const double touchEnd = now();
    seconds(7.6);
    const std::vector<double> again = times("sound", "file", "eyeball_rotation_ooppss.mp3");
    EXPECT_NEAR(again.back() - touchEnd, 7.5, 0.05);
    EXPECT_EQ(food()->expressionStep(), 2);
}

// The pending stop of a neglect voice belongs to that voice: the expression that
// follows keeps its own sound.
TEST_F(FoodScene, TheStopOfANeglectVoiceDoesNotCutTheNextExpressionsSound) {
    start();
    seconds(8);  // "oops" at 7.5 s; its voice would be stopped at 10.1 s
    const std::vector<int64_t> neglect = idsOf("eyeball_rotation_ooppss.mp3");
    ASSERT_FALSE(neglect.empty());
    const double started = now();
    down({100, 600});  // held: the neglect timer stays off
    const std::vector<int64_t> next = idsOf("eyeball_rotation_ooppss.mp3");
    ASSERT_EQ(next.size(), neglect.size() + 1);
    seconds(2.8);
    // Not at 10.1 s: the next idleAnim, 2.5 s after this one, stops it.
    EXPECT_NEAR(stoppedAt(next.back()) - started, 2.5, 0.05);
    up();
}

}  // namespace
