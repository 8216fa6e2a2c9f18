// audio.cpp - the audio service: game-side bookkeeping, hand-over to the mixer, outputs.
//
// The game thread decodes (through the cache), keeps the set of live effect ids and
// queues MixCommands. Whoever drives the mixer - the SDL callback, advance() or
// render() - takes the queued commands by swapping two vectors under a mutex, mixes
// without the lock, and hands back the voices that ended the same way. The lock is
// only ever held for a push_back or a swap, never while mixing or decoding.
#include "audio/audio.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unordered_set>

#include "audio/mixer.h"
#include "audio/sound_cache.h"
#include "core/log.h"
#include "core/trace.h"

namespace kite {
namespace {

constexpr int kDeviceBufferFrames = 1024;  // about 23 ms a callback

float clampVolume(float v) {
    if (!(v > 0.0f)) return 0.0f;  // also NaN
    return std::min(v, 1.0f);
}

int workerCount(int threads) {
    if (threads > 0) return threads;
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 2u));
}

}  // namespace

struct Audio::State {
    // Game thread.
    std::filesystem::path root;
    SoundCache cache;
    AudioOutput output = AudioOutput::Null;
    uint32_t nextEffect = 1;
    uint32_t nextMusic = 1;
    uint32_t music = 0;  // serial of the music that plays, 0 for none
    std::unordered_set<uint32_t> live;
    double pendingFrames = 0;  // part of a frame left over by advance()
    SDL_AudioDeviceID device = 0;

    // Read by the mixing side at every step.
    std::atomic<float> musicVolume{1.0f};
    std::atomic<float> effectsVolume{1.0f};
    std::atomic<bool> paused{false};

    // Hand-over in both directions.
    std::mutex mutex;
    std::vector<MixCommand> pending;
    std::vector<EndedVoice> ended;
    std::vector<EndedVoice> endedSpare;  // game side; swapped in empty, so no allocation under the lock

    // Mixing side.
    Mixer mixer;
    std::vector<MixCommand> inbox;

    State() {
        pending.reserve(256);
        inbox.reserve(256);
        ended.reserve(256);
        endedSpare.reserve(256);
    }

    std::string resolve(std::string_view file) const {
        if (root.empty()) return std::string(file);
        return (root / std::filesystem::path(file)).string();
    }

    void send(MixCommand&& c) {
        std::lock_guard lock(mutex);
        pending.push_back(std::move(c));
    }

    // Mixing side: one period of `frames`, mixed into `out` or skipped when null.
    void step(float* out, size_t frames) {
        {
            std::lock_guard lock(mutex);
            inbox.swap(pending);
        }
        for (MixCommand& c : inbox) mixer.apply(std::move(c));
        inbox.clear();
        if (out)
            mixer.mix(out, frames, musicVolume.load(std::memory_order_relaxed),
                      effectsVolume.load(std::memory_order_relaxed));
        else
            mixer.skip(frames);
        std::vector<EndedVoice>& done = mixer.ended();
        if (done.empty()) return;
        {
            std::lock_guard lock(mutex);
            ended.insert(ended.end(), done.begin(), done.end());
        }
        done.clear();
    }

    // An output's period: silence while paused, the mix otherwise.
    void fill(float* out, size_t frames) {
        if (paused.load(std::memory_order_relaxed)) std::fill(out, out + frames * kAudioChannels, 0.0f);
        else step(out, frames);
    }

    // Game side: forget the voices the mixer finished.
    void collect() {
        {
            std::lock_guard lock(mutex);
            if (ended.empty()) return;
            ended.swap(endedSpare);
        }
        for (const EndedVoice& e : endedSpare) {
            if (!e.music) live.erase(e.id);
            else if (e.id == music) music = 0;
        }
        endedSpare.clear();
    }

    static void deviceCallback(void* user, Uint8* stream, int bytes) {
        auto* s = static_cast<State*>(user);
        auto* out = reinterpret_cast<float*>(stream);
        s->fill(out, static_cast<size_t>(bytes) / (sizeof(float) * kAudioChannels));
    }

    bool openDevice() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            logError("audio device unavailable: %s", SDL_GetError());
            return false;
        }
        SDL_AudioSpec want{};
        want.freq = kAudioRate;
        want.format = AUDIO_F32SYS;
        want.channels = kAudioChannels;
        want.samples = kDeviceBufferFrames;
        want.callback = deviceCallback;
        want.userdata = this;
        device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (device == 0) {
            logError("cannot open the audio device: %s", SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        SDL_PauseAudioDevice(device, paused ? 1 : 0);
        return true;
    }

    void closeDevice() {
        if (device == 0) return;
        SDL_CloseAudioDevice(device);  // waits for a running callback
        device = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

Audio::Audio() : state_(std::make_unique<State>()) {}

Audio::~Audio() { state_->closeDevice(); }

bool Audio::open(AudioOutput output) {
    State& s = *state_;
    if (output == s.output) return true;
    s.closeDevice();
    s.output = output;
    if (output == AudioOutput::Device && !s.openDevice()) {
        s.output = AudioOutput::Null;
        return false;
    }
    return true;
}

AudioOutput Audio::output() const { return state_->output; }

void Audio::setAssetRoot(std::string_view dir) { state_->root = std::filesystem::path(dir); }

void Audio::playBackgroundMusic(std::string_view file, bool loop) {
    State& s = *state_;
    emitTrace("sound", {{"op", "music"}, {"file", file}, {"loop", loop}});
    SoundRef sound = s.cache.get(s.resolve(file));
    if (sound->frames() == 0) {
        stopBackgroundMusic();
        return;
    }
    s.music = s.nextMusic++;
    s.send({MixCommand::Kind::PlayMusic, s.music, loop, std::move(sound)});
}

void Audio::stopBackgroundMusic() {
    State& s = *state_;
    s.music = 0;
    s.send({MixCommand::Kind::StopMusic});
}

bool Audio::isBackgroundMusicPlaying() const {
    state_->collect();
    return state_->music != 0;
}

void Audio::setBackgroundMusicVolume(float volume) {
    emitTrace("sound", {{"op", "music_volume"}, {"value", volume}});
    state_->musicVolume.store(clampVolume(volume), std::memory_order_relaxed);
}

float Audio::backgroundMusicVolume() const { return state_->musicVolume.load(std::memory_order_relaxed); }

uint32_t Audio::playEffect(std::string_view file, bool loop) {
    State& s = *state_;
    const uint32_t id = s.nextEffect++;
    emitTrace("sound", {{"op", "effect"}, {"file", file}, {"loop", loop}, {"id", id}});
    SoundRef sound = s.cache.get(s.resolve(file));
    if (sound->frames() == 0) return id;  // nothing to hear: the effect has already ended
    s.live.insert(id);
    s.send({MixCommand::Kind::PlayEffect, id, loop, std::move(sound)});
    return id;
}

void Audio::stopEffect(uint32_t id) {
    State& s = *state_;
    emitTrace("sound", {{"op", "stop"}, {"id", id}});
    if (s.live.erase(id) > 0) s.send({MixCommand::Kind::StopEffect, id});
}

void Audio::stopAllEffects() {
    State& s = *state_;
    emitTrace("sound", {{"op", "stopall"}});
    s.live.clear();
    s.send({MixCommand::Kind::StopAllEffects});
}

bool Audio::isEffectPlaying(uint32_t id) const {
    state_->collect();
    return state_->live.contains(id);
}

void Audio::setEffectsVolume(float volume) {
    emitTrace("sound", {{"op", "effects_volume"}, {"value", volume}});
    state_->effectsVolume.store(clampVolume(volume), std::memory_order_relaxed);
}

float Audio::effectsVolume() const { return state_->effectsVolume.load(std::memory_order_relaxed); }

void Audio::preloadEffect(std::string_view file) { state_->cache.get(state_->resolve(file)); }

void Audio::preloadEffects(const std::vector<std::string>& files, int threads) {
    std::vector<std::string> paths;
    paths.reserve(files.size());
    for (const std::string& f : files) paths.push_back(state_->resolve(f));
    state_->cache.loadMany(paths, workerCount(threads));
}

size_t Audio::preloadAll(int threads) {
    if (state_->root.empty()) return 0;
    // These paths already start with the root.
    const std::vector<std::string> paths = soundFilesUnder(state_->root.string());
    state_->cache.loadMany(paths, workerCount(threads));
    return paths.size();
}

void Audio::pause() {
    state_->paused = true;
    if (state_->device) SDL_PauseAudioDevice(state_->device, 1);
}

void Audio::resume() {
    state_->paused = false;
    if (state_->device) SDL_PauseAudioDevice(state_->device, 0);
}

bool Audio::paused() const { return state_->paused; }

void Audio::advance(double seconds) {
    State& s = *state_;
    if (s.output == AudioOutput::Device || s.paused || !(seconds > 0)) return;
    const double frames = seconds * kAudioRate + s.pendingFrames;
    const double whole = std::floor(frames);
    s.pendingFrames = frames - whole;
    s.step(nullptr, static_cast<size_t>(whole));
}

size_t Audio::render(float* out, size_t frames) {
    State& s = *state_;
    if (s.output != AudioOutput::Offline) return 0;
    s.fill(out, frames);
    return frames;
}

Audio& audio() {
    // Never destroyed: a device callback may still run while the process exits.
    static Audio* const instance = new Audio;
    return *instance;
}

}  // namespace kite
