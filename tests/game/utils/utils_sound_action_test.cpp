// utils_sound_action_test.cpp - SoundAction inside action sequences on the virtual clock.
//
// The effect is a 5 s tone written as a WAV file to the temporary folder, so the
// audio service really plays it and isEffectPlaying() tells when it was stopped.
// The tests hold their actions with RefPtr: a finished action is released by the
// node or sequence that ran it, and its id is read afterwards.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "utils/SoundAction.h"
#include "audio/audio.h"
#include "core/actions.h"
#include "core/layer.h"
#include "shell_fixture.h"

namespace {

// Mono 16-bit PCM at 44.1 kHz: a quiet 440 Hz tone of `seconds`.
std::string writeTone(double seconds) {
    // The process id keeps test processes running side by side from overwriting each other's file.
    // Tests within one process reuse the name.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("tw_sound_action_" + std::to_string(getpid()) + ".wav"))
                                 .string();
    // The sample count is cut to a whole number: 5 s gives 220500 samples, or 441000 bytes of
    // data.
    const uint32_t rate = 44100, frames = static_cast<uint32_t>(seconds * rate);
    std::vector<int16_t> samples(frames);
    for (uint32_t i = 0; i < frames; ++i)
        samples[i] = static_cast<int16_t>(3000 * std::sin(2 * M_PI * 440 * i / rate));
    // Both helpers write the number in the host's byte order, which matches the little-endian WAV
    // format on little-endian machines.
    auto u32 = [](std::FILE* f, uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [](std::FILE* f, uint16_t v) { std::fwrite(&v, 2, 1, f); };
    std::FILE* f = std::fopen(path.c_str(), "wb");
    const uint32_t bytes = frames * 2;
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus the data,
    // 441036 for 5 s.
    u32(f, 36 + bytes);
    // The space belongs to the four-character chunk name "fmt ", hence 8 bytes.
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(f, 16);
    u16(f, 1);
    u16(f, 1);
    u32(f, rate);
    // Bytes per second: 44100 samples of 2 bytes make 88200.
    u32(f, rate * 2);
    u16(f, 2);
    u16(f, 16);
    std::fwrite("data", 1, 4, f);
    u32(f, bytes);
    std::fwrite(samples.data(), 2, frames, f);
    std::fclose(f);
    return path;
}

// Gives each test a running scene with one plain node to carry the actions. The tone lasts longer
// than any duration used here, so a sound that has stopped was stopped by its action and did not
// just run out.
class SoundActionTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        tone = writeTone(5);
        kite::Scene* scene = kite::Scene::create("sound actions");
        baby = kite::Node::create();
        scene->addChild(baby);
        kite::Director::instance().runWithScene(scene);
        frames(1);
    }
    void TearDown() override {
        // The file is removed last, so it is still there while the base class tears down.
        GameTest::TearDown();
        std::filesystem::remove(tone);
    }

    // Ids of the effects started and stopped so far, from the trace.
    std::vector<int64_t> ids(const std::string& op) const {
        std::vector<int64_t> out;
        for (const kite::TraceEvent& e : events("sound"))
            if (e.str("op") == op) out.push_back(e.integer("id"));
        return out;
    }

    std::string tone;
    kite::Node* baby = nullptr;
};

TEST_F(SoundActionTest, SequenceWaitsTheDurationAndTheSoundStopsThen) {
    const kite::RefPtr<SoundAction> sound = SoundAction::create(tone, 2.66f);
    ASSERT_NE(sound.get(), nullptr);
    int calledAtFrame = -1;
    // Starts as true, so that only a callback that finds the sound stopped can make the last check
    // pass.
    bool playingAtCall = true;
    int frame = 0;
    // The callback runs right after the sound action in the sequence, so it sees whether the sound
    // was stopped before the sequence moved on.
    baby->runAction(kite::Sequence::create(sound.get(), kite::CallFunc::create([&] {
        calledAtFrame = frame;
        playingAtCall = kite::audio().isEffectPlaying(sound->getID());
    })));
    // 2.66 s is 159.6 frames of 1/60 s: the call belongs to frame 160.
    for (frame = 1; frame <= 200 && calledAtFrame < 0; ++frame) {
        frames(1);
        if (calledAtFrame < 0) {
            ASSERT_TRUE(kite::audio().isEffectPlaying(sound->getID())) << "frame " << frame;
        }
    }
    // Frame 159 is at 2.65 s, still short of 2.66 s; frame 160 is at about 2.667 s.
    EXPECT_EQ(calledAtFrame, 160);
    EXPECT_FALSE(playingAtCall);
    EXPECT_NE(sound->getID(), 0u);
    // One start and one stop, both with the action's id, so the effect is neither played twice nor
    // stopped twice. The id stays readable after the end.
    EXPECT_EQ(ids("effect"), (std::vector<int64_t>{sound->getID()}));
    EXPECT_EQ(ids("stop"), (std::vector<int64_t>{sound->getID()}));
    for (const kite::TraceEvent& e : events("sound"))
        if (e.str("op") == "effect") {
            EXPECT_EQ(e.str("file"), tone);
            EXPECT_FALSE(std::get<bool>(*e.find("loop")));
        }
}

TEST_F(SoundActionTest, StoppingTheNodesActionsStopsTheSoundAtOnce) {
    const kite::RefPtr<SoundAction> sound = SoundAction::create(tone, 4);
    bool called = false;
    baby->runAction(kite::Sequence::create(kite::DelayTime::create(0.5f), sound.get(),
                                           kite::CallFunc::create([&] { called = true; })));
    EXPECT_EQ(sound->getID(), 0u);  // nothing played before the sequence reaches it
    // The delay takes 30 of these 60 frames, so the sound is about half a second into its 4 s.
    frames(60);
    const uint32_t id = sound->getID();
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(kite::audio().isEffectPlaying(id));
    baby->stopAllActions();
    // No frame runs in between: the stop must happen inside stopAllActions(), not at the next
    // update.
    EXPECT_FALSE(kite::audio().isEffectPlaying(id));
    EXPECT_EQ(ids("stop"), (std::vector<int64_t>{id}));
    // Runs 5 s more, well past the 4.5 s at which the untouched sequence would have reached its
    // callback.
    frames(300);
    EXPECT_FALSE(called);
}

TEST_F(SoundActionTest, ZeroDurationStopsTheSoundAsSoonAsItStarts) {
    const kite::RefPtr<SoundAction> sound = SoundAction::create(tone, 0);
    baby->runAction(sound.get());
    // A single frame both starts and ends the action. The nonzero id proves that the effect was
    // really played and not skipped.
    frames(1);
    ASSERT_NE(sound->getID(), 0u);
    EXPECT_FALSE(kite::audio().isEffectPlaying(sound->getID()));
    EXPECT_EQ(ids("stop"), (std::vector<int64_t>{sound->getID()}));
}

TEST_F(SoundActionTest, ReverseAndCloneAreIndependentActionsWithTheirOwnIds) {
    const kite::RefPtr<SoundAction> original = SoundAction::create(tone, 1.5f);
    ASSERT_NE(original.get(), nullptr);
    // reverse() gives the same file and duration as clone(), as a sound is not played backwards.
    // Neither copy takes over an id.
    for (kite::Action* copy : {original->reverse(), original->clone()}) {
        auto* other = dynamic_cast<SoundAction*>(copy);
        ASSERT_NE(other, nullptr);
        EXPECT_NE(other, original.get());
        EXPECT_EQ(other->getFileName(), tone);
        EXPECT_FLOAT_EQ(other->duration(), 1.5f);
        EXPECT_EQ(other->getID(), 0u);
    }
    const kite::RefPtr<SoundAction> twin = static_cast<SoundAction*>(original->clone());
    // The twin needs a node of its own, because stopAllActions() on `baby` would otherwise stop
    // both sounds.
    kite::Node* other = kite::Node::create();
    baby->parent()->addChild(other);
    baby->runAction(original.get());
    other->runAction(twin.get());
    frames(30);
    ASSERT_NE(original->getID(), 0u);
    ASSERT_NE(twin->getID(), 0u);
    EXPECT_NE(original->getID(), twin->getID());
    // Stopping one leaves the other's sound playing.
    baby->stopAllActions();
    EXPECT_FALSE(kite::audio().isEffectPlaying(original->getID()));
    EXPECT_TRUE(kite::audio().isEffectPlaying(twin->getID()));
    // With the 30 frames before, this makes 90 frames or 1.5 s, the twin's full duration, so its
    // sound ends by itself.
    frames(60);
    EXPECT_FALSE(kite::audio().isEffectPlaying(twin->getID()));
}

TEST_F(SoundActionTest, FactoryRefusesADurationTheTimedBaseRefuses) {
    // Not a number, negative and infinite durations give null instead of an action; zero is the
    // smallest one accepted.
    for (const float bad : {std::nanf(""), -1.0f, INFINITY})
        EXPECT_EQ(SoundAction::create(tone, bad), nullptr) << bad;
    SoundAction* zero = SoundAction::create(tone, 0);
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->getFileName(), tone);
    EXPECT_EQ(zero->getID(), 0u);
}

}  // namespace
