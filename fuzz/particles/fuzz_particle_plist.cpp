// fuzz_particle_plist - libFuzzer target for the particle plist parser, the
// embedded picture decoder and a few simulation steps of what parses.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/random.h"
#include "particles/particle_emitter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kite::EmitterDef def;
    std::string error;
    if (!kite::parseEmitterPlist(std::string_view(reinterpret_cast<const char*>(data), size), def, error))
        return 0;
    if (!def.textureData.empty()) {
        kite::PngImage image;
        kite::decodeEmbeddedPicture(def.textureData, image, error);
    }
    kite::ParticleEmitter emitter(def);
    kite::Random rng(1);
    std::vector<kite::Vertex> quads;
    for (int i = 0; i < 8; ++i) emitter.update(0.1f, {1, 2}, rng);
    emitter.appendQuads(kite::Affine::identity(), kite::Affine::identity(), quads);
    if (quads.size() != emitter.count() * 4) __builtin_trap();
    return 0;
}
