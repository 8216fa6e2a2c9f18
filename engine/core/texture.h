// texture.h - a picture the renderer can draw: CPU pixels plus a GPU slot.
//
// The texture cache (texture_cache.h) makes these from PNG files; MutableTexture
// and render textures make their own. The CPU side is always there (size, format,
// pixels), so layout and hit tests work without a GPU; the renderer uploads the
// pixels on first use and again whenever `version` moves past `uploadedVersion`.
// Pixels loaded from files are premultiplied by alpha.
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

    bool empty() const { return width <= 0 || height <= 0; }
    void markDirty() { ++version; }
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace kite
