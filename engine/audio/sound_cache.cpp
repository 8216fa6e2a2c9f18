// sound_cache.cpp - decode-once cache with a parallel bulk load.
#include "audio/sound_cache.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>
#include <unordered_set>

#include "core/log.h"

namespace kite {

namespace {

std::string key(const std::string& path) { return std::filesystem::path(path).lexically_normal().string(); }

}  // namespace

SoundRef SoundCache::get(const std::string& path) {
    const std::string k = key(path);
    if (auto it = sounds_.find(k); it != sounds_.end()) return it->second;
    // A failed decode is stored too, so the at() below finds an entry either way.
    store(k, decodeSoundFile(k));
    return sounds_.at(k);
}

void SoundCache::loadMany(const std::vector<std::string>& paths, int threads) {
    std::vector<std::string> todo;
    std::unordered_set<std::string> seen;
    for (const std::string& p : paths) {
        std::string k = key(p);
        // Spellings that normalise to one key, such as "a/./b.mp3" and "a/b.mp3", are decoded
        // once.
        if (!sounds_.contains(k) && seen.insert(k).second) todo.push_back(std::move(k));
    }
    if (todo.empty()) return;

    // Workers only write their own slots; the map is filled afterwards on this thread.
    std::vector<DecodeResult> results(todo.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        // Each increment hands an index to one thread only, so the slots need no lock.
        for (size_t i = next++; i < todo.size(); i = next++) results[i] = decodeSoundFile(todo[i]);
    };
    // Zero or negative threads count as 1, and 8 threads for 3 files become 3. The early return
    // above keeps the upper bound at 1 or more, as clamp requires.
    const size_t workers = std::clamp<size_t>(static_cast<size_t>(std::max(threads, 1)), 1, todo.size());
    {
        // The calling thread is a worker too, so 4 workers start 3 threads. Leaving this scope
        // joins them, which must happen before the results are read.
        std::vector<std::jthread> pool;
        for (size_t w = 1; w < workers; ++w) pool.emplace_back(work);
        work();
    }
    for (size_t i = 0; i < todo.size(); ++i) store(todo[i], std::move(results[i]));
}

void SoundCache::store(const std::string& path, DecodeResult&& result) {
    if (!result.error.empty()) logError("cannot play sound \"%s\": %s", path.c_str(), result.error.c_str());
    if (!result.damage.empty())
        logError("sound \"%s\" is damaged (%s): it plays what could be decoded", path.c_str(),
                 result.damage.c_str());
    sounds_[path] = std::move(result.sound);
}

}  // namespace kite
