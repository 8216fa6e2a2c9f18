// shell_zoom_test.cpp - design-space factors, the host's view-zoom callback and
// the menu screens' vertical zoom.
#include <climits>

#include "shell/Main_Screen.h"
#include "shell/globals.h"
#include "shell/layout.h"
#include "platform/host_callbacks.h"
#include "shell/scene_registry.h"
#include "shell_fixture.h"

namespace {

// A named array with static storage, because a string literal cannot be a template argument and
// standInScreen takes the name as one.
constexpr char kSleepingView[] = "SleepingView";

// Each side is divided by the design side of the same orientation: landscape uses 1024 x 768,
// portrait 768 x 1024. So 600 x 800 gives 600/768 and 800/1024, both 0.78125. A square window
// divides both sides by 1024, which is why 512 x 512 gives 0.5 twice.
TEST(Layout, FactorsFollowTheWindowShape) {
    struct Case {
        kite::Size win;
        float x, y;
    };
    const Case cases[] = {
        {{1024, 768}, 1, 1},    {{768, 1024}, 1, 1},      {{1024, 1024}, 1, 1},
        {{2048, 1536}, 2, 2},   {{512, 512}, 0.5f, 0.5f}, {{800, 600}, 800 / 1024.f, 600 / 768.f},
        {{600, 800}, 600 / 768.f, 800 / 1024.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.win.width << " x " << c.win.height);
        EXPECT_FLOAT_EQ(layoutFactorX(c.win), c.x);
        EXPECT_FLOAT_EQ(layoutFactorY(c.win), c.y);
    }
}

using ZoomCallback = GameTest;

// The host sends one less than the percentage wanted: "79" stores 80, and zero and negative
// numbers follow the same rule.
TEST_F(ZoomCallback, WholeNumbersSetTheScalePlusOne) {
    struct Case {
        const char* text;
        float pixels;
    };
    // The last text is the largest int, so its plus one must not be done in int arithmetic, where
    // it would overflow; the result, 2 to the 31st, is exact as a float.
    const Case cases[] = {{"79", 80}, {"99", 100}, {"0", 1}, {"-5", -4}, {"2147483647", 2147483648.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared for each case, so that the true checked below can only come from this call.
        IsScaleWithAnimation = false;
        trace->clear();
        onScaleMyView(c.text);
        EXPECT_FLOAT_EQ(ScalePixels.load(), c.pixels);
        EXPECT_TRUE(IsScaleWithAnimation.load());
        EXPECT_EQ(count("callback", "arg", c.text), 1);
        EXPECT_EQ(count("log", "text", std::string(c.text) + " View Scale"), 1);
        EXPECT_TRUE(events("error").empty());
    }
}

// A rejected text must leave both globals alone, so a bad message neither changes the zoom nor
// starts one.
TEST_F(ZoomCallback, AnythingElseChangesNothingAndSaysWhyOnOneLine) {
    constexpr const char* kEmpty = "the text is empty";
    constexpr const char* kNotWhole = "it is not a whole decimal number";
    constexpr const char* kRange = "the number is outside int range";
    struct Case {
        std::string text;
        const char* why;
        const char* shown;  // the text as the log line quotes it
    };
    // Two rows are less plain. The line break is quoted as \x0a, which keeps the report on one
    // line. The fifty sevens are already out of range before the x counts, so the range reason
    // wins, and the long text is quoted cut short.
    const Case cases[] = {
        {"", kEmpty, ""},
        {"abc", kNotWhole, "abc"},
        {"12abc", kNotWhole, "12abc"},
        {" 79", kNotWhole, " 79"},
        {"79 ", kNotWhole, "79 "},
        {"+79", kNotWhole, "+79"},
        {"-", kNotWhole, "-"},
        {"7.9", kNotWhole, "7.9"},
        {"1e3", kNotWhole, "1e3"},
        {"2147483648", kRange, "2147483648"},
        {"-2147483649", kRange, "-2147483649"},
        {"99999999999999999999", kRange, "99999999999999999999"},
        {"79\nScaleMyView 99", kNotWhole, "79\\x0aScaleMyView 99"},
        {std::string(50, '7') + "x", kRange, "7777777777777777777777777777777777777777..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScalePixels = 100.0f;
        IsScaleWithAnimation = false;
        trace->clear();
        onScaleMyView(c.text);
        EXPECT_FLOAT_EQ(ScalePixels.load(), 100.0f);
        EXPECT_FALSE(IsScaleWithAnimation.load());
        ASSERT_EQ(events("error").size(), 1u);
        EXPECT_EQ(events("error")[0].str("text"),
                  std::string("ScaleMyView: ignored \"") + c.shown + "\": " + c.why);
        EXPECT_TRUE(logLines().empty());
    }
}

// Reads the layer's edges in world coordinates, so the tests can tell a zoom about the top edge
// from one about the centre or the bottom.
class Zoom : public GameTest {
protected:
    kite::Layer* layer() { return screen(); }
    // The layer's top edge and its bottom in design space.
    float top() { return layer()->convertToWorldSpace({0, 768}).y; }
    float bottom() { return layer()->convertToWorldSpace({0, 0}).y; }
};

// A value already waiting when a menu screen is built is applied during its set-up, and the flag
// is cleared so that the same value is not animated afterwards.
TEST_F(Zoom, MenuScreensStartAtTheCurrentScale) {
    for (const char* name : {"Main_Screen", "Level_Screen"}) {
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        // Both globals must be set before show(), since the set-up reads them; 70 is a percentage
        // and becomes 0.7.
        ScalePixels = 70.0f;
        IsScaleWithAnimation = true;
        show(name);
        EXPECT_FLOAT_EQ(layer()->scaleY(), 0.7f);
        EXPECT_FLOAT_EQ(layer()->scaleX(), 1.0f);
        EXPECT_FALSE(IsScaleWithAnimation.load()) << "the set-up took it";
        EXPECT_EQ(layer()->numberOfRunningActions(), 0u) << "no animation";
        EXPECT_FLOAT_EQ(top(), 768.0f);
    }
}

TEST_F(Zoom, HostValueAnimatesTheTitleAboutItsTopEdge) {
    struct Case {
        const char* text;
        float scale;
    };
    for (const Case& c : {Case{"79", 0.8f}, Case{"99", 1.0f}}) {
        SCOPED_TRACE(c.text);
        TearDown();
        SetUp();
        show("Main_Screen");
        onScaleMyView("49");  // start from 0.5 so that "99" moves too
        // One frame to notice the flag and 30 for the animation, half a second at 60 frames a
        // second. The steps below add up to the same: 1 + 14 + 16.
        frames(31);
        ASSERT_FLOAT_EQ(layer()->scaleY(), 0.5f);

        onScaleMyView(c.text);
        frames(1);
        EXPECT_FALSE(IsScaleWithAnimation.load());
        frames(14);  // halfway
        EXPECT_GT(layer()->scaleY(), 0.5f);
        EXPECT_LT(layer()->scaleY(), c.scale);
        EXPECT_FLOAT_EQ(top(), 768.0f);
        frames(16);
        EXPECT_FLOAT_EQ(layer()->scaleY(), c.scale);
        EXPECT_FLOAT_EQ(layer()->scaleX(), 1.0f);
        EXPECT_FLOAT_EQ(top(), 768.0f);
        // With the top fixed, the bottom rises by what the height loses: at 0.8 it stands at
        // 153.6, at 1.0 back at 0.
        EXPECT_FLOAT_EQ(bottom(), 768.0f * (1 - c.scale));
    }
}

TEST_F(Zoom, TapsHitButtonsWhereTheZoomedScreenDrawsThem) {
    REQUIRE_ASSETS();
    show("Main_Screen");
    onScaleMyView("59");
    // Long enough for both the zoom and the play button's 3 s slide-in to end, so the positions
    // read next stay put.
    seconds(4.0);
    Main_Screen* title = screen<Main_Screen>();
    ASSERT_FLOAT_EQ(layer()->scaleY(), 0.6f);
    const kite::Vec2 drawn = centre(*title->playButton());
    const kite::Vec2 unzoomed = title->playButton()->position();
    // At 0.6 a point at height 178 is drawn at 768 * 0.4 + 178 * 0.6 = 414.
    ASSERT_GT(drawn.y - unzoomed.y, 50.0f) << "the zoom moved it up";
    trace->clear();
    // The miss has to come first: a hit on the play button turns the title's touches off.
    tap(unzoomed);
    EXPECT_EQ(played("SFX_sparcle tap.mp3"), 0);
    tap(drawn);
    EXPECT_EQ(played("SFX_sparcle tap.mp3"), 1);
}

TEST_F(Zoom, AValueArrivingDuringAnActivityWaitsForTheNextMenuScreen) {
    // A screen that is not a menu: it never zooms.
    const ScopedScreen sleeping("SleepingView", standInScreen<kSleepingView>);
    show("SleepingView");
    onScaleMyView("79");
    // Far longer than the animation takes, so an unchanged scale means it never began.
    seconds(1.0);
    EXPECT_FLOAT_EQ(layer()->scaleY(), 1.0f) << "activities are not zoomed";
    // Still set, which is how the value reaches the next menu screen.
    EXPECT_TRUE(IsScaleWithAnimation.load());

    kite::Director::instance().replaceScene(createScreen("Level_Screen"));
    frames(1);
    EXPECT_FLOAT_EQ(layer()->scaleY(), 0.8f) << "applied at once";
    EXPECT_EQ(layer()->numberOfRunningActions(), 0u) << "without animation";
    EXPECT_FALSE(IsScaleWithAnimation.load());
}

}  // namespace
