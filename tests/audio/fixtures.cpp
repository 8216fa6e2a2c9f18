// fixtures.cpp - helpers of the audio tests.
#include "fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <unistd.h>

#include "audio/sound.h"

namespace kite::test {

// Gives the audio tests their inputs and measurements: fixture paths, temporary files, a duration
// read through ffprobe, and figures computed from samples. The tone measurement that takes a path
// decodes the file, scales it to floats and hands over to the one that takes a pointer. A failed
// probe yields -1 and a sound too short for its window yields 0, so callers must check the values.
std::string soundPath(const std::string& name) { return std::string(AUDIO_FIXTURES) + "/" + name; }

double probeSeconds(const std::string& path) {
    const std::string command =
        "ffprobe -v error -show_entries format=duration -of default=noprint_wrappers=1:nokey=1 '" + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    double seconds = -1;
    // Output that doesn't start with a number also ends up as -1.
    if (std::fscanf(pipe, "%lf", &seconds) != 1) seconds = -1;
    pclose(pipe);
    return seconds;
}

namespace {

// The test process's own temporary folder, removed when the process ends.
struct TempFolder {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("kite_audio_test_" + std::to_string(::getpid()));
    ~TempFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

}  // namespace

std::string writeTempFile(const std::string& name, const std::vector<unsigned char>& bytes) {
    // Built on the first call and destroyed at exit, so returned paths outlive the call.
    static TempFolder folder;
    const auto& dir = folder.dir;
    std::filesystem::create_directories(dir);
    const std::string path = (dir / name).string();
    // The temporary stream closes at the end of this statement, flushing the bytes before the path
    // is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
}

double toneLevel(const float* stereo, size_t first, size_t count, double hz, int channel) {
    double re = 0, im = 0;
    const double w = 2 * std::numbers::pi * hz / kAudioRate;
    for (size_t i = 0; i < count; ++i) {
        const double x = stereo[(first + i) * kAudioChannels + static_cast<size_t>(channel)];
        re += x * std::cos(w * static_cast<double>(first + i));
        im += x * std::sin(w * static_cast<double>(first + i));
    }
    // A sine of amplitude 0.5 over whole periods sums to magnitude 0.25 * count, so doubling the
    // mean restores 0.5 whatever its phase.
    return 2 * std::hypot(re, im) / static_cast<double>(count);
}

double toneLevel(const std::string& path, size_t first, size_t count, double hz) {
    const DecodeResult r = decodeSoundFile(path);
    EXPECT_EQ(r.error, "") << path;
    std::vector<float> f(r.sound->samples.size());
    for (size_t i = 0; i < f.size(); ++i) f[i] = static_cast<float>(r.sound->samples[i]) / 32768.0f;
    if (f.size() < (first + count) * kAudioChannels) return 0;
    return toneLevel(f.data(), first, count, hz);
}

float largestStep(const std::vector<float>& stereo, size_t first, size_t count) {
    float step = 0;
    // Starting at first + 1 keeps both neighbours inside the window; a count of 0 or 1 gives 0.
    for (size_t i = first + 1; i < first + count; ++i)
        step = std::max(step, std::abs(stereo[i * kAudioChannels] - stereo[(i - 1) * kAudioChannels]));
    return step;
}

}  // namespace kite::test
