// Decoding: durations against ffprobe, resampling, damaged and missing input.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "audio/sound.h"
#include "fixtures.h"

namespace kite {
namespace {

using test::soundPath;

std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SoundDecode, DurationsMatchFfprobe) {
    // ffprobe reads an MP3's length from its header, which counts the encoder's padding
    // (up to two 1152-sample frames: 52 ms at 44.1 kHz, 104 ms at 22.05 kHz); the
    // decoder drops that padding, so it must also match the tone's made length.
    const struct {
        const char* file;
        double seconds;  // what the tone was made with
        double probeTolerance;
    } cases[] = {
        {"tone440.mp3", 1.0, 0.05},   {"tone440.m4a", 1.0, 0.05},          {"tone880.mp3", 1.0, 0.05},
        {"tone1320.m4a", 1.0, 0.05},  {"tone660_48k_mono.m4a", 2.5, 0.05}, {"tone550_22k_mono.mp3", 1.7, 0.105},
        {"tone220_long.mp3", 3.0, 0.05},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = soundPath(c.file);
        const DecodeResult r = decodeSoundFile(path);
        ASSERT_EQ(r.error, "");
        const double probed = test::probeSeconds(path);
        ASSERT_GT(probed, 0);
        EXPECT_NEAR(r.sound->seconds(), probed, c.probeTolerance);
        // The encoder's padding must not make a sound longer than what was recorded.
        EXPECT_NEAR(r.sound->seconds(), c.seconds, 0.005);
        EXPECT_EQ(r.sound->samples.size() % kAudioChannels, 0u);
    }
}

TEST(SoundDecode, OtherRatesAndMonoArriveAtTheDeviceRateOnBothChannels) {
    const struct {
        const char* file;
        double hz;
    } cases[] = {{"tone660_48k_mono.m4a", 660}, {"tone550_22k_mono.mp3", 550}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const DecodeResult r = decodeSoundFile(soundPath(c.file));
        ASSERT_EQ(r.error, "");
        std::vector<float> f(r.sound->samples.size());
        for (size_t i = 0; i < f.size(); ++i) f[i] = r.sound->samples[i] / 32768.0f;
        const size_t window = kAudioRate / 10;  // whole periods of both tones
        const double level = test::toneLevel(f.data(), window, window, c.hz, 0);
        // A tone left at its source rate would sound at another pitch.
        EXPECT_GT(level, 0.05);
        EXPECT_LT(test::toneLevel(f.data(), window, window, c.hz * 1.08, 0), level / 10);
        EXPECT_NEAR(test::toneLevel(f.data(), window, window, c.hz, 1), level, level * 0.01);
    }
}

TEST(SoundDecode, DamagedInputGivesAnEmptySoundAndAReason) {
    const std::vector<uint8_t> m4a = fileBytes(soundPath("tone440.m4a"));
    const std::vector<uint8_t> mp3 = fileBytes(soundPath("tone440.mp3"));
    ASSERT_GT(m4a.size(), 4000u);
    std::vector<uint8_t> noise(5000);
    uint32_t x = 12345;
    for (uint8_t& b : noise) b = static_cast<uint8_t>((x = x * 1664525u + 1013904223u) >> 24);
    std::vector<uint8_t> scrambled = m4a;  // container intact, header boxes overwritten
    for (size_t i = 16; i < 400 && i < scrambled.size(); ++i) scrambled[i] = 0xff;

    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'}},
        {"noise", noise},
        {"m4a cut before its index", {m4a.begin(), m4a.begin() + 3000}},
        {"m4a with scrambled boxes", scrambled},
        {"mp3 header only", {mp3.begin(), mp3.begin() + 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodeResult r = decodeSound(c.bytes);
        EXPECT_NE(r.error, "");
        ASSERT_NE(r.sound, nullptr);
        EXPECT_EQ(r.sound->frames(), 0u);
    }
}

TEST(SoundDecode, CutMp3KeepsTheFramesThatArrived) {
    const std::vector<uint8_t> mp3 = fileBytes(soundPath("tone440.mp3"));
    const DecodeResult whole = decodeSound(mp3);
    const DecodeResult cut = decodeSound(std::span(mp3).first(mp3.size() / 2));
    ASSERT_EQ(cut.error, "");
    EXPECT_GT(cut.sound->frames(), whole.sound->frames() / 3);
    EXPECT_LT(cut.sound->frames(), whole.sound->frames() * 2 / 3);
    // It plays, but not silently: the loss is named.
    EXPECT_EQ(whole.damage, "");
    EXPECT_NE(cut.damage.find("ends early"), std::string::npos) << cut.damage;
    // A corrupt stretch in the middle is skipped and named too.
    std::vector<uint8_t> holed = mp3;
    for (size_t i = holed.size() / 3; i < holed.size() / 3 + 600; ++i) holed[i] = 0xff;
    const DecodeResult skipped = decodeSound(holed);
    ASSERT_EQ(skipped.error, "");
    EXPECT_NE(skipped.damage, "");
    for (const char* name : {"tone440.m4a", "tone660_48k_mono.m4a", "tone550_22k_mono.mp3", "tone220_long.mp3"})
        EXPECT_EQ(decodeSound(fileBytes(soundPath(name))).damage, "") << name;
}

// A decoded sound's samples as floats in -1..1.
std::vector<float> asFloats(const Sound& sound) {
    std::vector<float> f(sound.samples.size());
    for (size_t i = 0; i < f.size(); ++i) f[i] = sound.samples[i] / 32768.0f;
    return f;
}

TEST(SoundDecode, VariableRateMp3WithoutFrameCountPlaysToItsEnd) {
    // 0.5 s of noise then 2.53 s of 440 Hz: the bitrate guess says about 2.5 s.
    const std::string path = soundPath("vbr_noxing.mp3");
    const double probed = test::probeSeconds(path);
    ASSERT_LT(probed, 2.9) << "the fixture no longer fools the length guess";
    const DecodeResult r = decodeSoundFile(path);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.damage, "");
    // Without a header the encoder's delay and padding stay in: up to ~0.08 s more.
    EXPECT_GE(r.sound->seconds(), 3.02);
    EXPECT_LE(r.sound->seconds(), 3.11);
    // The tone is still there in the last tenth of a second it was made with.
    const std::vector<float> f = asFloats(*r.sound);
    const size_t window = kAudioRate / 20;
    EXPECT_GT(test::toneLevel(f.data(), static_cast<size_t>(2.9 * kAudioRate), window, 440), 0.08);  // the tone is made at 1/8
}

TEST(SoundDecode, FormatChangeInsideTheStreamIsConvertedPartByPart) {
    // 1 s of 440 Hz mono at 22.05 kHz, then 1 s of 880 Hz stereo at 44.1 kHz.
    // Without frame-count headers each part keeps its encoder delay and padding, so
    // the whole is the two parts decoded on their own, end to end (give or take one
    // 1152-sample frame where they meet).
    const DecodeResult r = decodeSoundFile(soundPath("format_change.mp3"));
    const DecodeResult a = decodeSoundFile(soundPath("part_a.mp3"));
    const DecodeResult b = decodeSoundFile(soundPath("part_b.mp3"));
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(a.error, "");
    ASSERT_EQ(b.error, "");
    EXPECT_NEAR(r.sound->seconds(), a.sound->seconds() + b.sound->seconds(), 0.027);
    EXPECT_GE(r.sound->seconds(), 2.0);
    EXPECT_LE(r.sound->seconds(), 2.2);
    const std::vector<float> f = asFloats(*r.sound);
    const size_t window = kAudioRate / 10;  // whole periods of both tones
    const struct {
        double from;  // seconds
        double hz, otherHz;
    } parts[] = {{0.3, 440, 880}, {a.sound->seconds() + 0.4, 880, 440}};
    for (const auto& p : parts) {
        SCOPED_TRACE(p.hz);
        const size_t first = static_cast<size_t>(p.from * kAudioRate);
        for (int ch = 0; ch < 2; ++ch) {
            const double level = test::toneLevel(f.data(), first, window, p.hz, ch);
            EXPECT_GT(level, 0.08) << "channel " << ch;
            // At the right pitch: a part left at its own rate would sound an octave off.
            EXPECT_LT(test::toneLevel(f.data(), first, window, p.otherHz, ch), level / 10);
        }
    }
}

TEST(SoundDecode, MissingFileIsAnError) {
    const DecodeResult r = decodeSoundFile(soundPath("no such sound.mp3"));
    EXPECT_NE(r.error, "");
    ASSERT_NE(r.sound, nullptr);
    EXPECT_EQ(r.sound->frames(), 0u);
}

}  // namespace
}  // namespace kite
