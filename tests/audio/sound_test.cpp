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

TEST(SoundDecode, MissingFileIsAnError) {
    const DecodeResult r = decodeSoundFile(soundPath("no such sound.mp3"));
    EXPECT_NE(r.error, "");
    ASSERT_NE(r.sound, nullptr);
    EXPECT_EQ(r.sound->frames(), 0u);
}

}  // namespace
}  // namespace kite
