// Audio benchmarks.
//   mix:    music plus 16 looping effects mixed at 44.1 kHz stereo, as % of one core.
//   loud:   10 looping full-scale tones, so the limiter lowers the gain all the time,
//           as % of one core, and the same blocks through the limiter alone.
//   decode: every sound of the game decoded at start-up on 2 threads, in seconds.
// The sounds are the game's (every MP3 and M4A under the asset folder) when the asset
// folder has any; otherwise 110 tones of 1-3 s made once with the ffmpeg tool into a
// corpus folder beside the benchmark.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <time.h>

#include "audio/audio.h"
#include "audio/limiter.h"
#include "audio/mixer.h"
#include "audio/sound.h"
#include "core/log.h"

namespace fs = std::filesystem;

namespace {

constexpr int kCorpusFiles = 110;
constexpr size_t kPeriod = 1024;  // frames a device callback mixes

// Tones in the shapes the game's sounds come in: mono speech rates and stereo music.
void makeCorpus() {
    const fs::path dir = AUDIO_CORPUS;
    fs::create_directories(dir);
    for (int i = 0; i < kCorpusFiles; ++i) {
        const bool m4a = i % 3 == 1;
        const int rate = i % 3 == 0 ? 22050 : 44100;
        const int channels = i % 3 == 1 ? 2 : 1;
        const double seconds = 1.0 + (i % 21) / 10.0;
        const fs::path file = dir / ("tone" + std::to_string(i) + (m4a ? ".m4a" : ".mp3"));
        if (fs::exists(file)) continue;
        char command[512];
        std::snprintf(command, sizeof command,
                      "ffmpeg -y -loglevel error -f lavfi -i sine=frequency=%d:duration=%.1f:sample_rate=%d "
                      "-ac %d -c:a %s '%s'",
                      200 + 37 * i, seconds, rate, channels, m4a ? "aac" : "libmp3lame", file.c_str());
        if (std::system(command) != 0) std::fprintf(stderr, "could not make %s\n", file.c_str());
    }
}

// The folder whose sounds are measured: the game's assets when they have sounds.
const std::string& soundFolder() {
    static const std::string dir = [] {
        if (!kite::soundFilesUnder(TW_ASSET_DIR).empty()) return std::string(TW_ASSET_DIR);
        makeCorpus();
        return std::string(AUDIO_CORPUS);
    }();
    return dir;
}

const std::vector<std::string>& gameSounds() {
    static const std::vector<std::string> files = kite::soundFilesUnder(soundFolder());
    return files;
}

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// CPU seconds per second of sound, in percent, for the periods `state` ran.
double corePercent(const benchmark::State& state, double cpuSeconds) {
    const double soundSeconds = static_cast<double>(state.iterations()) * kPeriod / kite::kAudioRate;
    return 100 * cpuSeconds / soundSeconds;
}

double gMixCorePercent = 0;
double gDecodeSeconds = 0;
double gSoundSeconds = 0;

void BM_MixMusicAnd16Effects(benchmark::State& state) {
    const auto& files = gameSounds();
    kite::Audio audio;
    audio.open(kite::AudioOutput::Offline);
    audio.setBackgroundMusicVolume(0.5f);
    audio.setEffectsVolume(0.8f);
    audio.playBackgroundMusic(files[0]);
    for (int i = 0; i < 16; ++i) audio.playEffect(files[static_cast<size_t>(i + 1) % files.size()], true);
    std::vector<float> out(kPeriod * kite::kAudioChannels);
    audio.render(out.data(), kPeriod);  // commands applied before timing
    const double start = threadSeconds();
    for (auto _ : state) {
        audio.render(out.data(), kPeriod);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    gMixCorePercent = corePercent(state, threadSeconds() - start);
    state.counters["core_percent"] = gMixCorePercent;
    state.counters["voices"] = 17;
}
BENCHMARK(BM_MixMusicAnd16Effects)->Unit(benchmark::kMicrosecond);

// One second of a full-scale stereo tone that loops without a seam.
kite::SoundRef loudTone(int hz) {
    auto sound = std::make_shared<kite::Sound>();
    for (int f = 0; f < kite::kAudioRate; ++f) {
        const auto s = static_cast<int16_t>(
            std::lround(32767 * std::sin(2 * std::numbers::pi * hz * f / kite::kAudioRate)));
        sound->samples.insert(sound->samples.end(), {s, s});
    }
    return sound;
}

double gLoudCorePercent = 0;
double gLimiterCorePercent = 0;

void BM_MixTenLoudEffects(benchmark::State& state) {
    kite::Mixer mixer;
    for (uint32_t i = 0; i < 10; ++i)
        mixer.apply({kite::MixCommand::Kind::PlayEffect, i + 1, true,
                     loudTone(220 + 110 * static_cast<int>(i))});
    std::vector<float> out(kPeriod * kite::kAudioChannels);
    const double start = threadSeconds();
    for (auto _ : state) {
        mixer.mix(out.data(), kPeriod, 0, 1);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    gLoudCorePercent = corePercent(state, threadSeconds() - start);
    state.counters["core_percent"] = gLoudCorePercent;
    state.counters["gain"] = mixer.limiter().gain();
}
BENCHMARK(BM_MixTenLoudEffects)->Unit(benchmark::kMicrosecond);

// The limiter's own share: the same kind of loud sum, copied in and limited each
// period; only the limiting is timed.
void BM_LimitTenLoudEffects(benchmark::State& state) {
    std::vector<float> sum(size_t{kite::kAudioRate} * kite::kAudioChannels, 0.0f);
    for (int voice = 0; voice < 10; ++voice) {
        const kite::SoundRef tone = loudTone(220 + 110 * voice);
        for (size_t i = 0; i < sum.size(); ++i) sum[i] += tone->samples[i] / 32768.0f;
    }
    kite::Limiter limiter;
    std::vector<float> block(kPeriod * kite::kAudioChannels);
    const size_t periods = sum.size() / kite::kAudioChannels / kPeriod;
    size_t period = 0;
    double cpu = 0;
    for (auto _ : state) {
        const auto first = static_cast<long>(period++ % periods * kPeriod * kite::kAudioChannels);
        std::copy_n(sum.begin() + first, block.size(), block.begin());
        const double start = threadSeconds();
        limiter.process(block.data(), kPeriod);
        cpu += threadSeconds() - start;
        benchmark::DoNotOptimize(block.data());
    }
    gLimiterCorePercent = corePercent(state, cpu);
    state.counters["core_percent"] = gLimiterCorePercent;
}
BENCHMARK(BM_LimitTenLoudEffects)->Unit(benchmark::kMicrosecond);

void BM_DecodeAtStartup(benchmark::State& state) {
    const auto& files = gameSounds();
    kite::setLogEcho(false);
    double sound = 0;
    for (auto _ : state) {
        kite::Audio audio;  // a fresh cache every time
        audio.setAssetRoot(soundFolder());
        audio.preloadAll(2);
    }
    for (const std::string& f : files) sound += kite::decodeSoundFile(f).sound->seconds();
    kite::setLogEcho(true);
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["sound_seconds"] = sound;
    gSoundSeconds = sound;
}
BENCHMARK(BM_DecodeAtStartup)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Keeps the decode time (real time, several threads) for the summary line.
class Summary : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const std::string name = r.benchmark_name();
            if (name.find("Decode") != std::string::npos)
                gDecodeSeconds = r.GetAdjustedRealTime() / 1000.0;  // reported in ms
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Summary reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("audio mix, music + 16 effects at 44.1 kHz stereo: %.3f %% of one core (goal < 2 %%)\n",
                gMixCorePercent);
    std::printf("audio mix, 10 full-scale effects, limiter at work throughout: %.3f %% of one core "
                "(goal < 2 %%), of which the limiter %.3f %%\n",
                gLoudCorePercent, gLimiterCorePercent);
    std::printf("audio decode at start-up, %zu files (%.0f s of sound) on 2 threads: %.3f s (goal < 1 s)\n",
                gameSounds().size(), gSoundSeconds, gDecodeSeconds);
    benchmark::Shutdown();
    return 0;
}
