// The mixer's limiter: stacked loud effects stay below full scale with a gain that
// moves smoothly, the gain comes back to rest afterwards, quiet mixes pass untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "audio/audio.h"
#include "audio/mixer.h"
#include "core/log.h"
#include "fixtures.h"

namespace kite {
namespace {

constexpr size_t kPeriod = 1024;  // frames a device callback mixes

// A stereo sine of `hz` at `level` of full scale, starting at phase 0.
SoundRef sine(double hz, double level, double seconds) {
    auto sound = std::make_shared<Sound>();
    const auto frames = static_cast<size_t>(seconds * kAudioRate);
    for (size_t f = 0; f < frames; ++f) {
        const double v = level * 32767 * std::sin(2 * std::numbers::pi * hz * f / kAudioRate);
        const auto s = static_cast<int16_t>(std::lround(v));
        sound->samples.insert(sound->samples.end(), {s, s});
    }
    return sound;
}

// Effects and their sum without any limiting, as the mixer adds them.
struct Mix {
    Mixer mixer;
    std::vector<SoundRef> sounds;
    uint32_t nextId = 1;

    void play(const SoundRef& sound) {
        mixer.apply({MixCommand::Kind::PlayEffect, nextId++, false, sound});
        sounds.push_back(sound);
    }
    // Mixes `frames` frames in device periods at effects volume 1.
    std::vector<float> render(size_t frames) {
        std::vector<float> out(frames * kAudioChannels);
        for (size_t at = 0; at < frames; at += kPeriod)
            mixer.mix(out.data() + at * kAudioChannels, std::min(kPeriod, frames - at), 0, 1);
        return out;
    }
    // Channel 0 of the plain sum of every sound played, at frame `f` of the output.
    float sum(size_t f) const {
        float s = 0;
        for (const SoundRef& sound : sounds)
            if (f < sound->frames()) s += static_cast<float>(sound->samples[f * kAudioChannels]) / 32768.0f;
        return s;
    }
};

float peak(const std::vector<float>& out) {
    float p = 0;
    for (float s : out) p = std::max(p, std::fabs(s));
    return p;
}

// Ten loud effects at once, as at the bath's towel pick-up but worse: the sum
// stays below full scale and is the input scaled by a gain that changes by at
// most the attack slope between frames, never by clipping.
TEST(MixLimiter, TenLoudEffectsAtOnceStayBelowFullScaleWithoutClipping) {
    const struct {
        const char* name;
        double hz, level;
    } cases[] = {
        {"ten 440 Hz at 0.9", 440, 0.9},
        {"ten 100 Hz at 1.0", 100, 1.0},
        {"ten 2 kHz at 0.3", 2000, 0.3},
    };
    const double maxStepDb = Limiter::kAttackDbPerSecond / kAudioRate * 1.05;  // per frame
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mix mix;
        for (int i = 0; i < 10; ++i) mix.play(sine(c.hz, c.level, 0.5));
        const std::vector<float> out = mix.render(kAudioRate / 2);
        EXPECT_LE(peak(out), Limiter::kCeiling * 1.000001f);
        // The gain where the input is loud enough to measure it well.
        double lastDb = 0;
        size_t last = 0;
        bool any = false;
        for (size_t f = 0; f < out.size() / kAudioChannels; ++f) {
            const float in = mix.sum(f);
            if (std::fabs(in) < 0.5f) continue;
            const double db = 20 * std::log10(out[f * kAudioChannels] / in);
            ASSERT_LT(db, 0.0) << "frame " << f;
            if (any) {
                ASSERT_LE(std::fabs(db - lastDb), maxStepDb * double(f - last)) << "frame " << f;
            }
            lastDb = db;
            last = f;
            any = true;
        }
        EXPECT_TRUE(any);
    }
}

// While ten loud effects play the gain holds them down; after they end it rises
// steadily back to 1 within the release time, and from then on a quiet effect plays
// exactly as mixed.
TEST(MixLimiter, GainRecoversAfterTheLoudEffectsEnd) {
    Mix mix;
    for (int i = 0; i < 10; ++i) mix.play(sine(440, 1.0, 0.25));
    mix.play(sine(330, 0.2, 1.5));
    const size_t total = kAudioRate * 3 / 2;
    const auto loudEnd = static_cast<size_t>(0.25 * kAudioRate);
    // -20.6 dB to win back at the release slope, and a period of margin.
    const auto rest = loudEnd + static_cast<size_t>(21 / Limiter::kReleaseDbPerSecond * kAudioRate) +
                      kPeriod;
    std::vector<float> out(total * kAudioChannels);
    float previous = 0;
    for (size_t at = 0; at < total; at += kPeriod) {
        const size_t n = std::min(kPeriod, total - at);
        mix.mixer.mix(out.data() + at * kAudioChannels, n, 0, 1);
        const float gain = mix.mixer.limiter().gain();
        SCOPED_TRACE(testing::Message() << "period ending at frame " << at + n);
        if (at + n < loudEnd) {
            EXPECT_LE(gain, Limiter::kCeiling / 10.2f * 1.05f) << "held down";
        } else if (at > loudEnd) {
            EXPECT_GE(gain, previous) << "rising";
            if (at + n < loudEnd + kAudioRate / 20) {
                EXPECT_LT(gain, 0.9f) << "not at once";
            }
            if (at + n >= rest) {
                EXPECT_EQ(gain, 1.0f) << "at rest";
            }
        }
        previous = gain;
    }
    for (size_t f = rest; f < total; ++f)
        ASSERT_EQ(out[f * kAudioChannels], mix.sum(f)) << "frame " << f;
}

// Mixes whose sum stays within the ceiling come out exactly as added, however
// many voices make them up.
TEST(MixLimiter, QuietMixesAreUntouched) {
    const struct {
        const char* name;
        int voices;
        double level;
    } cases[] = {{"one at 0.9", 1, 0.9}, {"three at 0.3", 3, 0.3}, {"ten at 0.09", 10, 0.09}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mix mix;
        for (int i = 0; i < c.voices; ++i) mix.play(sine(440 + 110 * i, c.level, 0.3));
        const std::vector<float> out = mix.render(kAudioRate * 3 / 10);
        EXPECT_GT(peak(out), 0.5f);
        for (size_t f = 0; f < out.size() / kAudioChannels; ++f)
            ASSERT_EQ(out[f * kAudioChannels], mix.sum(f)) << "frame " << f;
        EXPECT_EQ(mix.mixer.limiter().gain(), 1.0f);
    }
}

// The same through the service and decoded files: twenty effects of one test tone
// (about 0.08 of full scale each) at once add up to about 1.7.
TEST(MixLimiter, StackedDecodedEffectsThroughTheServiceStayBelowFullScale) {
    setLogEcho(false);
    Audio audio;
    audio.open(AudioOutput::Offline);
    audio.setAssetRoot(AUDIO_FIXTURES);
    audio.setEffectsVolume(1);
    for (int i = 0; i < 20; ++i) audio.playEffect("tone440.mp3");
    std::vector<float> out(kAudioRate * kAudioChannels);
    for (size_t at = 0; at < kAudioRate; at += kPeriod)
        audio.render(out.data() + at * kAudioChannels, std::min<size_t>(kPeriod, kAudioRate - at));
    setLogEcho(true);
    const float p = peak(out);
    EXPECT_GT(p, 0.9f) << "limited, not merely quiet";
    EXPECT_LE(p, Limiter::kCeiling * 1.000001f);
}

}  // namespace
}  // namespace kite
