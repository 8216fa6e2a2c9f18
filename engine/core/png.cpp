// png.cpp - libspng decode and encode behind png.h.
#include "core/png.h"

#include <spng.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/files.h"

namespace kite {
namespace {

// Turns PNG bytes into RGBA8 pixels and back, with file wrappers around the in-memory functions.
// Reading loads the whole file and passes it to decodePng; writing encodes to memory first and
// then stores the result. Each libspng context sits in a Ctx, so early returns free it too.
// Failures return false and, if the caller gave a string, leave a message there.
struct CtxDeleter {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Ctx = std::unique_ptr<spng_ctx, CtxDeleter>;

// Returns false so that callers can report and leave in one statement.
bool spngFail(std::string* error, const char* what, int code) {
    if (error) *error = std::string(what) + ": " + spng_strerror(code);
    return false;
}

}  // namespace

// The result is cleared first and filled only after a full decode, so a failure leaves an empty
// image.
bool decodePng(const void* data, size_t size, PngImage& out, std::string* error) {
    out = {};
    Ctx ctx(spng_ctx_new(0));
    if (!ctx) return spngFail(error, "out of memory", SPNG_EMEM);
    // Set before the header is read, so that spng_get_ihdr rejects an oversized picture.
    spng_set_image_limits(ctx.get(), kMaxPngSide, kMaxPngSide);
    int rc = spng_set_png_buffer(ctx.get(), data, size);
    spng_ihdr ihdr{};
    if (rc == 0) rc = spng_get_ihdr(ctx.get(), &ihdr);
    if (rc) return spngFail(error, "not a readable PNG", rc);
    size_t bytes = 0;
    rc = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &bytes);
    if (rc) return spngFail(error, "bad image size", rc);
    // Deflate expands at most ~1032:1 and a 1-bit pixel becomes 32 bits of RGBA, so a
    // header claiming more than that from this many bytes is corrupt: refuse it before
    // allocating.
    if (bytes / 32 / 1032 > size)
        return spngFail(error, "image data too short for its size", SPNG_EOF);
    std::vector<uint8_t> pixels(bytes);
    // SPNG_DECODE_TRNS turns tRNS transparency into alpha; without it those pixels would come out
    // opaque.
    rc = spng_decode_image(ctx.get(), pixels.data(), bytes, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    if (rc) return spngFail(error, "corrupt image data", rc);
    out.width = static_cast<int>(ihdr.width);
    out.height = static_cast<int>(ihdr.height);
    out.rgba = std::move(pixels);
    return true;
}

bool readPng(const std::string& path, PngImage& out, std::string* error) {
    std::string bytes;
    if (!readFile(path, bytes, error)) {
        out = {};
        return false;
    }
    return decodePng(bytes.data(), bytes.size(), out, error);
}

bool encodePng(int width, int height, const uint8_t* rgba, size_t stride, std::vector<uint8_t>& out,
               std::string* error) {
    out.clear();
    if (width <= 0 || height <= 0 || !rgba) {
        if (error) *error = "empty picture";
        return false;
    }
    const size_t row = static_cast<size_t>(width) * 4;
    if (stride == 0) stride = row;
    // libspng wants tightly packed rows.
    std::vector<uint8_t> packed;
    const uint8_t* pixels = rgba;
    if (stride != row) {
        packed.resize(row * static_cast<size_t>(height));
        for (int y = 0; y < height; ++y)
            std::memcpy(packed.data() + row * static_cast<size_t>(y),
                        rgba + stride * static_cast<size_t>(y), row);
        pixels = packed.data();
    }
    Ctx ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) return spngFail(error, "out of memory", SPNG_EMEM);
    // Needed before encoding, or there is no internal buffer to fetch afterwards.
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<uint32_t>(width);
    ihdr.height = static_cast<uint32_t>(height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    int rc = spng_set_ihdr(ctx.get(), &ihdr);
    // SPNG_FMT_PNG means the pixels already match the header's format; finalizing writes the end
    // chunk.
    if (rc == 0)
        rc = spng_encode_image(ctx.get(), pixels, row * static_cast<size_t>(height), SPNG_FMT_PNG,
                               SPNG_ENCODE_FINALIZE);
    if (rc) return spngFail(error, "cannot encode", rc);
    size_t length = 0;
    // Ownership of the malloc'ed buffer passes to this function, hence the free after copying.
    void* buffer = spng_get_png_buffer(ctx.get(), &length, &rc);
    if (!buffer) return spngFail(error, "cannot encode", rc);
    const auto* begin = static_cast<const uint8_t*>(buffer);
    out.assign(begin, begin + length);
    std::free(buffer);
    return true;
}

// A failed encode short-circuits, leaving any existing file untouched.
bool writePng(const std::string& path, int width, int height, const uint8_t* rgba, size_t stride,
              std::string* error) {
    std::vector<uint8_t> encoded;
    return encodePng(width, height, rgba, stride, encoded, error) &&
           writeFileAtomic(path, encoded.data(), encoded.size(), error);
}

}  // namespace kite
