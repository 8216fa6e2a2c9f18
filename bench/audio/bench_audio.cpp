// Audio benchmarks.
//   mix:    music plus 16 looping effects mixed at 44.1 kHz stereo, as % of one core.
//   decode: every sound of the game decoded at start-up on 2 threads, in seconds.
// The sounds are the game's (every MP3 and M4A under the asset folder) when the asset
// folder has any; otherwise about 110 tones of 1-3 s made once with the ffmpeg tool
// into a corpus folder beside the benchmark.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "audio/sound.h"
#include "core/log.h"

namespace fs = std::filesystem;

namespace {

constexpr int kCorpusFiles = 110;
constexpr size_t kPeriod = 1024;  // frames a device callback mixes

std::vector<std::string> soundsUnder(const fs::path& dir) {
    std::vector<std::string> files;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(dir, ec)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".mp3" || ext == ".m4a")) files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Tones in the shapes the game's sounds come in: mono speech rates and stereo music.
std::vector<std::string> makeCorpus() {
    const fs::path dir = AUDIO_CORPUS;
    fs::create_directories(dir);
    std::vector<std::string> files;
    for (int i = 0; i < kCorpusFiles; ++i) {
        const bool m4a = i % 3 == 1;
        const int rate = i % 3 == 0 ? 22050 : 44100;
        const int channels = i % 3 == 1 ? 2 : 1;
        const double seconds = 1.0 + (i % 21) / 10.0;
        const fs::path file = dir / ("tone" + std::to_string(i) + (m4a ? ".m4a" : ".mp3"));
        files.push_back(file.string());
        if (fs::exists(file)) continue;
        char command[512];
        std::snprintf(command, sizeof command,
                      "ffmpeg -y -loglevel error -f lavfi -i sine=frequency=%d:duration=%.1f:sample_rate=%d "
                      "-ac %d -c:a %s '%s'",
                      200 + 37 * i, seconds, rate, channels, m4a ? "aac" : "libmp3lame", file.c_str());
        if (std::system(command) != 0) std::fprintf(stderr, "could not make %s\n", file.c_str());
    }
    return files;
}

const std::vector<std::string>& gameSounds() {
    static const std::vector<std::string> files = [] {
        std::vector<std::string> game = soundsUnder(TW_ASSET_DIR);
        return game.empty() ? makeCorpus() : game;
    }();
    return files;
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
    for (auto _ : state) {
        audio.render(out.data(), kPeriod);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // Seconds of CPU per second of sound, in percent: kIsRate divides by the time, and
    // kInvert turns that around, so the value is time / (sound seconds / 100).
    const double soundSeconds = static_cast<double>(state.iterations()) * kPeriod / kite::kAudioRate;
    state.counters["core_percent"] =
        benchmark::Counter(soundSeconds / 100, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["voices"] = 17;
}
BENCHMARK(BM_MixMusicAnd16Effects)->Unit(benchmark::kMicrosecond);

void BM_DecodeAtStartup(benchmark::State& state) {
    const auto& files = gameSounds();
    kite::setLogEcho(false);
    double sound = 0;
    for (auto _ : state) {
        kite::Audio audio;  // a fresh cache every time
        audio.preloadEffects(files, 2);
    }
    for (const std::string& f : files) sound += kite::decodeSoundFile(f).sound->seconds();
    kite::setLogEcho(true);
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["sound_seconds"] = sound;
    gSoundSeconds = sound;
}
BENCHMARK(BM_DecodeAtStartup)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Keeps the figures of the two benchmarks for the summary lines.
class Summary : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const std::string name = r.benchmark_name();
            if (name.find("Mix") != std::string::npos) gMixCorePercent = r.counters.at("core_percent");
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
