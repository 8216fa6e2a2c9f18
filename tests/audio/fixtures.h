// fixtures.h - helpers of the audio tests: test sound paths, ffprobe, tone levels.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kite::test {

// Path of a sound made by the build (tests/audio/CMakeLists.txt lists them).
std::string soundPath(const std::string& name);
// Duration in seconds that ffprobe reports for the file.
double probeSeconds(const std::string& path);
// Writes bytes to a fresh file in the temporary folder and returns its path.
std::string writeTempFile(const std::string& name, const std::vector<unsigned char>& bytes);

// Amplitude of the `hz` component of one channel of interleaved stereo samples,
// over frames [first, first + count). Choose a whole number of periods.
double toneLevel(const float* stereo, size_t first, size_t count, double hz, int channel = 0);
// The same for a decoded file's s16 samples, scaled to -1..1.
double toneLevel(const std::string& path, size_t first, size_t count, double hz);

// Largest change between neighbouring frames of channel 0 in [first, first + count).
float largestStep(const std::vector<float>& stereo, size_t first, size_t count);

}  // namespace kite::test
