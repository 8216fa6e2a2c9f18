// sound_cache.h - decoded sounds by path, each decoded once and shared.
//
// get() decodes on a miss; loadMany() decodes a list on a few worker threads. A file
// that fails is logged once (logError naming it) and cached as an empty sound, so it
// is never retried and never logged again. Errors of a parallel load are logged in
// list order by the calling thread, so a headless trace stays the same run to run.
// Paths are compared after lexical normalisation ("a/./b.mp3" is "a/b.mp3").
// Depends on: audio/sound.h, core/log.h. Calls come from one thread at a time.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "audio/sound.h"

namespace kite {

class SoundCache {
public:
    SoundRef get(const std::string& path);
    // Decodes the paths not yet cached on `threads` workers (at least one).
    void loadMany(const std::vector<std::string>& paths, int threads);
    size_t size() const { return sounds_.size(); }

private:
    void store(const std::string& path, DecodeResult&& result);

    std::unordered_map<std::string, SoundRef> sounds_;
};

}  // namespace kite
