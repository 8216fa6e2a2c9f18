// Arbitrary bytes as a PNG: decoding fails cleanly or yields width * height * 4
// bytes; a decoded picture survives an encode/decode round trip unchanged.
#include <cstdint>
#include <cstdlib>

#include "core/png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kite::PngImage image;
    if (!kite::decodePng(data, size, image)) return 0;
    if (image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) std::abort();
    std::vector<uint8_t> encoded;
    if (!kite::encodePng(image.width, image.height, image.rgba.data(), 0, encoded)) std::abort();
    kite::PngImage again;
    if (!kite::decodePng(encoded.data(), encoded.size(), again) || again.rgba != image.rgba)
        std::abort();
    return 0;
}
