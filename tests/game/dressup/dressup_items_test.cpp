// The five item cycles, the hair's way back to the baby's own hair, the cap that
// cannot be dragged and the fresh start of a newly chosen cap.
#include <cstdio>
#include <string>
#include <vector>

#include "dressup_fixture.h"

namespace {

struct Cycle {
    const char* name;
    DressCategory category;
    const char* pattern;
    int items;
    const char* sound;
    const char* startPicture;
};

std::string file(const char* pattern, int n) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

class ItemCycle : public DressupTest, public ::testing::WithParamInterface<Cycle> {};

// The first tap shows item 2 (the numbers start at 1 and advance before use), the
// last item is followed by item 1 and then item 2 again.
TEST_P(ItemCycle, RunsThroughEveryItemAndStartsOver) {
    const Cycle& c = GetParam();
    start();
    EXPECT_EQ(wornFile(c.category), c.startPicture);
    EXPECT_FALSE(state().used[c.category]);
    std::vector<std::string> expected, shown;
    for (int n = 2; n <= c.items; ++n) expected.push_back(file(c.pattern, n));
    expected.push_back(file(c.pattern, 1));
    expected.push_back(file(c.pattern, 2));
    for (size_t i = 0; i < expected.size(); ++i) {
        tapButton(c.category);
        shown.push_back(wornFile(c.category));
    }
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(state().used[c.category]);
    EXPECT_EQ(played(c.sound), static_cast<int>(expected.size()));
    EXPECT_EQ(played("SFX_sparcle tap.mp3"), static_cast<int>(expected.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Categories, ItemCycle,
    ::testing::Values(
        Cycle{"cap", kCap, "Dressup_Cap_%d.png", 14, "2. sparkle for cap.mp3", "Dressup_Cap_14.png"},
        Cycle{"dress", kDress, "Dressup_Dress_%d.png", 10, "4.sparkle for dress.mp3", "Dressup_Dress_1.png"},
        Cycle{"glasses", kGlasses, "Dressup_Glass_%d.png", 11, "3. sparkle for goggle.mp3",
              "Dressup_Glass_11.png"},
        Cycle{"shoes", kShoes, "Dressup_Shoes_%d.png", 11, "4.sparkle for dress.mp3",
              "Dressup_Shoes_11.png"}),
    [](const ::testing::TestParamInfo<Cycle>& info) { return std::string(info.param.name); });

using DressupItems = DressupTest;

// Hairs 1..11, then the default hair, then hair 1 again; the overlay's default hair
// and the scene's are hidden exactly while a chosen hair is worn.
TEST_F(DressupItems, HairRunsElevenStylesThenTheBabysOwnHair) {
    start();
    kite::Sprite* hair = view()->worn(kHair);
    kite::Sprite* sceneDefault = view()->defaultHair();
    kite::Sprite* faceDefault = view()->face()->part(kFaceDefaultHair);
    ASSERT_EQ(dress, view()->face());
    EXPECT_FALSE(hair->isVisible());
    EXPECT_TRUE(sceneDefault->isVisible());
    EXPECT_TRUE(faceDefault->isVisible());
    for (int tap = 1; tap <= 13; ++tap) {
        SCOPED_TRACE("tap " + std::to_string(tap));
        tapButton(kHair);
        const bool chosen = tap != 12;
        EXPECT_EQ(hair->isVisible(), chosen);
        EXPECT_EQ(sceneDefault->isVisible(), !chosen);
        EXPECT_EQ(faceDefault->isVisible(), !chosen);
        if (chosen) {
            EXPECT_EQ(hair->file(), file("Dressup_Hair_%d.png", tap == 13 ? 1 : tap));
        }
    }
    EXPECT_EQ(played("1. sparkle for hair.mp3"), 13);
}

// Whether the cap can be dragged follows the picture it shows: the start picture
// 14 cannot, and neither can the 14 reached by the cycle.
TEST_F(DressupItems, OnlyTheCapFourteenStaysOnTheHead) {
    struct Case {
        int capTaps;
        const char* worn;
        bool drags;
    };
    const Case cases[] = {
        {0, "Dressup_Cap_14.png", false},
        {1, "Dressup_Cap_2.png", true},
        {12, "Dressup_Cap_13.png", true},
        {13, "Dressup_Cap_14.png", false},
        {14, "Dressup_Cap_1.png", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.worn + std::string(" after ") + std::to_string(c.capTaps));
        start();
        tapButton(kCap, c.capTaps);
        ASSERT_EQ(wornFile(kCap), c.worn);
        const kite::Vec2 on = cap()->position();
        down(0, on);
        EXPECT_EQ(state().draggingCap, c.drags);
        EXPECT_EQ(view()->settingsMenu()->isVisible(), !c.drags);
        move(0, {on.x + 40, on.y - 30});
        const kite::Vec2 expected = c.drags ? kite::Vec2{on.x + 40, on.y - 30} : on;
        EXPECT_FLOAT_EQ(cap()->position().x, expected.x);
        EXPECT_FLOAT_EQ(cap()->position().y, expected.y);
        up(0, {on.x + 40, on.y - 30});
        EXPECT_FALSE(state().draggingCap);
        EXPECT_TRUE(view()->settingsMenu()->isVisible());
    }
}

// A touch on a draggable cap only picks it up: no item changes, no sparkle.
TEST_F(DressupItems, PickingUpTheCapChangesNothingElse) {
    start();
    tapButton(kCap);
    const int sparkles = played("SFX_sparcle tap.mp3");
    down(0, cap()->position());
    EXPECT_TRUE(state().draggingCap);
    EXPECT_EQ(played("SFX_sparcle tap.mp3"), sparkles);
    EXPECT_EQ(wornFile(kCap), "Dressup_Cap_2.png");
}

// A newly chosen cap starts on the head, upright, at scale 1, wherever the old
// one was left.
TEST_F(DressupItems, ANewCapStartsOnTheHeadAgain) {
    start();
    tapButton(kCap);
    const kite::Vec2 home = cap()->position();
    cap()->setPosition(200, 300);
    cap()->setScale(1.3f);
    cap()->setRotation(40);
    tapButton(kCap);
    EXPECT_EQ(wornFile(kCap), "Dressup_Cap_3.png");
    EXPECT_FLOAT_EQ(cap()->position().x, 407);
    EXPECT_FLOAT_EQ(cap()->position().y, 545);
    EXPECT_FLOAT_EQ(home.x, 407);
    EXPECT_FLOAT_EQ(cap()->scale(), 1);
    EXPECT_FLOAT_EQ(cap()->rotation(), 0);
}

// Each button pulses to 0.9 and back when tapped.
TEST_F(DressupItems, AButtonPulsesWhenTapped) {
    start();
    kite::Sprite* b = view()->button(kDress);
    tapButton(kDress);
    seconds(0.13);
    EXPECT_LT(b->scale(), 0.95f);
    EXPECT_GE(b->scale(), 0.9f);
    seconds(0.3);
    EXPECT_FLOAT_EQ(b->scale(), 1);
}

}  // namespace
