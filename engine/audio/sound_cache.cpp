// sound_cache.cpp - decode-once cache with a parallel bulk load.
#include "audio/sound_cache.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <unordered_set>

#include "core/log.h"

namespace kite {

SoundRef SoundCache::get(const std::string& path) {
    if (auto it = sounds_.find(path); it != sounds_.end()) return it->second;
    store(path, decodeSoundFile(path));
    return sounds_.at(path);
}

void SoundCache::loadMany(const std::vector<std::string>& paths, int threads) {
    std::vector<std::string> todo;
    std::unordered_set<std::string> seen;
    for (const std::string& p : paths)
        if (!sounds_.contains(p) && seen.insert(p).second) todo.push_back(p);
    if (todo.empty()) return;

    // Workers only write their own slots; the map is filled afterwards on this thread.
    std::vector<DecodeResult> results(todo.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < todo.size(); i = next++) results[i] = decodeSoundFile(todo[i]);
    };
    const size_t workers = std::clamp<size_t>(static_cast<size_t>(std::max(threads, 1)), 1, todo.size());
    {
        std::vector<std::jthread> pool;
        for (size_t w = 1; w < workers; ++w) pool.emplace_back(work);
        work();
    }
    for (size_t i = 0; i < todo.size(); ++i) store(todo[i], std::move(results[i]));
}

void SoundCache::store(const std::string& path, DecodeResult&& result) {
    if (!result.error.empty()) logError("cannot play sound \"%s\": %s", path.c_str(), result.error.c_str());
    sounds_[path] = std::move(result.sound);
}

}  // namespace kite
