// framework_idle_test.cpp - the idle escalation and the voice channel: "oops" and
// sad steps with their voices stopped after 2.6 s, crying until the next touch,
// one voice loop at a time, the touch that interrupts, interval and start counter.
#include "audio/audio.h"
#include "core/actions.h"
#include "framework_fixture.h"

namespace {

using Ops = std::vector<std::string>;

class Idle : public ActivityTest {
protected:
    // The only effect started since the trace was cleared; fails when not exactly one.
    Played onlyPlayed() const {
        const std::vector<Played> p = played();
        EXPECT_EQ(p.size(), 1u);
        return p.empty() ? Played{} : p.front();
    }
    bool playing(uint32_t id) const { return kite::audio().isEffectPlaying(id); }
    bool timerArmed() const { return activity()->isScheduled(&ActivityLayer::Random_Expression); }
};

TEST_F(Idle, OopsThenSadThenCryingUntilTheNextTouch) {
    struct Step {
        const char* once;
        const char* voice;
    };
    const Step steps[] = {
        {"eyeball_rotation_oopps", "eyeball_rotation_ooppss.mp3"},
        {"eyeball_rotation_sad", "eyeball_rotation_sad.mp3"},
    };
    run();
    ProbeActivity* a = activity();
    // A mood loop of the activity on the baby: every tick stops it.
    a->baby()->runAction(kite::RepeatForever::create(kite::DelayTime::create(1)));
    trace->clear();
    seconds(5.9);
    EXPECT_EQ(a->idleCounter(), 1);
    EXPECT_TRUE(played().empty());

    // Ticks at 6 s and 12 s; each voice plays 2.6 s.
    seconds(0.2);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.once);
        EXPECT_EQ(babyOps(), (Ops{"clear", std::string("queue ") + step.once + " once",
                                  "queue Sad_idle_eyeblink loop"}));
        EXPECT_EQ(a->baby()->numberOfRunningActions(), 0u);
        const Played voice = onlyPlayed();
        EXPECT_EQ(voice.file, step.voice);
        EXPECT_TRUE(voice.loop);
        EXPECT_EQ(a->voiceId(), voice.id);
        seconds(2.4);
        EXPECT_TRUE(playing(voice.id));
        seconds(0.2);
        EXPECT_FALSE(playing(voice.id));
        trace->clear();
        seconds(3.4);
    }

    // 18 s: crying with its loop, and no more ticks.
    EXPECT_EQ(babyOps(), (Ops{"clear", "queue crying_ani loop"}));
    const Played cry = onlyPlayed();
    EXPECT_EQ(cry.file, "crying anidk.m4a");
    EXPECT_TRUE(cry.loop);
    EXPECT_EQ(a->idleCounter(), 4);
    EXPECT_FALSE(timerArmed());
    trace->clear();
    seconds(40);
    EXPECT_TRUE(playing(cry.id));
    EXPECT_TRUE(played().empty());
    EXPECT_TRUE(babyOps().empty());

    // The next touch ends it; the probe re-arms the timer at the touch end.
    touchDown(700, 600);
    frames(1);
    EXPECT_FALSE(playing(cry.id));
    EXPECT_EQ(a->idleCounter(), 1);
    EXPECT_EQ(a->recoveries, 1);
    EXPECT_FALSE(timerArmed());
    touchUp(700, 600);
    frames(1);
    EXPECT_TRUE(timerArmed());
    trace->clear();
    seconds(6.1);
    EXPECT_EQ(a->idleCounter(), 2);
    EXPECT_EQ(onlyPlayed().file, "eyeball_rotation_ooppss.mp3");
}

TEST_F(Idle, OneVoiceLoopAtATimeAndOtherEffectsAreLeftAlone) {
    run();
    ProbeActivity* a = activity();
    const uint32_t first = a->playVoice("final happy.mp3");
    const uint32_t other = kite::audio().playEffect("Chaimes_EF 1.mp3", true);  // not a voice
    trace->clear();
    const uint32_t second = a->playVoice("crying anidk.m4a");
    // The old voice stops before the new one starts.
    const std::vector<std::string> s = sounds();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0], "stop");
    EXPECT_EQ(s[1], "effect crying anidk.m4a");
    EXPECT_FALSE(playing(first));
    EXPECT_TRUE(playing(second));
    EXPECT_EQ(a->voiceId(), second);

    // The idle step replaces the voice the same way, and its 2.6 s stop ends only it.
    seconds(6.1);
    EXPECT_FALSE(playing(second));
    const uint32_t oops = a->voiceId();
    EXPECT_TRUE(playing(oops));
    seconds(2.6);
    EXPECT_FALSE(playing(oops));
    EXPECT_TRUE(playing(other));
}

TEST_F(Idle, ATouchStopsTheCountAndTheVoiceOnlyWhenTheBabyHadBegunToFret) {
    struct Case {
        double touchAt;
        int recoveries;
    };
    const Case cases[] = {
        {3.0, 0},   // before the first step: nothing to calm
        {7.0, 1},   // during the "oops" voice: it stops at once
        {13.0, 1},  // during the sad voice
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.touchAt);
        kite::Director::instance().reset();
        trace->clear();
        run();
        ProbeActivity* a = activity();
        seconds(c.touchAt);
        const uint32_t voice = a->voiceId();
        touchDown(700, 600);
        frames(1);
        EXPECT_EQ(a->idleCounter(), 1);
        EXPECT_EQ(a->recoveries, c.recoveries);
        if (voice != 0) {
            EXPECT_FALSE(playing(voice));
        }
        // The count starts again from the touch's end.
        touchUp(700, 600);
        trace->clear();
        seconds(5.9);
        EXPECT_TRUE(played().empty());
        seconds(0.2);
        EXPECT_EQ(onlyPlayed().file, "eyeball_rotation_ooppss.mp3");
    }
}

TEST_F(Idle, IntervalAndStartCounterComeFromTheActivity) {
    struct Case {
        float interval;
        int start;
        double oopsAt;
    };
    const Case cases[] = {
        {6.0f, 1, 6.0},   // bath
        {7.5f, 1, 7.5},   // feeding
        {8.0f, 0, 16.0},  // toy room: the counter starts at 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        kite::Director::instance().reset();
        ProbeActivity::next.idleInterval = c.interval;
        ProbeActivity::next.idleStart = c.start;
        run();
        EXPECT_EQ(activity()->idleCounter(), c.start);
        trace->clear();
        seconds(c.oopsAt - 0.1);
        EXPECT_TRUE(played().empty());
        seconds(0.2);
        EXPECT_EQ(activity()->idleCounter(), 2);
        EXPECT_EQ(onlyPlayed().file, "eyeball_rotation_ooppss.mp3");
    }
}

}  // namespace
