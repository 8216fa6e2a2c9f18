// MutableTexture.h - a texture whose CPU pixels can be read, written and re-uploaded.
//
// The pixel buffer is the engine texture's own `pixels`: rows top row first, the row
// stride is the width in pixels (which may exceed the content width), no padding.
// Texels are addressed inside the content size only. Colours go in and out as r, g,
// b, a bytes and are stored in the texture's format:
//   RGBA8888  the bytes r, g, b, a
//   RGBA4444  r4 g4 b4 a4 in one 16-bit word (high to low); a nibble n reads n x 17
//   RGB5A1    r5 g5 b5 a1; 5 bits read shifted left 3, the alpha bit as 0 or 255
//   RGB565    r5 g6 b5; read with alpha 255
//   A8        the alpha byte; reads as white with that alpha
// 16-bit words are in host order, as the renderer uploads them. apply() marks the
// buffer changed so that the renderer uploads all of it (GL format and type by pixel
// format) before the texture is next drawn. Made only through create() or
// copyMutable(), so that fromTexture() can tell a MutableTexture from a plain one.
// Depends on: core/texture.h, core/types.h, core/log.h, render/renderer.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "core/texture.h"
#include "core/types.h"

// Stored texel values of one width (bytes per pixel), read and written in place in
// rows of `stride` texels, with no bounds test: the caller has checked (x, y). Byte is
// const for read-only access.
template <int Bpp, class Byte = uint8_t>
struct StoredTexels {
    Byte* base;
    size_t stride;

    Byte* at(int x, int y) const {
        return base + (static_cast<size_t>(y) * stride + static_cast<size_t>(x)) * Bpp;
    }
    uint32_t load(int x, int y) const {
        if constexpr (Bpp == 4) {
            uint32_t v;
            std::memcpy(&v, at(x, y), 4);
            return v;
        } else if constexpr (Bpp == 2) {
            uint16_t v;
            std::memcpy(&v, at(x, y), 2);
            return v;
        } else {
            return *at(x, y);
        }
    }
    void store(int x, int y, uint32_t raw) const {
        if constexpr (Bpp == 4) {
            std::memcpy(at(x, y), &raw, 4);
        } else if constexpr (Bpp == 2) {
            const auto v = static_cast<uint16_t>(raw);
            std::memcpy(at(x, y), &v, 2);
        } else {
            *at(x, y) = static_cast<uint8_t>(raw);
        }
    }
};

class MutableTexture : public kite::Texture {
public:
    // A texture of `pixelsWide` x `pixelsHigh` texels in `format` holding a copy of
    // `data`, of which `contentSize` (at most the pixel size) is the picture; nullptr
    // when the arguments are unusable.
    static std::shared_ptr<MutableTexture> create(const void* data, kite::PixelFormat format,
                                                  int pixelsWide, int pixelsHigh,
                                                  kite::Size contentSize);
    // `texture` as a MutableTexture, or nullptr when it is a plain one.
    static std::shared_ptr<MutableTexture> fromTexture(const kite::TexturePtr& texture);

    bool initWithData(const void* data, kite::PixelFormat format, int pixelsWide, int pixelsHigh,
                      kite::Size contentSize);
    // The copy that becomes the pixel buffer.
    static std::vector<uint8_t> keepData(const void* data, size_t length);
    // The caller's buffer is left alone: the texture works on its own copy.
    void releaseData(const void* data) const { (void)data; }
    // The pixel buffer, or nullptr when there is none.
    uint8_t* getTexData() { return pixels.empty() ? nullptr : pixels.data(); }
    // Replaces the pixel buffer; an empty one leaves the texture without a buffer, one
    // of another size than the texels need is reported and refused.
    void setTexData(std::vector<uint8_t> data);

    kite::Size contentSize() const { return contentSize_; }
    int bytesPerPixel() const { return bytesPerPixel_; }

    // Colour of the texel under `p` (coordinates truncated); transparent black outside
    // the content area, without a buffer or in an unsupported format.
    kite::Color4B pixelAt(kite::Vec2 p) const;
    // Writes one texel in the texture's format; false when nothing was written. No upload.
    bool setPixelAt(kite::Vec2 p, kite::Color4B c);
    // Every texel of the content area, row by row.
    void fill(kite::Color4B c);
    // Each texel (x, y) of this content area takes source's (x, y) at (x, y) + offset.
    void copy(const MutableTexture& source, kite::Vec2 offset);
    // A new texture with the same format, sizes and pixels: mutable (owning a copy of
    // the buffer) or plain; nullptr when it cannot be made.
    kite::TexturePtr copyMutable(bool isMutable) const;
    kite::TexturePtr copy() const { return copyMutable(true); }
    // Not supported: reported, nothing changes.
    void restore();
    // Uploads the whole buffer; nothing without a buffer, a report for an unsupported format.
    void apply();

    // Stored form of a colour and back, for the five formats (false / black otherwise).
    static bool encode(kite::PixelFormat format, kite::Color4B c, uint32_t& raw);
    static kite::Color4B decode(kite::PixelFormat format, uint32_t raw);
    // The stored value of texel (x, y), which the caller has bounds-checked.
    uint32_t rawAt(int x, int y) const;
    void setRawAt(int x, int y, uint32_t raw);
    // Runs `step` on the buffer as StoredTexels of this texture's width (4, 2 or 1
    // bytes); the callers make sure there is a buffer.
    template <class F>
    decltype(auto) withTexels(F&& step) {
        return byWidth<uint8_t>(pixels.data(), step);
    }
    template <class F>
    decltype(auto) withTexels(F&& step) const {
        return byWidth<const uint8_t>(pixels.data(), step);
    }

protected:
    MutableTexture() = default;

private:
    template <class Byte, class F>
    decltype(auto) byWidth(Byte* base, F& step) const {
        const auto stride = static_cast<size_t>(width);
        switch (bytesPerPixel_) {
            case 4: return step(StoredTexels<4, Byte>{base, stride});
            case 2: return step(StoredTexels<2, Byte>{base, stride});
            default: return step(StoredTexels<1, Byte>{base, stride});
        }
    }
    // Whether `p` names a texel of the content area of a buffer in a supported format.
    bool holdsTexel(kite::Vec2 p) const;

    kite::Size contentSize_;
    int bytesPerPixel_ = 0;
};
