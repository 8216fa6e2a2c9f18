// audio.h - the audio service: one background-music track and any number of effects.
//
// Sounds (MP3, M4A) are decoded once per file to 44.1 kHz stereo PCM, cached and
// shared between plays. The game's calls are reported to the trace as "sound" events:
// playEffect {op "effect", file, loop, id}, stopEffect {op "stop", id}, stopAllEffects
// {op "stopall"}, playBackgroundMusic {op "music", file, loop}, and the two volume
// setters {op "music_volume" / "effects_volume", value}, where value is what was passed,
// before clamping. File names are traced as passed, before the asset root is applied.
//
// Depends on: core/trace.h, core/log.h; FFmpeg for decoding, SDL2 for the device.
// Configure: pick an output with open() (the default is AudioOutput::Null), set the
// folder that relative file names resolve against with setAssetRoot().
//
// Outputs:
//   Device  - the SDL audio device; it keeps real time by itself.
//   Null    - no sound; advance(seconds) moves playback on (the headless runner and the
//             desktop loop call it every frame; it does nothing on the device).
//   Offline - render(out, frames) mixes on demand into the caller's buffer; for tests.
//
// Effect ids start at 1 and are never reused by one Audio object. An id is playing
// until it is stopped or its sound ends; stopping an id that ended or never existed
// does nothing. A missing or undecodable file logs one error naming it, and playing it
// yields a valid id whose effect ends at once. All calls are for one thread (the game's).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kite {

enum class AudioOutput { Null, Device, Offline };

inline constexpr int kAudioRate = 44100;   // frames per second of every decoded sound
inline constexpr int kAudioChannels = 2;   // interleaved left, right

class Audio {
public:
    Audio();
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Switches the output. What is playing keeps playing on the new one. Returns false
    // (and logs why) when the device cannot be opened; the output is then Null.
    bool open(AudioOutput output);
    AudioOutput output() const;

    // Folder that relative file names are read from; absolute names are used as given.
    void setAssetRoot(std::string_view dir);

    // Background music: one track; a new call replaces what plays.
    void playBackgroundMusic(std::string_view file, bool loop = true);
    void stopBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    void setBackgroundMusicVolume(float volume);  // clamped to 0..1
    float backgroundMusicVolume() const;

    // Effects.
    uint32_t playEffect(std::string_view file, bool loop = false);
    void stopEffect(uint32_t id);
    void stopAllEffects();
    bool isEffectPlaying(uint32_t id) const;
    void setEffectsVolume(float volume);  // clamped to 0..1
    float effectsVolume() const;

    // Decodes ahead of the first play. The lists are decoded on `threads` workers
    // (0: two, or one on a single-core machine). preloadAll decodes every MP3 and M4A
    // file under the asset root and returns how many it found.
    void preloadEffect(std::string_view file);
    void preloadEffects(const std::vector<std::string>& files, int threads = 0);
    size_t preloadAll(int threads = 0);

    // Application lifecycle: while paused nothing is heard and playback does not move.
    void pause();
    void resume();
    bool paused() const;

    // Null and Offline outputs: move playback on by `seconds` of virtual time.
    void advance(double seconds);
    // Offline output: mixes `frames` stereo frames into `out` (2 * frames floats) and
    // moves playback on. Returns the frames written (0 on the other outputs).
    size_t render(float* out, size_t frames);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The process-wide service that the game uses.
Audio& audio();

}  // namespace kite
