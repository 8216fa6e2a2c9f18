// fuzz_atlas - libFuzzer target for the text atlas parser.
// Input: atlas text. Every region that parses must lie inside its page.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "skeleton/atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kite::Atlas atlas;
    std::string error;
    if (!kite::parseAtlas(std::string_view(reinterpret_cast<const char*>(data), size), atlas, error)) return 0;
    for (const kite::AtlasPiece& p : atlas.pieces) {
        const kite::AtlasPage& page = atlas.pages.at(static_cast<size_t>(p.page));
        const int w = p.rotated ? p.height : p.width, h = p.rotated ? p.width : p.height;
        if (page.width > 0 && (p.x + w > page.width || p.y + h > page.height)) std::abort();
        (void)atlas.find(p.name);
    }
    return 0;
}
