// The audio service: mix levels, loops, stopping, pause, ids, bad files, trace, outputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "audio/audio.h"
#include "audio/sound.h"
#include "core/log.h"
#include "core/trace.h"
#include "fixtures.h"

namespace kite {
namespace {

using test::toneLevel;

// A tenth of a second holds a whole number of periods for a tone whose frequency is a multiple of
// 10 Hz: 44 periods at 440 Hz, 132 at 1320 Hz. A new test tone should keep to that, or the level
// read would depend on where the window starts.
constexpr size_t kWindow = kAudioRate / 10;  // whole periods of every test tone
constexpr double kFrame = 1.0 / 60;

// An offline service reading the test sounds, with its output kept for inspection.
struct OfflineAudio : ::testing::Test {
    Audio audio;
    TraceRecorder trace;
    // Interleaved samples, kAudioChannels to a frame, so frame f starts at index f *
    // kAudioChannels.
    std::vector<float> out;

    // The offline output gives samples only when asked, so a test decides exactly how much time
    // passes. The log echo is switched off here and back on in the destructor because it is a
    // setting outside the fixture that would carry over to later tests.
    OfflineAudio() {
        audio.open(AudioOutput::Offline);
        audio.setAssetRoot(AUDIO_FIXTURES);
        setLogEcho(false);
    }
    ~OfflineAudio() override { setLogEcho(true); }

    // Renders `frames` more frames onto the end of `out`; returns the first new frame.
    size_t render(size_t frames) {
        const size_t first = out.size() / kAudioChannels;
        // The buffer grows before its pointer is taken, since a resize may move the samples.
        out.resize(out.size() + frames * kAudioChannels);
        EXPECT_EQ(audio.render(out.data() + first * kAudioChannels, frames), frames);
        return first;
    }
    // Reads kWindow frames from `first`, so at least that many must have been rendered from there
    // on.
    double level(size_t first, double hz) const { return toneLevel(out.data(), first, kWindow, hz); }
    // Exact zeros in every channel, with no tolerance: a muted or stopped sound must add nothing
    // at all to the mix.
    bool silent(size_t first, size_t frames) const {
        return std::all_of(out.begin() + static_cast<long>(first * kAudioChannels),
                           out.begin() + static_cast<long>((first + frames) * kAudioChannels),
                           [](float s) { return s == 0.0f; });
    }
    size_t errorsNaming(const std::string& file) const {
        size_t n = 0;
        for (const TraceEvent& e : trace.ofKind("error")) n += e.str("text").find(file) != std::string::npos;
        return n;
    }
};

// The reference for a mix: the same tone over the same window, measured on the sound file itself,
// without the service's volumes.
double fileLevel(const char* file, size_t first, double hz) {
    return toneLevel(test::soundPath(file), first, kWindow, hz);
}

// The three tones have different frequencies, so each one's level can be read out of the single
// mixed output and compared with its file's level times the volume set for it.
TEST_F(OfflineAudio, MusicAndTwoEffectsMixAtTheirVolumes) {
    const struct {
        float music, effects;
    } cases[] = {{0.5f, 0.25f}, {1.0f, 1.0f}, {0.0f, 0.5f}, {0.3f, 0.0f}};
    const size_t at = kWindow * 2;  // clear of the encoders' first frames
    const double music = fileLevel("tone440.mp3", at, 440);
    const double effectA = fileLevel("tone880.mp3", at, 880);
    const double effectB = fileLevel("tone1320.m4a", at, 1320);
    // Guards the comparisons below: with silent reference files they would expect zero and pass on
    // an output that plays nothing.
    ASSERT_GT(std::min({music, effectA, effectB}), 0.05);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "music " << c.music << " effects " << c.effects);
        // Emptying the buffer makes `at` count from the start of this case's sounds again.
        out.clear();
        audio.setBackgroundMusicVolume(c.music);
        audio.setEffectsVolume(c.effects);
        audio.playBackgroundMusic("tone440.mp3");
        const uint32_t a = audio.playEffect("tone880.mp3");
        const uint32_t b = audio.playEffect("tone1320.m4a");
        render(at + kWindow);
        // The tolerance is 1% of the file's full level and not of the scaled one, so it still
        // leaves some room when the volume is 0. At volume 0.5 the level may lie between 0.49 and
        // 0.51 of the file's.
        EXPECT_NEAR(level(at, 440), c.music * music, 0.01 * music);
        EXPECT_NEAR(level(at, 880), c.effects * effectA, 0.01 * effectA);
        EXPECT_NEAR(level(at, 1320), c.effects * effectB, 0.01 * effectB);
        // Effects add up, so these must stop before the next case plays them again; the music
        // needs no stop because a new track replaces it.
        audio.stopEffect(a);
        audio.stopEffect(b);
    }
}

TEST_F(OfflineAudio, ZeroVolumesGiveExactSilence) {
    audio.setBackgroundMusicVolume(0);
    audio.setEffectsVolume(0);
    audio.playBackgroundMusic("tone440.mp3");
    // Looped because a single pass of this one-second tone would be over by the time the volume is
    // raised below.
    audio.playEffect("tone880.mp3", true);
    EXPECT_TRUE(silent(render(kAudioRate), kAudioRate));
    // The volume acts on effects already playing: the muted loop went on and is heard again
    // without a new call.
    audio.setEffectsVolume(1);
    EXPECT_GT(level(render(kWindow), 880), 0.05);
}

TEST_F(OfflineAudio, LoopsRepeatTheSoundBackToBackWithoutAClick) {
    const struct {
        const char* file;
        bool music;
    } cases[] = {{"tone440.mp3", false}, {"tone440.m4a", false}, {"tone440.m4a", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << (c.music ? " as music" : " as effect"));
        const DecodeResult sound = decodeSoundFile(test::soundPath(c.file));
        // The decoded length is where the loop must wrap, to the frame; any gap or padding added
        // by the player would shift the samples compared below.
        const size_t length = sound.sound->frames();
        ASSERT_GT(length, kAudioRate / 2);
        out.clear();
        uint32_t id = 0;
        if (c.music) audio.playBackgroundMusic(c.file, true);
        else id = audio.playEffect(c.file, true);
        // The extra 1000 frames reach past the third wrap, so its far side can be checked too.
        render(length * 3 + 1000);
        // The largest jump between samples inside the tone, measured 1000 frames away from both
        // ends so that the joins do not count. It sets what a step at a wrap may be.
        const float ownStep = test::largestStep(out, 1000, length - 2000);
        ASSERT_GT(ownStep, 0.0f);
        for (size_t wrap : {length, length * 2, length * 3}) {
            SCOPED_TRACE(wrap);
            EXPECT_LE(test::largestStep(out, wrap - 8, 16), ownStep * 1.1f);
            for (size_t f = wrap - 8; f < wrap + 8; ++f) {
                // The modulo maps an output frame to its place in the sound: frame length - 3 is
                // the third from the end, frame length + 3 is frame 3 of the second pass. Dividing
                // by 32768 brings 16-bit samples to the output's -1 to 1 scale. No volume is
                // applied, so the test relies on both volumes starting at 1.
                const float expected = sound.sound->samples[(f % length) * kAudioChannels] / 32768.0f;
                ASSERT_NEAR(out[f * kAudioChannels], expected, 1e-6) << "frame " << f;
            }
        }
        EXPECT_TRUE(c.music ? audio.isBackgroundMusicPlaying() : audio.isEffectPlaying(id));
        audio.stopBackgroundMusic();
        audio.stopAllEffects();
    }
}

// Effects are first stopped alone, where the output must be exactly zero, and then under music,
// where only the effect's own frequency may vanish.
TEST_F(OfflineAudio, StopAllSilencesEffectsWithinOnePeriodAndLeavesMusic) {
    const size_t period = 1024;
    audio.playEffect("tone880.mp3", true);
    audio.playEffect("tone1320.m4a", true);
    audio.playEffect("tone440.m4a");
    EXPECT_FALSE(silent(render(period), period));
    audio.stopAllEffects();
    EXPECT_TRUE(silent(render(period), period));

    audio.playBackgroundMusic("tone440.mp3");
    const uint32_t e = audio.playEffect("tone880.mp3", true);
    render(kWindow);
    audio.stopAllEffects();
    // The id reads as stopped at once, before another frame is rendered.
    EXPECT_FALSE(audio.isEffectPlaying(e));
    const size_t after = render(kWindow);
    // The music still sounds here, so the effect's absence is read as a near-zero level at its
    // frequency instead of as silence.
    EXPECT_LT(level(after, 880), 1e-4);
    EXPECT_GT(level(after, 440), 0.05);
}

TEST_F(OfflineAudio, BackgroundMutesAndForegroundRestores) {
    // What the application does when it leaves and comes back.
    audio.setBackgroundMusicVolume(0.5f);
    audio.playBackgroundMusic("tone440.mp3");
    const uint32_t id = audio.playEffect("tone880.mp3");
    render(kAudioRate / 2);

    audio.pause();
    audio.setBackgroundMusicVolume(0);
    audio.setEffectsVolume(0);
    // Two seconds pass while the effect has only half a second left, so it would have ended if
    // paused time counted.
    EXPECT_TRUE(silent(render(kAudioRate * 2), kAudioRate * 2));
    EXPECT_TRUE(audio.isEffectPlaying(id)) << "a paused effect does not run out";

    audio.resume();
    // Far above full scale on purpose: the getter and the levels below must both show it held to
    // 1.
    audio.setEffectsVolume(10.0f);
    audio.setBackgroundMusicVolume(1.0f);
    EXPECT_EQ(audio.effectsVolume(), 1.0f);
    EXPECT_EQ(audio.backgroundMusicVolume(), 1.0f);
    const size_t back = render(kWindow);
    EXPECT_NEAR(level(back, 880), fileLevel("tone880.mp3", kAudioRate / 2, 880), 0.01);
    EXPECT_NEAR(level(back, 440), fileLevel("tone440.mp3", kAudioRate / 2, 440), 0.01);
    // Half a second before the pause, a tenth after it and these four tenths make one full second
    // of playing time, the effect's whole length.
    render(kAudioRate / 2 - kWindow);  // the effect's second half
    EXPECT_FALSE(audio.isEffectPlaying(id));
}

// Values outside 0 to 1 go to the nearer bound and values inside are kept unchanged, which is why
// exact comparison works. No output has to be opened for this.
TEST(AudioVolume, ClampedToFullScale) {
    const struct {
        float given, kept;
    } cases[] = {{0.5f, 0.5f}, {10.0f, 1.0f}, {1.0f, 1.0f}, {-2.0f, 0.0f}, {0.0f, 0.0f}};
    Audio audio;
    for (const auto& c : cases) {
        audio.setEffectsVolume(c.given);
        audio.setBackgroundMusicVolume(c.given);
        EXPECT_EQ(audio.effectsVolume(), c.kept) << c.given;
        EXPECT_EQ(audio.backgroundMusicVolume(), c.kept) << c.given;
    }
}

// The null output as the headless runner drives it: one advance a frame.
struct NullAudio : ::testing::Test {
    Audio audio;
    NullAudio() {
        audio.setAssetRoot(AUDIO_FIXTURES);
        setLogEcho(false);
    }
    ~NullAudio() override { setLogEcho(true); }
    // Time passes here only through these calls, so n frames are n/60 s whatever the speed of the
    // machine.
    void frames(int n) {
        for (int i = 0; i < n; ++i) audio.advance(kFrame);
    }
};

// The frame counts bracket each length: 59 and 61 frames are 0.98 s and 1.02 s around a one-second
// tone, 179 and 181 do the same around three seconds. The loop is still playing after ten seconds,
// and a missing file reads as not playing before any frame has passed.
TEST_F(NullAudio, EffectsEndAfterTheirDecodedLength) {
    const struct {
        const char* file;
        bool loop;
        int frames;  // of 1/60 s
        bool playing;
    } cases[] = {
        {"tone440.mp3", false, 59, true},       {"tone440.mp3", false, 61, false},
        {"tone440.m4a", false, 61, false},      {"tone220_long.mp3", false, 179, true},
        {"tone220_long.mp3", false, 181, false}, {"tone440.mp3", true, 600, true},
        {"missing.mp3", false, 0, false},       {"missing.mp3", true, 0, false},
    };
    // The fixture never opens an output, so this also pins the null output as the default.
    EXPECT_EQ(audio.output(), AudioOutput::Null);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " loop " << c.loop << " after " << c.frames);
        const uint32_t id = audio.playEffect(c.file, c.loop);
        frames(c.frames);
        EXPECT_EQ(audio.isEffectPlaying(id), c.playing);
        audio.stopAllEffects();
    }
}

// Ids are never 0 and never reused, and stopping one that has ended or was never issued does
// nothing. That lets a caller keep an old id without the risk of stopping a later sound.
TEST_F(NullAudio, IdRules) {
    const uint32_t a = audio.playEffect("tone440.mp3", true);
    const uint32_t b = audio.playEffect("tone880.mp3", true);
    const uint32_t shortOne = audio.playEffect("tone440.m4a");
    EXPECT_NE(a, 0u);
    EXPECT_TRUE(a != b && b != shortOne && a != shortOne);

    audio.stopEffect(a);
    EXPECT_FALSE(audio.isEffectPlaying(a)) << "stopped at once";
    audio.stopEffect(a);           // stopped before
    audio.stopEffect(0);           // never issued
    audio.stopEffect(b + 1000);    // never issued
    frames(70);                    // shortOne ends by itself
    EXPECT_FALSE(audio.isEffectPlaying(shortOne));
    audio.stopEffect(shortOne);    // ended before
    EXPECT_TRUE(audio.isEffectPlaying(b)) << "none of those touched another effect";

    std::vector<uint32_t> seen{a, b, shortOne};
    // Even rounds ask for a missing file, so ids handed out for failed plays must be unique too,
    // and stopping everything in each round must not free old ids for reuse.
    for (int i = 0; i < 50; ++i) {
        const uint32_t id = audio.playEffect(i % 2 ? "tone440.mp3" : "missing.mp3");
        EXPECT_EQ(std::count(seen.begin(), seen.end(), id), 0) << "id " << id << " reused";
        seen.push_back(id);
        audio.stopAllEffects();
    }
    EXPECT_FALSE(audio.isEffectPlaying(b));
}

TEST_F(NullAudio, MusicReplacesLoopsOrEnds) {
    audio.playBackgroundMusic("tone440.mp3", false);
    frames(59);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    frames(2);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying()) << "a music track without loop ends";

    // Without the second argument music loops: it is still playing after 300 frames, five times
    // the track's length.
    audio.playBackgroundMusic("tone440.mp3");
    frames(300);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    // The old track stops even though the new one cannot play, so a failed change of music leaves
    // silence and not the previous tune.
    audio.playBackgroundMusic("missing.mp3");
    EXPECT_FALSE(audio.isBackgroundMusicPlaying()) << "the new track replaces the old one";
    audio.playBackgroundMusic("tone880.mp3");
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST_F(NullAudio, PausedTimeDoesNotCount) {
    const uint32_t id = audio.playEffect("tone440.mp3");
    frames(30);
    audio.pause();
    frames(600);
    audio.resume();
    EXPECT_TRUE(audio.isEffectPlaying(id));
    // 30 frames before the pause and 32 after it make 62, just over the one-second length; the 600
    // paused frames must not be among them.
    frames(32);
    EXPECT_FALSE(audio.isEffectPlaying(id));
}

TEST_F(OfflineAudio, MissingOrCorruptFilePlaysNothingUnderAValidIdWithOneError) {
    // This file exists but does not decode, while nowhere.mp3 does not exist; both failures must
    // look the same to a caller.
    const std::string corrupt = test::writeTempFile("corrupt.m4a", {'n', 'o', 't', ' ', 'm', '4', 'a'});
    for (const std::string& file : {std::string("nowhere.mp3"), corrupt}) {
        SCOPED_TRACE(file);
        // Starts the counts afresh for each file, since the checks below expect exact numbers.
        trace.clear();
        const uint32_t first = audio.playEffect(file);
        const uint32_t looped = audio.playEffect(file, true);
        audio.playBackgroundMusic(file);
        EXPECT_NE(first, 0u);
        EXPECT_NE(first, looped);
        EXPECT_FALSE(audio.isEffectPlaying(first));
        EXPECT_FALSE(audio.isEffectPlaying(looped));
        EXPECT_FALSE(audio.isBackgroundMusicPlaying());
        // Three plays give one error, so a failure is remembered, and effects and music share that
        // memory.
        EXPECT_EQ(errorsNaming(file), 1u);
        EXPECT_TRUE(silent(render(kWindow), kWindow));
        EXPECT_EQ(trace.ofKind("sound").size(), 3u) << "each call is still traced";
    }
}

TEST_F(OfflineAudio, ParallelPreloadReportsFailuresInListOrder) {
    // The list mixes good and bad files, repeats one and spells another with a leading "./". The
    // errors must follow the list's order, whichever worker finishes first.
    audio.preloadEffects({"gone_b.mp3", "tone440.mp3", "tone880.mp3", "./gone_a.m4a", "tone440.mp3"}, 4);
    std::vector<std::string> errors;
    for (const TraceEvent& e : trace.ofKind("error")) errors.push_back(e.str("text"));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("gone_b.mp3"), std::string::npos);
    EXPECT_NE(errors[1].find("gone_a.m4a"), std::string::npos);
    // Preloaded as "./gone_a.m4a" and played without the prefix: no second error means both
    // spellings lead to the same cache entry.
    audio.playEffect("gone_a.m4a");
    audio.playEffect("tone880.mp3");
    EXPECT_EQ(trace.ofKind("error").size(), 2u) << "a failed file is reported once";
    EXPECT_GT(level(render(kWindow), 880), 0.05);
}

TEST_F(OfflineAudio, PreloadAllDecodesEverySoundUnderTheRoot) {
    namespace fs = std::filesystem;
    // The folder that receives the temporary files becomes the asset root, so the count below
    // depends on no other sound files lying in it.
    const fs::path root = fs::path(test::writeTempFile("corrupt.m4a", {'x', 'y', 'z'})).parent_path();
    fs::create_directories(root / "voice");
    fs::copy_file(test::soundPath("tone880.mp3"), root / "voice" / "tone880.mp3",
                  fs::copy_options::overwrite_existing);
    test::writeTempFile("notes.txt", {'n', 'o'});
    audio.setAssetRoot(root.string());
    // The two are corrupt.m4a and the tone in the subfolder: a file that fails to decode is
    // counted, the text file is not.
    EXPECT_EQ(audio.preloadAll(2), 2u);
    ASSERT_EQ(trace.ofKind("error").size(), 1u);
    EXPECT_NE(trace.ofKind("error")[0].str("text").find("corrupt.m4a"), std::string::npos);
    audio.playEffect("corrupt.m4a");
    audio.playEffect("voice/tone880.mp3");
    EXPECT_EQ(trace.ofKind("error").size(), 1u) << "played from the preloaded cache";
    EXPECT_GT(level(render(kWindow), 880), 0.05);
}

// Preloading, pausing and resuming are called as well but leave no "sound" event, so the nine
// calls give six events, in the order they were made.
TEST_F(OfflineAudio, EveryCallIsTracedWithWhatWasPassed) {
    const uint32_t id = audio.playEffect("tone440.mp3", true);
    audio.stopEffect(id);
    audio.stopAllEffects();
    audio.playBackgroundMusic("tone880.mp3", true);
    audio.setBackgroundMusicVolume(0.5f);
    audio.setEffectsVolume(10.0f);
    audio.preloadEffect("tone1320.m4a");
    audio.pause();
    audio.resume();

    const std::vector<TraceEvent> events = trace.ofKind("sound");
    const struct {
        const char* op;
        const char* file;
        int loop;  // -1: no such field
        bool hasId;
        double value;  // < 0: no such field
    } expected[] = {
        {"effect", "tone440.mp3", 1, true, -1}, {"stop", "", -1, true, -1},
        {"stopall", "", -1, false, -1},         {"music", "tone880.mp3", 1, false, -1},
        {"music_volume", "", -1, false, 0.5},   {"effects_volume", "", -1, false, 10.0},
    };
    // Must stop the test on a mismatch, because the loop uses the event's index to read
    // `expected`.
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        const TraceEvent& e = events[i];
        const auto& x = expected[i];
        SCOPED_TRACE(x.op);
        EXPECT_EQ(e.str("op"), x.op);
        EXPECT_EQ(e.str("file"), x.file);
        EXPECT_EQ(e.find("loop") != nullptr, x.loop >= 0);
        if (x.loop >= 0) { EXPECT_EQ(e.integer("loop"), x.loop); }
        EXPECT_EQ(e.find("id") != nullptr, x.hasId);
        if (x.hasId) { EXPECT_EQ(e.integer("id"), id); }
        EXPECT_EQ(e.find("value") != nullptr, x.value >= 0);
        if (x.value >= 0) { EXPECT_EQ(e.number("value"), x.value); }
    }
}

TEST(AudioOutputs, DeviceOpensOrFallsBackToNull) {
    const struct {
        const char* driver;
        bool opens;
    } cases[] = {{"dummy", true}, {"no_such_driver", false}};
    // No fixture does this here, so the test switches the echo off itself and back on at its end.
    setLogEcho(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.driver);
        ::setenv("SDL_AUDIODRIVER", c.driver, 1);
        // A new recorder and service for each driver keep the error counts and the chosen output
        // of one case out of the next.
        TraceRecorder trace;
        Audio audio;
        audio.setAssetRoot(AUDIO_FIXTURES);
        // Started before any output is opened, and looped so that it cannot end by itself while
        // the outputs are switched under it.
        const uint32_t id = audio.playEffect("tone440.mp3", true);
        EXPECT_EQ(audio.open(AudioOutput::Device), c.opens);
        EXPECT_EQ(audio.output(), c.opens ? AudioOutput::Device : AudioOutput::Null);
        // A device that does not open costs one error and leaves the service usable on the null
        // output.
        EXPECT_EQ(trace.ofKind("error").size(), c.opens ? 0u : 1u);
        float buffer[2 * 64];
        EXPECT_EQ(audio.render(buffer, 64), 0u) << "only the offline output renders on demand";
        EXPECT_TRUE(audio.isEffectPlaying(id)) << "switching outputs keeps what plays";
        // Replaces the device or null output in place: the same buffer that got no frames above is
        // now filled with all 64.
        EXPECT_TRUE(audio.open(AudioOutput::Offline));
        EXPECT_EQ(audio.render(buffer, 64), 64u);
        EXPECT_TRUE(audio.isEffectPlaying(id));
    }
    ::unsetenv("SDL_AUDIODRIVER");
    setLogEcho(true);
}

}  // namespace
}  // namespace kite
