// Track-0 entry semantics: set, queue after looping, finished and empty entries,
// delays, clear and time scale.
#include <gtest/gtest.h>

#include "skeleton/track.h"

using kite::Track;

namespace {

// Clip 0 lasts 1 s, clip 1 lasts 0.5 s, clip 2 lasts 2 s.
float durationOf(int clip) {
    static const float kDurations[] = {1.0f, 0.5f, 2.0f};
    return kDurations[clip];
}

// Advances in 1/100 s steps up to `seconds` of track time.
void run(Track& t, float seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 100 + 0.5f); i < n; ++i) t.advance(0.01f, durationOf);
}

}  // namespace

TEST(Track, QueueOnAnEmptyTrackStartsAtOnce) {
    Track t;
    EXPECT_EQ(t.currentClip(), -1);
    t.add(2, false, 0);
    EXPECT_EQ(t.currentClip(), 2);
    EXPECT_EQ(t.queued(), 0u);
}

TEST(Track, QueuedEntriesStartWhenTheOneBeforeEnds) {
    struct Case {
        const char* what;
        int first;
        bool loopFirst;
        float playedBeforeQueue;  // seconds the first entry ran before the queue call
        float delay;
        float starts;  // track time (from the first entry's start) when clip 1 begins
    } cases[] = {
        {"after a clip that does not loop", 0, false, 0.3f, 0, 1.0f},
        {"after a clip that does not loop, with delay", 0, false, 0.3f, 0.25f, 1.25f},
        {"after a looping clip, queued in its second pass", 0, true, 1.3f, 0, 2.0f},
        {"after a looping clip, queued in its first pass", 2, true, 0.5f, 0, 2.0f},
        {"after a looping clip, with delay", 0, true, 0.2f, 0.5f, 1.5f},
        {"after a clip that finished long ago", 0, false, 3.0f, 0, 3.0f},
        {"after an empty entry", -1, false, 0.5f, 0, 0.5f},
    };
    for (const Case& c : cases) {
        Track t;
        t.set(c.first, c.loopFirst);
        run(t, c.playedBeforeQueue);
        t.add(1, false, c.delay);
        float clock = c.playedBeforeQueue;
        while (t.currentClip() != 1 && clock < 10) {
            t.advance(0.01f, durationOf);
            clock += 0.01f;
        }
        ASSERT_EQ(t.currentClip(), 1) << c.what;
        EXPECT_NEAR(clock - t.current()->time, c.starts, 2e-3) << c.what;
    }
}

TEST(Track, ChainedEntriesFollowOneAnother) {
    Track t;
    t.set(1, false);      // 0.5 s
    t.add(-1, false, 0);  // empty: hands over at once
    t.add(0, true, 0);    // loops
    t.add(2, false, 0);   // starts after the loop pass that runs when it is next
    run(t, 0.52f);
    EXPECT_EQ(t.currentClip(), 0);
    EXPECT_NEAR(t.current()->time, 0.02f, 2e-3);
    run(t, 0.96f);
    EXPECT_EQ(t.currentClip(), 0);
    run(t, 0.04f);
    EXPECT_EQ(t.currentClip(), 2);
    run(t, 10);
    EXPECT_EQ(t.currentClip(), 2);  // a finished clip stays current and holds its end
    EXPECT_FLOAT_EQ(t.clipTime(durationOf(2)), 2.0f);
}

TEST(Track, SetReplacesAndClearEmpties) {
    Track t;
    t.set(0, true);
    t.add(1, false, 0);
    t.add(2, false, 0);
    t.set(2, false);
    EXPECT_EQ(t.currentClip(), 2);
    EXPECT_EQ(t.queued(), 0u);
    t.clear();
    EXPECT_TRUE(t.empty());
    EXPECT_EQ(t.currentClip(), -1);
    run(t, 1);  // advancing an empty track is harmless
    EXPECT_TRUE(t.empty());
}

TEST(Track, LoopsWrapAndTimeScaleStretches) {
    Track t;
    t.set(0, true);
    t.setTimeScale(0.5f);
    run(t, 3.0f);  // 1.5 s of clip time
    EXPECT_NEAR(t.clipTime(durationOf(0)), 0.5f, 1e-3);
    t.setTimeScale(-2);  // a negative scale would run time backwards
    EXPECT_EQ(t.timeScale(), 0);
    run(t, 1.0f);
    EXPECT_NEAR(t.clipTime(durationOf(0)), 0.5f, 1e-3);
}
