// Audio benchmarks.
//   mix:    music plus 16 looping effects mixed at 44.1 kHz stereo, as % of one core.
//   decode: every sound of the game decoded at start-up on 2 threads, in seconds.
// The sounds are the game's (every MP3 and M4A under the asset folder) when the asset
// folder has any; otherwise 110 tones of 1-3 s made once with the ffmpeg tool into a
// corpus folder beside the benchmark.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <time.h>

#include "audio/audio.h"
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
    // CPU seconds spent per second of sound, in percent.
    const double soundSeconds = static_cast<double>(state.iterations()) * kPeriod / kite::kAudioRate;
    gMixCorePercent = 100 * (threadSeconds() - start) / soundSeconds;
    state.counters["core_percent"] = gMixCorePercent;
    state.counters["voices"] = 17;
}
BENCHMARK(BM_MixMusicAnd16Effects)->Unit(benchmark::kMicrosecond);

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
    std::printf("audio decode at start-up, %zu files (%.0f s of sound) on 2 threads: %.3f s (goal < 1 s)\n",
                gameSounds().size(), gSoundSeconds, gDecodeSeconds);
    benchmark::Shutdown();
    return 0;
}
