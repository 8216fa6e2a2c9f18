// sound.h - decoded sounds: 44.1 kHz stereo 16-bit PCM, immutable once made.
//
// decodeSound() turns the bytes of an MP3, M4A (AAC) or any other file FFmpeg reads
// into PCM at kAudioRate, resampling and remixing as needed. It reads from memory
// through its own I/O context, so a file and a fuzzer's bytes take the same path.
// Depends on: audio/audio.h (rate and channel constants); FFmpeg (libavformat,
// libavcodec, libswresample, libavutil). No global state; safe on any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "audio/audio.h"

namespace kite {

struct Sound {
    std::vector<int16_t> samples;  // interleaved stereo

    size_t frames() const { return samples.size() / kAudioChannels; }
    double seconds() const { return static_cast<double>(frames()) / kAudioRate; }
};

using SoundRef = std::shared_ptr<const Sound>;

// The longest sound kept; decoding stops there (a corrupt header can claim hours).
inline constexpr size_t kMaxSoundFrames = size_t{kAudioRate} * 600;

struct DecodeResult {
    SoundRef sound;      // never null; empty when decoding failed
    std::string error;   // empty on success
    std::string damage;  // the sound plays but part of the file was lost: what and how much
};

DecodeResult decodeSound(std::span<const uint8_t> bytes);
// Reads the whole file, then decodes it; a missing file is an error like any other.
DecodeResult decodeSoundFile(const std::string& path);

// Every .mp3 and .m4a file under `dir`, searched recursively, sorted; none when `dir`
// is not a folder.
std::vector<std::string> soundFilesUnder(const std::string& dir);

}  // namespace kite
