// Feeds arbitrary bytes to the sound decoder. It must never crash, and whatever it
// returns must be well formed: an error with an empty sound, or whole stereo frames.
// Seed it with the test sounds: fuzz_sound_decode CORPUS build/tests/audio/fixtures
#include <cstdint>
#include <cstdlib>

#include "audio/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const kite::DecodeResult r = kite::decodeSound({data, size});
    if (!r.sound) std::abort();
    if (r.sound->samples.size() % kite::kAudioChannels != 0) std::abort();
    if (r.sound->frames() > kite::kMaxSoundFrames) std::abort();
    if (r.error.empty() == (r.sound->frames() == 0)) std::abort();
    return 0;
}
