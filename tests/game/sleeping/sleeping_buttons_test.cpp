// sleeping_buttons_test.cpp - the three buttons: their cycles (toy 1..5 and none,
// carousel 1..5 and none, sheet 1..5), what every press does first, the sounds and
// sparkles of a press, the praise each button may speak; the taps on the shaker
// toy and the carousel, at most once a second and never on a hidden one.
#include <functional>
#include <set>

#include "skeleton/skeleton_node.h"
#include "sleeping_fixture.h"

namespace {

using Ops = std::vector<std::string>;
using SleepingButtons = SleepingTest;

// Longer than the 0.3 s pulse of a pressed button, so the next press finds the button back at full
// size.
constexpr double kBetweenPresses = 0.4;

// The traces print these as numbers: 0 is the shaker, 1 the carousel, 2 the sheet.
enum Button { kShaker, kCarousel, kSheet };

// The sheet is the default branch, so a value added to Button would silently get the bed button.
const kite::Sprite* buttonOf(const SleepingView& v, Button b) {
    switch (b) {
    case kShaker: return v.shakerButton();
    case kCarousel: return v.carouselButton();
    default: return v.bedButton();
    }
}

// The carousels on the layer (there is never more than one).
std::vector<kite::SkeletonNode*> carousels(const kite::Layer& layer) {
    std::vector<kite::SkeletonNode*> out;
    // The cast is unchecked and rests on the name: a child whose name starts with "hanger_" has to
    // be a skeleton node.
    for (kite::Node* n : layer.children())
        if (n->displayName().starts_with("hanger_")) out.push_back(static_cast<kite::SkeletonNode*>(n));
    return out;
}

class Buttons : public SleepingTest {
protected:
    // Asks the view for the button at each press and also waits after the last one. With n at 0
    // nothing is pressed, which the rows with no earlier presses use.
    void pressTimes(Button b, int n) {
        for (int i = 0; i < n; ++i) {
            press(buttonOf(*view(), b));
            seconds(kBetweenPresses);
        }
    }
    // The effects started from `from` on whose file is one of `files`, in order.
    Ops startedOf(double from, const std::set<std::string>& files) const {
        Ops out;
        // "start " is six characters long, so substr(6) leaves the bare file name. Files outside
        // the set are dropped and repeats are kept, which lets a test look at the click and the
        // sparkle without the speech around them.
        for (const SoundOp& op : soundOps(from))
            if (op.what.starts_with("start ") && files.contains(op.what.substr(6))) out.push_back(op.what.substr(6));
        return out;
    }
};

TEST_F(Buttons, EachButtonCyclesThroughItsStates) {
    struct Case {
        Button button;
        int presses;
        int index;          // the button's index after the presses
        const char* shown;  // the toy's or sheet's picture, the carousel's skeleton; "" for none
        kite::Vec2 at;      // where a carousel hangs
    };
    // Each row counts from index 1. One press gives 2, five give 6, the empty state of the shaker
    // and the carousel, and six come back to 1. The sheet has no empty state, so its fifth press
    // already gives 1 and its sixth 2.
    const Case cases[] = {
        {kShaker, 1, 2, "Sleeping_Toy_2.png", {}},
        {kShaker, 4, 5, "Sleeping_Toy_5.png", {}},
        {kShaker, 5, 6, "", {}},
        {kShaker, 6, 1, "Sleeping_Toy_1.png", {}},
        {kCarousel, 1, 2, "hanger_2.json", {495, 514}},
        {kCarousel, 2, 3, "hanger_3.json", {495, 575}},
        {kCarousel, 3, 4, "hanger_4.json", {495, 537}},
        {kCarousel, 4, 5, "hanger_5.json", {495, 492}},
        {kCarousel, 5, 6, "", {}},
        {kCarousel, 6, 1, "hanger_1.json", {495, 437}},
        {kSheet, 1, 2, "Sleeping_BedSheet_2.png", {}},
        {kSheet, 4, 5, "Sleeping_BedSheet_5.png", {}},
        {kSheet, 5, 1, "Sleeping_BedSheet_1.png", {}},
        {kSheet, 6, 2, "Sleeping_BedSheet_2.png", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.button) + ", " + std::to_string(c.presses) + " presses");
        startGrown();
        pressTimes(c.button, c.presses);
        const SleepingView& v = *view();
        const SleepingState& s = state();
        const std::string shown = c.shown;
        switch (c.button) {
        case kShaker:
            EXPECT_EQ(s.shakerIndex, c.index);
            // The empty shaker state hides the toy and keeps its node, so the picture is compared
            // only while it shows. The carousel differs: its node is gone from the layer.
            EXPECT_EQ(v.shakerToy()->isVisible(), !shown.empty());
            if (!shown.empty()) {
                EXPECT_EQ(v.shakerToy()->file(), shown);
            }
            EXPECT_TRUE(s.shakerChosen);
            break;
        case kCarousel: {
            EXPECT_EQ(s.carouselIndex, c.index);
            const std::vector<kite::SkeletonNode*> hung = carousels(v);
            // Fatal, since hung[0] is read below. It also catches an old carousel left hanging
            // beside the new one.
            ASSERT_EQ(hung.size(), shown.empty() ? 0u : 1u);
            EXPECT_EQ(v.carousel(), shown.empty() ? nullptr : hung[0]);
            if (!shown.empty()) {
                const kite::SkeletonNode* h = hung[0];
                EXPECT_EQ(h->displayName(), shown);
                EXPECT_EQ(h->position(), c.at);
                EXPECT_EQ(h->zOrder(), 10);
                EXPECT_FLOAT_EQ(h->scaleX(), 1);
                EXPECT_FLOAT_EQ(h->timeScale(), 0.5f);
                // The animation bears the name of the skeleton file without its extension, such as
                // "hanger_2" for index 2.
                EXPECT_EQ(h->currentAnimation(0), "hanger_" + std::to_string(c.index));
            }
            EXPECT_TRUE(s.carouselChosen);
            break;
        }
        case kSheet:
            EXPECT_EQ(s.sheetIndex, c.index);
            EXPECT_EQ(v.bedSheet()->file(), shown);
            EXPECT_FLOAT_EQ(v.bedSheet()->scaleX(), 0.95f);
            EXPECT_TRUE(s.bedChanged);
            break;
        }
    }
}

TEST_F(Buttons, APressSoundsSparklesAndPulsesAndAnEmptyStateOnlyClicks) {
    struct Case {
        Button button;
        int earlier;        // presses before the one checked
        Ops heard;          // of the click and the sparkle, in order
        kite::Vec2 sparkle; // where the sparkles burst; none when `heard` is one click
        float sparkleScale;
    };
    // Four earlier presses make the checked one the fifth, which empties the shaker or the
    // carousel and only clicks; the sheet wraps to its first picture and still sparkles. A
    // carousel sparkles where the new one hangs: after two earlier presses that is hanger_4 at
    // 495, 537. It also clicks before it sparkles, while the other two sparkle first.
    const Case cases[] = {
        {kShaker, 0, {"SFX_sparcle tap.mp3", "tap button.mp3"}, {351, 410}, 0.5f},
        {kShaker, 4, {"tap button.mp3"}, {}, 0},
        {kCarousel, 0, {"tap button.mp3", "SFX_sparcle tap.mp3"}, {495, 514}, 1.25f},
        {kCarousel, 2, {"tap button.mp3", "SFX_sparcle tap.mp3"}, {495, 537}, 1.25f},
        {kCarousel, 4, {"tap button.mp3"}, {}, 0},
        {kSheet, 0, {"SFX_sparcle tap.mp3", "tap button.mp3"}, {625, 384}, 1.25f},
        {kSheet, 4, {"SFX_sparcle tap.mp3", "tap button.mp3"}, {625, 384}, 1.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.button) + " after " + std::to_string(c.earlier));
        startGrown();
        pressTimes(c.button, c.earlier);
        seconds(3);  // reactions of the earlier presses are over
        // Taken before the press, so that its sounds and particles fall inside the span that is
        // checked.
        const double at = now();
        const kite::Sprite* button = buttonOf(*view(), c.button);
        press(button);
        // Every press starts by stopping every effect.
        const std::vector<SoundOp> ops = soundOps(at);
        ASSERT_FALSE(ops.empty());
        EXPECT_EQ(ops.front().what, "stopall");
        EXPECT_EQ(startedOf(at, {"SFX_sparcle tap.mp3", "tap button.mp3"}), c.heard);
        const std::vector<Timed> bursts = since(at, "particle");
        // A single expected sound marks the empty state; the sparkle fields of such a row are not
        // read.
        if (c.heard.size() == 1) {
            EXPECT_TRUE(bursts.empty());
            // The count shows that an empty state brings no praise and no reaction sound either.
            EXPECT_EQ(ops.size(), 2u) << "only the click after the stop";
        } else {
            ASSERT_EQ(bursts.size(), 1u);
            EXPECT_EQ(bursts[0].event.str("file"), "clean.plist");
            EXPECT_DOUBLE_EQ(bursts[0].event.number("x"), c.sparkle.x);
            EXPECT_DOUBLE_EQ(bursts[0].event.number("y"), c.sparkle.y);
            EXPECT_EQ(bursts[0].event.integer("z"), 50);
            EXPECT_FLOAT_EQ(view()->cleanParticles()->scaleX(), c.sparkleScale);
        }
        // The pulse: down to 0.9 and back, 0.15 s each way.
        seconds(0.15 - kFrame);
        // The press has used one frame and the wait adds eight, which makes nine frames, or 0.15
        // s: the lowest point of the pulse.
        EXPECT_NEAR(button->scaleX(), 0.9f, 0.01f);
        seconds(0.15);
        EXPECT_FLOAT_EQ(button->scaleX(), 1);
        EXPECT_FLOAT_EQ(button->scaleY(), 1);
    }
}

TEST_F(Buttons, EveryPressWakesTheRockingAndStartsTheCountAgain) {
    for (Button b : {kShaker, kCarousel, kSheet}) {
        SCOPED_TRACE("button " + std::to_string(b));
        startGrown();
        // Four presses bring the index to 5, and the next one goes to the empty state. The sheet
        // has none and needs no preparation.
        if (b != kSheet) pressTimes(b, 4);  // so that the next press empties it
        seconds(3);
        rocks(5);
        ASSERT_TRUE(view()->asleep());
        // A sleeping view has stopped its update, so waking has to schedule it again; this makes
        // sure the later check does not pass merely because the update never stopped.
        ASSERT_FALSE(view()->isScheduled(&SleepingView::update));
        seconds(2);
        // The sleep particles must be at full size first, or the 0 expected after the press would
        // prove nothing.
        ASSERT_FLOAT_EQ(view()->sleepParticles()->scaleX(), 1);
        // Even the press that empties the shaker or the carousel wakes it.
        press(buttonOf(*view(), b));
        // No time is stepped between the press and these checks, so the waking must take effect at
        // once and not through an action that runs over later frames.
        EXPECT_EQ(state().rockCount, 0);
        EXPECT_FALSE(view()->asleep());
        EXPECT_FLOAT_EQ(view()->tiltHint()->scaleX(), 1);
        EXPECT_FLOAT_EQ(view()->sleepParticles()->scaleX(), 0);
        EXPECT_TRUE(view()->isScheduled(&SleepingView::update));
        // Falling asleep is kept in two places: asleep() is the present state and ends with the
        // press, while this flag records that it has happened.
        EXPECT_TRUE(state().rockedToSleep) << "the flag stays set";
    }
    // A press between rocks starts the count again from 0.
    startGrown();
    seconds(3);
    rocks(3);
    // Three rocks are short of the five that put the baby to sleep above, so this covers a count
    // that is cut off halfway.
    ASSERT_EQ(state().rockCount, 3);
    press(view()->bedButton());
    EXPECT_EQ(state().rockCount, 0);
}

TEST_F(Buttons, TheToysAndTheCarouselPraiseFromThreePhrasesTheSheetFromFive) {
    const std::set<std::string> praise = {
        "SleepingView_baby likes it .mp3", "SleepingView_good choice .mp3", "SleepingView_great 1 .mp3",
        "SleepingView_nice color .mp3", "SleepingView_looks so colorful .mp3"};
    const std::set<std::string> firstThree = {"SleepingView_baby likes it .mp3", "SleepingView_good choice .mp3",
                                              "SleepingView_great 1 .mp3"};
    struct Case {
        Button button;
        std::set<std::string> heard;
        double expected;  // praises in 90 presses: rows / 15 of the presses that show something
    };
    // Of 90 presses, 15 empty the shaker or the carousel and 75 show something; at 3 in 15 that
    // makes 15 praises. The sheet shows something at all 90, and 5 in 15 makes 30.
    const Case cases[] = {
        {kShaker, firstThree, 75 * 3 / 15.0},  // every sixth press empties it
        {kCarousel, firstThree, 75 * 3 / 15.0},
        {kSheet, praise, 90 * 5 / 15.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.button));
        startGrown();
        pressTimes(c.button, 90);
        // All five phrases are collected for every button, so a shaker that spoke one of the
        // sheet's two extra phrases would fail the comparison. Being an equality, it also needs
        // each expected phrase to come up at least once.
        const Ops spoken = startedOf(0, praise);
        EXPECT_EQ(std::set<std::string>(spoken.begin(), spoken.end()), c.heard);
        // The choice is random, so the count only has to lie in a wide band: 8 to 25 praises where
        // 15 are expected, 16 to 50 where 30 are.
        EXPECT_GT(static_cast<double>(spoken.size()), c.expected / 2);
        EXPECT_LT(static_cast<double>(spoken.size()), c.expected * 1.7);
    }
}

TEST_F(Buttons, AShownToyOrCarouselSoundsAtATapAtMostOnceASecond) {
    struct Case {
        Button button;
        int presses;        // of its button before the taps
        const char* sound;  // its tap sound
    };
    // The shaker's sound follows the toy shown: one press shows toy 2, and six lead round to toy
    // 1. The carousel has one sound for its different skeletons.
    const Case cases[] = {
        {kShaker, 1, "toy shaker 2.mp3"}, {kShaker, 3, "toy shaker 4.mp3"},
        {kShaker, 4, "toy shaker 5.mp3"}, {kShaker, 6, "toy shaker 1.mp3"},
        {kCarousel, 1, "wind chimes tap.mp3"}, {kCarousel, 6, "wind chimes tap.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound + std::string(" after ") + std::to_string(c.presses));
        startGrown();
        pressTimes(c.button, c.presses);
        seconds(3);
        // The cast gives both branches of the conditional one common type.
        kite::Node* toy = c.button == kShaker ? static_cast<kite::Node*>(view()->shakerToy())
                                              : view()->carousel();
        ASSERT_NE(toy, nullptr);
        const kite::Vec2 on = centre(*toy);
        // Counted after the wait and before the tap, so the one extra action can be put down to
        // the tap.
        const size_t before = toy->numberOfRunningActions();
        double at = now();
        tap(on);
        // Only the toy's own sound is asked for, because the baby's reaction may start others.
        EXPECT_EQ(startedOf(at, {c.sound}), Ops{c.sound});
        EXPECT_EQ(soundOps(at).front().what, "stopall") << "the happy reaction stops the effects first";
        EXPECT_EQ(toy->numberOfRunningActions(), before + 1) << "it turns back to 0 degrees";
        EXPECT_FALSE(since(at, "skeleton").empty()) << "the baby reacts";
        // Within the second it does not sound again; after it, it does.
        seconds(0.5);
        at = now();
        tap(on);
        // The list is wholly empty, so a tap that comes too early does not even stop the effects.
        EXPECT_TRUE(soundOps(at).empty());
        seconds(0.55);
        at = now();
        tap(on);
        // This tap comes about 1.08 s after the first but only 0.57 s after the refused one, so a
        // refused tap must not start the second over again.
        EXPECT_EQ(startedOf(at, {c.sound}), Ops{c.sound});
    }
}

TEST_F(SleepingButtons, AHiddenToyAndARemovedCarouselCannotBeTapped) {
    startGrown();
    // The place is worked out while the toy is hidden; the same point is tapped again at the end.
    const kite::Vec2 toyAt = centre(*view()->shakerToy());
    tap(toyAt);  // hidden from the start
    EXPECT_EQ(played().size(), 1u) << "only the build's sentence";
    for (int i = 0; i < 5; ++i) {  // toy 2..5, then none
        press(view()->shakerButton());
        seconds(0.4);
    }
    ASSERT_FALSE(view()->shakerToy()->isVisible());
    for (int i = 0; i < 4; ++i) {  // carousel 2..5
        press(view()->carouselButton());
        seconds(0.4);
    }
    // Has to be read before the next press, after which carousel() is null and there is no node to
    // measure.
    const kite::Vec2 carouselAt = centre(*view()->carousel());
    press(view()->carouselButton());  // none
    ASSERT_EQ(view()->carousel(), nullptr);
    // Lets the sounds and reactions of the earlier presses run out, so that whatever is heard or
    // moves afterwards would come from the two taps.
    seconds(3);
    const double at = now();
    tap(toyAt);
    tap(carouselAt);
    EXPECT_TRUE(soundOps(at).empty());
    // No skeleton operation means that the baby does not react either.
    EXPECT_TRUE(since(at, "skeleton").empty());
}

TEST_F(SleepingButtons, OneTapInTenOfAToyIsPraised) {
    startGrown();
    press(view()->shakerButton());
    seconds(3);
    const kite::Vec2 on = centre(*view()->shakerToy());
    // Drops the events of the press and the build, so the counts below cover the taps alone.
    trace->clear();
    for (int i = 0; i < 60; ++i) {
        tap(on);
        // Just over the one-second limit, so that none of the 60 taps is refused and the count of
        // 60 can hold.
        seconds(1.05);
    }
    EXPECT_EQ(played("toy shaker 2.mp3"), 60);
    const int good = played("SleepingView_sounds good .mp3");
    // One in ten of 60 taps is 6 on average; 2 to 14 leaves room for chance.
    EXPECT_GE(good, 2);
    EXPECT_LE(good, 14);
}

}  // namespace
