// food_tools_test.cpp - the feeding tools: their turn and the refusals, the spoon's
// scoop, spoonful, refill and way home, the end of the spoon phase, the bottle's and
// the glass's drink with their frames and prompts, and the tissue's 51 wipe moves.
#include "audio/audio.h"
#include "core/menu.h"
#include "food_fixture.h"
#include "skeleton/skeleton_node.h"
#include "utils/SkeletonSprite.h"

namespace {

using kite::Vec2;
using FoodTools = FoodTest;

void expectNear(Vec2 got, Vec2 want, float tolerance = 0.05f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
}

// --- turns ---

TEST_F(FoodTools, EachToolWaitsForItsTurnAndIsRefusedOutOfIt) {
    struct Stage {
        const char* reached;
        std::vector<const char*> refused;  // the tools touched in vain
        const char* taken;                 // the one that may be picked up
    };
    const Stage stages[] = {
        {"start", {"bottle", "glass", "tissue"}, "spoon"},
        {"spoon done", {"spoon", "glass", "tissue"}, "bottle"},
        {"milk done", {"spoon", "bottle", "tissue"}, "glass"},
        {"glass done", {"spoon", "bottle", "glass"}, "tissue"},
    };
    auto tool = [this](const std::string& name) -> kite::Sprite* {
        if (name == "spoon") return el().spoon;
        if (name == "bottle") return el().bottle;
        if (name == "glass") return el().glass;
        return el().tissue;
    };
    // The tissue's home while it is still put away at scale 0.
    auto where = [&](const std::string& name) {
        return name == "tissue" && state().glassDone == false ? Vec2{395.27f, 202.25f}
                                                              : at(tool(name));
    };
    startPlaying();
    for (const Stage& stage : stages) {
        if (std::string(stage.reached) == "spoon done") {
            for (int i = 0; i < 3; ++i) spoonful();
            seconds(0.5);
        }
        if (std::string(stage.reached) == "milk done") drink(el().bottle);
        if (std::string(stage.reached) == "glass done") {
            drink(el().glass);
            seconds(2.1);
        }
        ASSERT_TRUE(state().touchAllowed) << stage.reached;
        for (const char* name : stage.refused) {
            SCOPED_TRACE(std::string(stage.reached) + ": " + name);
            if (std::string(name) != "tissue") {
                EXPECT_EQ(tool(name)->opacity(), kDimmed);
            }
            const Vec2 before = tool(name)->position();
            trace->clear();
            down(where(name));
            EXPECT_EQ(played("tap button.mp3"), 0);
            EXPECT_EQ(state().draggedNode, nullptr);
            EXPECT_TRUE(state().touchAllowed);
            move({600, 600});
            up();
            EXPECT_EQ(tool(name)->position(), before);
        }
        SCOPED_TRACE(std::string(stage.reached) + " takes " + stage.taken);
        trace->clear();
        down(where(stage.taken));
        EXPECT_EQ(played("tap button.mp3"), 1);
        EXPECT_EQ(state().draggedNode, tool(stage.taken));
        EXPECT_FALSE(state().touchAllowed);
        EXPECT_FALSE(food()->settingsMenu()->isVisible());
        up();  // released on the spot: it goes home
        seconds(0.6);
        EXPECT_TRUE(food()->settingsMenu()->isVisible());
        EXPECT_TRUE(state().touchAllowed);
    }
}

// --- the spoon ---

TEST_F(FoodTools, TheSpoonScoopsFromTheBowlAndFeedsTheBaby) {
    startPlaying();
    kite::Sprite* spoon = el().spoon;
    const Vec2 grip = at(spoon);
    down(grip);
    EXPECT_EQ(spoon->zOrder(), 20);
    EXPECT_FLOAT_EQ(spoon->rotation(), 0);
    expectNear(spoon->position(), grip);
    EXPECT_EQ(el().hintCircle->position(), (Vec2{512.49f, 310}));  // pulsing over the bowl
    EXPECT_EQ(el().hintCircle->numberOfRunningActions(), 1u);

    move({600, 300});  // the spoon hangs left of and below the finger
    expectNear(spoon->position(), {550, 270});
    EXPECT_FALSE(state().spoonLoaded);

    const Vec2 scoop = inside(kScoopZone);
    const double scoopAt = now();
    move(scoop);
    EXPECT_TRUE(state().spoonLoaded);
    EXPECT_EQ(state().draggedNode, nullptr);  // the spoon leaves the finger to scoop
    EXPECT_EQ(el().hintCircle->position(), kParked);
    ASSERT_EQ(times("sound", "file", "spoon scoop in food.mp3").size(), 1u);
    move({700, 700});  // moves while it scoops do not carry it
    seconds(0.62);
    EXPECT_EQ(el().spoonFoodUpper->opacity(), 255);
    EXPECT_EQ(el().spoonFoodLower->opacity(), 255);
    EXPECT_EQ(el().rimFood->opacity(), 255);  // the first scoop leaves the rim full
    seconds(0.32);
    // Back at the finger point of the scooping move, in the hand again.
    expectNear(spoon->position(), scoop);
    EXPECT_EQ(state().draggedNode, spoon);
    EXPECT_EQ(spoon->zOrder(), 10);
    EXPECT_FLOAT_EQ(el().hintHand->scaleX(), -0.4f);  // the mirrored hand points at the mouth
    EXPECT_NEAR(el().hintHand->position().x, 465.15f, 25);

    heard.clear();
    const double fedAt = now();
    move(inside(kMouthZone));
    EXPECT_EQ(state().eatenCount, 1);
    EXPECT_FALSE(state().spoonDragging);
    EXPECT_EQ(state().draggedNode, nullptr);
    EXPECT_EQ(effectsSince(0), (std::vector<std::string>{"eating.mp3", "eating animation.mp3"}));
    EXPECT_EQ(food()->baby()->currentAnimation(0), "eating");
    seconds(0.62);
    EXPECT_EQ(el().smear->opacity(), 255);
    EXPECT_EQ(el().spoonFoodUpper->opacity(), 0);
    EXPECT_EQ(el().spoonFoodLower->opacity(), 0);
    seconds(0.3);
    // 0.9 s after the spoonful the spoon lies at its rest again and bounces.
    EXPECT_GT(now() - fedAt, 0.9);
    EXPECT_LT(scoopAt, fedAt);
    EXPECT_FALSE(state().spoonLoaded);
    EXPECT_EQ(spoon->zOrder(), 8);
    EXPECT_FLOAT_EQ(spoon->rotation(), 30);
    EXPECT_EQ(spoon->numberOfRunningActions(), 1u);
    EXPECT_TRUE(state().touchAllowed);
    EXPECT_TRUE(food()->settingsMenu()->isVisible());
    up();
    EXPECT_EQ(state().eatenCount, 1);
}

// A full spoon let go outside the mouth goes home empty, the rim fills again, and
// the next spoonful needs a new scoop.
TEST_F(FoodTools, AFullSpoonLetGoElsewhereGoesHomeAndTheRimFillsAgain) {
    struct Case {
        int eatenBefore;
        int rimAfterScoop;  // the third scoop takes the rim's food
    };
    for (const Case c : {Case{0, 255}, Case{2, 0}}) {
        SCOPED_TRACE(c.eatenBefore);
        kite::Director::instance().reset();
        startPlaying();
        for (int i = 0; i < c.eatenBefore; ++i) spoonful();
        down(at(el().spoon));
        move(inside(kScoopZone));
        seconds(1);
        EXPECT_EQ(el().rimFood->opacity(), c.rimAfterScoop);
        move({400, 600});
        up();
        EXPECT_FALSE(state().spoonLoaded);
        expectNear(el().spoon->position(), {659, 170.32f}, 8);  // its first hop has begun
        EXPECT_FLOAT_EQ(el().spoon->rotation(), 30);
        EXPECT_EQ(el().spoon->zOrder(), 8);
        EXPECT_EQ(el().spoonFoodUpper->opacity(), 0);
        EXPECT_EQ(el().spoonFoodLower->opacity(), 0);
        EXPECT_EQ(el().rimFood->opacity(), 255);
        EXPECT_EQ(el().spoon->numberOfRunningActions(), 1u);  // bouncing again
        EXPECT_TRUE(state().touchAllowed);

        // Straight to the mouth without a scoop: nothing is eaten.
        const size_t munches = idsOf("eating.mp3").size();
        down(at(el().spoon));
        move(inside(kMouthZone));
        seconds(0.5);
        EXPECT_EQ(state().eatenCount, c.eatenBefore);
        EXPECT_EQ(idsOf("eating.mp3").size(), munches);
        up();
    }
}

TEST_F(FoodTools, TheThirdSpoonfulEndsTheSpoonPhaseAndLightsTheBottle) {
    startPlaying();
    spoonful();
    spoonful();
    down(at(el().spoon));
    move(inside(kScoopZone));
    seconds(1);
    move(inside(kMouthZone));
    EXPECT_EQ(state().eatenCount, 3);
    seconds(0.84);
    EXPECT_FALSE(state().spoonDone);
    EXPECT_EQ(el().spoon->zOrder(), 10);  // as the scoop left it
    const size_t sparkles = idsOf("SFX_sparcle tap.mp3").size();
    const double doneAt = now();
    seconds(0.05);  // 0.87 s after the spoonful
    EXPECT_TRUE(state().spoonDone);
    EXPECT_TRUE(state().touchAllowed);
    EXPECT_EQ(idsOf("SFX_sparcle tap.mp3").size(), sparkles + 1);
    EXPECT_EQ(times("particle", "file", "ToolComplateParticle.plist").size(), 1u);
    // The spoon is back at its rest, under the bowl's front, and stays there: the
    // SpoonEnded that was still due was cancelled with its actions.
    EXPECT_EQ(el().spoon->position(), (Vec2{659, 170.32f}));
    EXPECT_FLOAT_EQ(el().spoon->rotation(), 30);
    EXPECT_EQ(el().spoon->zOrder(), 8);
    EXPECT_EQ(el().spoon->numberOfRunningActions(), 0u);
    for (const kite::Sprite* s : {el().bowl, el().bowlFront, el().bowlShadow, el().bowlFood,
                                  el().bowlFoodLower, el().spoon})
        EXPECT_EQ(s->opacity(), kDimmed) << s->displayName();
    EXPECT_EQ(el().spoonFoodUpper->opacity(), 0);
    EXPECT_EQ(el().spoonFoodLower->opacity(), 0);
    for (const kite::Sprite* s : {el().bottle, el().bottleTeat, el().bottleMilk, el().bottleShine})
        EXPECT_EQ(s->opacity(), 255) << s->displayName();
    EXPECT_EQ(el().bottle->numberOfRunningActions(), 1u);  // pulsing
    const std::vector<int64_t> thanks = idsOf("thank you so much .mp3");
    ASSERT_EQ(thanks.size(), 1u);
    EXPECT_EQ(state().promptEffectId, static_cast<uint32_t>(thanks[0]));
    EXPECT_GE(stoppedAt(idsOf("feed him some food .mp3")[0]), doneAt);
    seconds(0.52);
    EXPECT_NEAR(el().hintHand->position().x, 378.24f, 15);  // the bottle's hint, gliding
    up();
    seconds(0.2);
    EXPECT_EQ(el().spoon->zOrder(), 8);
}

// --- bottle and glass ---

TEST_F(FoodTools, TheBottleAndTheGlassGiveOneDrinkEachFrameByFrame) {
    struct Row {
        const char* what;
        kite::Sprite* FoodElements::*tool;
        kite::Sprite* FoodElements::*atMouth;
        kite::Sprite* FoodElements::*hidden;
        const char* picture;  // the tool's own picture, kept while it drinks
        const char* frames;
        std::vector<std::string> prompts;  // one of these at the first pick-up
        std::vector<std::string> sips;     // after the prompt, in order
        Vec2 mouth, afterDrink, home;
        kite::Sprite* FoodElements::*next;  // lit when done
    };
    const Row rows[] = {
        {"bottle", &FoodElements::bottle, &FoodElements::bottleAtMouth, &FoodElements::bottleShine,
         "Food_View_1.png", "Food_View_milkBottle%d.png", {"feed him some milk .mp3"},
         {"milk suck.mp3"}, {554.96f, 405.89f}, {537.94f, 313.07f}, {291, 281.13f},
         &FoodElements::glass},
        {"glass", &FoodElements::glass, &FoodElements::glassAtMouth, &FoodElements::glassShadow,
         "Food_View_glass.png", "Food_View_G%d.png",
         {"baby is thirsty give some water .mp3", "give some water.mp3"}, {"drink.mp3"},
         {533.89f, 372.98f}, {535.02f, 333.01f}, {760.7f, 286.07f}, &FoodElements::tissue},
    };
    startPlaying();
    for (int i = 0; i < 3; ++i) spoonful();
    seconds(0.5);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        kite::Sprite* tool = el().*r.tool;
        kite::Sprite* atMouth = el().*r.atMouth;
        const double pickedAt = now();
        down(at(tool));
        EXPECT_EQ(tool->zOrder(), 20);
        EXPECT_EQ((el().*r.hidden)->opacity(), 0);
        EXPECT_EQ(state().drinkFrame, 1);
        const std::vector<std::string> spoken = effectsSince(pickedAt);
        ASSERT_EQ(spoken.size(), 2u);
        EXPECT_EQ(spoken[0], "tap button.mp3");
        EXPECT_NE(std::find(r.prompts.begin(), r.prompts.end(), spoken[1]), r.prompts.end());
        const int64_t prompt = idsOf(spoken[1]).back();
        EXPECT_EQ(state().promptEffectId, static_cast<uint32_t>(prompt));

        const Vec2 drinkAt = inside(kDrinkZone);
        const double drankAt = now();
        move(drinkAt);
        EXPECT_EQ(effectsSince(drankAt), r.sips);
        EXPECT_EQ(food()->baby()->currentAnimation(0), "milk_drink");
        EXPECT_EQ(tool->position(), kOffScreen);
        EXPECT_EQ(atMouth->position(), r.mouth);
        EXPECT_EQ(state().draggedNode, nullptr);
        // Four drink steps, 0.2 s apart; only the picture at the mouth changes.
        for (int frame = 2; frame <= 5; ++frame) {
            seconds(0.2);
            char name[64];
            std::snprintf(name, sizeof name, r.frames, frame);
            EXPECT_EQ(static_cast<kite::Sprite*>(atMouth)->file(), name);
            EXPECT_EQ(tool->file(), r.picture);
        }
        // The fourth step finishes the tool: praise, and the next prompt stops this one.
        EXPECT_EQ(times("sound", "file", "thank you so much .mp3").size(), r.next == &FoodElements::glass ? 2u : 3u);
        EXPECT_NEAR(stoppedAt(prompt), times("sound", "file", "thank you so much .mp3").back(), 1e-9);
        EXPECT_EQ(tool->opacity(), kDimmed);
        seconds(0.12);  // 0.9 s: the picture at the mouth leaves, the tool comes back
        EXPECT_EQ(atMouth->position(), kOffScreen);
        // From far off-screen: float precision there is half a unit.
        expectNear(tool->position(), r.afterDrink, 0.5f);
        seconds(0.65);  // 1 s: it goes home in 0.5 s
        expectNear(tool->position(), r.home);
        EXPECT_EQ(tool->zOrder(), 10);
        EXPECT_TRUE(state().touchAllowed);
        up();
        seconds(0.1);
        EXPECT_EQ((el().*r.hidden)->opacity(), 255);
        if (r.next == &FoodElements::glass) {
            EXPECT_EQ(el().glass->opacity(), 255);
            EXPECT_EQ(el().glass->numberOfRunningActions(), 1u);  // pulsing
        } else {
            EXPECT_TRUE(state().glassDone);
            seconds(2);
            EXPECT_FLOAT_EQ(el().tissue->scaleX(), 1);  // grown in after 1 s + 1 s
        }
    }
}

TEST_F(FoodTools, ABottleLetGoOutsideTheDrinkZoneGoesHomeAndItsHintComesBack) {
    startPlaying();
    for (int i = 0; i < 3; ++i) spoonful();
    seconds(0.7);
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(visit);
        const double pickedAt = now();
        down(at(el().bottle));
        move({420, 520});
        up();
        EXPECT_FALSE(state().milkDone);
        EXPECT_EQ(el().hintHand->position(), kParked);
        seconds(0.55);
        expectNear(el().bottle->position(), {291, 281.13f});
        EXPECT_EQ(el().bottle->zOrder(), 10);
        EXPECT_TRUE(state().touchAllowed);
        seconds(0.1);  // 0.6 s after the release the hint glides again
        EXPECT_NE(el().hintHand->position(), kParked);
        // The prompt is spoken at the first pick-up only.
        const std::vector<std::string> heardNow = effectsSince(pickedAt);
        EXPECT_EQ(std::count(heardNow.begin(), heardNow.end(), "feed him some milk .mp3"),
                  visit == 1 ? 1 : 0);
    }
}

// --- the tissue ---

TEST_F(FoodTools, FiftyOneWipeMovesTakeTheSmearOffAndTheRubbingSoundKeepsItsPace) {
    startPlaying();
    feedUpToTheTissue();
    ASSERT_TRUE(state().glassDone);
    ASSERT_EQ(el().smear->opacity(), 255);
    const double wipeFrom = now();
    wipe(10);
    EXPECT_EQ(el().smear->opacity(), 205);
    // Moves beside the mouth leave the smear as it is.
    move({200, 500});
    move({220, 500});
    EXPECT_EQ(el().smear->opacity(), 205);
    const kite::Vec2 mouth = inside(kWipeZone);
    for (int i = 10; i < 50; ++i) move({mouth.x + static_cast<float>(i % 2), mouth.y - 80});
    EXPECT_EQ(el().smear->opacity(), 5);
    EXPECT_FALSE(state().tissueDone);
    // The rubbing sound at most once every 0.7 s.
    const std::vector<double> rubs = times("sound", "file", "towel.mp3");
    ASSERT_GE(rubs.size(), 2u);
    EXPECT_NEAR(rubs[0], wipeFrom, 0.05);
    for (size_t i = 1; i < rubs.size(); ++i) EXPECT_GE(rubs[i] - rubs[i - 1], 0.7 - 1e-6);
    EXPECT_LE(rubs.size(), static_cast<size_t>((now() - wipeFrom) / 0.7) + 1);

    move({mouth.x, mouth.y - 80});  // the 51st
    EXPECT_EQ(el().smear->opacity(), 0);
    EXPECT_TRUE(state().tissueDone);
    EXPECT_EQ(state().draggedNode, nullptr);
    EXPECT_FALSE(food()->isTouchEnabled());
    EXPECT_GE(stoppedAt(idsOf("towel.mp3").back()), 0);
    const std::vector<std::string> prompts = effectsSince(wipeFrom - 1);
    EXPECT_EQ(std::count(prompts.begin(), prompts.end(), "clean the mouth .mp3") +
                  std::count(prompts.begin(), prompts.end(), "wipe the mouth .mp3"),
              1);
    // The used tissue goes home, shrinks away turning and leaves the screen.
    seconds(1.6);
    EXPECT_FLOAT_EQ(el().tissue->scaleX(), 0);
    EXPECT_EQ(el().tissue->position(), kOffScreen);
}

}  // namespace
