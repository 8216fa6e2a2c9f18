// texture.h - a picture the renderer can draw: CPU pixels plus a GPU slot.
//
// The texture cache (texture_cache.h) makes these from PNG files; MutableTexture
// and render textures make their own. Size and format are always there, so layout
// and hit tests work without a GPU; the renderer uploads the pixels on first use and
// again whenever `version` moves past `uploadedVersion`. Pixels loaded from files are
// premultiplied by alpha. A picture from a file (`fromFile`) holds its pixels until
// the renderer has uploaded them: then it lets them go, since the GPU keeps the
// picture, and reads the file again if it needs them once more (another context).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kite {

enum class PixelFormat { RGBA8888, RGBA4444, RGB5A1, RGB565, A8 };

constexpr int bytesPerPixel(PixelFormat f) {
    switch (f) {
        case PixelFormat::RGBA8888: return 4;
        case PixelFormat::RGBA4444:
        case PixelFormat::RGB5A1:
        case PixelFormat::RGB565: return 2;
        case PixelFormat::A8: return 1;
    }
    return 4;
}

// The part of a picture worth drawing: every texel outside `box` is transparent
// black (all four bytes zero), and so is the ring of one texel around the texels
// that are not, so linear filtering inside the box reads nothing from outside it.
// Drawn with a blend that keeps the destination where the source is transparent
// black, the rest of the picture changes no pixel. Holds while `version` equals the
// texture's version (pictures change; the renderer then draws them whole).
struct ContentBox {
    int x = 0, y = 0, width = 0, height = 0;  // texels, y from the top row
    uint64_t version = 0;                     // 0: not known
};

struct Texture {
    std::string name;  // file name for cached pictures; empty for generated ones
    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::RGBA8888;
    bool premultiplied = true;
    bool linearFilter = true;
    std::vector<uint8_t> pixels;  // width * height * bytesPerPixel(format), top row first
    uint64_t version = 1;         // bump (markDirty) after changing pixels

    // Owned by the renderer. renderTarget textures have no CPU pixels; the renderer
    // keeps their contents across a context loss by itself.
    uint32_t glName = 0;
    uint64_t uploadedVersion = 0;
    bool renderTarget = false;

    // Set by the texture cache for pictures from files: `name` can be read again.
    ContentBox content;
    bool fromFile = false;
    bool filePremultiplied = false;  // the file's colours already carried alpha

    bool empty() const { return width <= 0 || height <= 0; }
    void markDirty() { ++version; }
};

using TexturePtr = std::shared_ptr<Texture>;

// The content box of an RGBA8888 texture's pixels, for its current version (whole
// for other formats or a texture without pixels).
ContentBox findContentBox(const Texture& texture);

}  // namespace kite
