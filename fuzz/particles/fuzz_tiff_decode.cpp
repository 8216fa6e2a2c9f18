// fuzz_tiff_decode - libFuzzer target for the TIFF reader behind embedded particle
// textures (reached through the plist only after base64 and gzip, which mutation
// rarely gets past).
#include <cstdint>
#include <string>

#include "particles/tiff.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kite::TiffImage image;
    std::string error;
    if (kite::decodeTiff(data, size, 2048, image, error) &&
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
        __builtin_trap();
    return 0;
}
