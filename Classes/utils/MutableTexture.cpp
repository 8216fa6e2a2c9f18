// MutableTexture.cpp - texel access in five formats, copies and the upload request.
#include "utils/MutableTexture.h"

#include <cstring>

#include "core/log.h"
#include "render/renderer.h"

namespace {

using kite::Color4B;
using kite::PixelFormat;

// Frees the GL texture with the last reference, like every generated texture. The
// type of the deleter is what marks a texture as mutable.
template <class T>
struct ReleaseWithRenderer {
    void operator()(T* texture) const {
        // The GL texture goes first, while the object describing it still exists. With no active
        // renderer, as at shutdown, just the object is deleted.
        if (kite::Renderer* renderer = kite::Renderer::active()) renderer->releaseTexture(*texture);
        delete texture;
    }
};

// There is no default case, so a value outside the five formats falls through to false. The format
// field can be changed after set-up, which is why later calls ask again.
bool supported(PixelFormat f) {
    switch (f) {
        case PixelFormat::RGBA8888:
        case PixelFormat::RGBA4444:
        case PixelFormat::RGB5A1:
        case PixelFormat::RGB565:
        case PixelFormat::A8: return true;
    }
    return false;
}

// n x 17: a 4-bit value widened to 8 bits.
uint8_t widen4(uint32_t n) { return static_cast<uint8_t>(((n & 0xF) << 4) | (n & 0xF)); }

}  // namespace

std::shared_ptr<MutableTexture> MutableTexture::create(const void* data, PixelFormat format,
                                                       int pixelsWide, int pixelsHigh,
                                                       kite::Size contentSize) {
    // The deleter has to be given here, at the first shared_ptr: fromTexture() recognises a
    // mutable texture by it, and std::make_shared could not carry it.
    std::shared_ptr<MutableTexture> texture(new MutableTexture,
                                            ReleaseWithRenderer<MutableTexture>{});
    if (!texture->initWithData(data, format, pixelsWide, pixelsHigh, contentSize)) return nullptr;
    return texture;
}

std::shared_ptr<MutableTexture> MutableTexture::fromTexture(const kite::TexturePtr& texture) {
    // std::get_deleter answers non-null just for this exact deleter type. A plain copy from
    // copyMutable(false) carries ReleaseWithRenderer<kite::Texture>, so it is turned down and the
    // static cast below is reached by real MutableTextures.
    if (!texture || !std::get_deleter<ReleaseWithRenderer<MutableTexture>>(texture)) return nullptr;
    return std::static_pointer_cast<MutableTexture>(texture);
}

// All tests come before the first assignment, so a refused call changes nothing. A 100 x 60
// picture in 128 x 64 texels passes, while a content width of 130 is refused, as is NaN thanks to
// the negated comparisons. The length of data cannot be tested here: it must cover width x height
// x bytes per pixel, 16384 bytes for 128 x 64 in RGBA4444.
bool MutableTexture::initWithData(const void* data, PixelFormat format, int pixelsWide,
                                  int pixelsHigh, kite::Size contentSize) {
    // The content must lie inside the texels: every texel access is bounded by it.
    if (!data || !supported(format) || pixelsWide <= 0 || pixelsHigh <= 0 ||
        !(contentSize.width >= 0 && contentSize.width <= static_cast<float>(pixelsWide)) ||
        !(contentSize.height >= 0 && contentSize.height <= static_cast<float>(pixelsHigh)))
        return false;
    const int bpp = kite::bytesPerPixel(format);
    this->format = format;
    width = pixelsWide;
    height = pixelsHigh;
    premultiplied = false;
    pixels = keepData(data, static_cast<size_t>(pixelsWide) * static_cast<size_t>(pixelsHigh) *
                                static_cast<size_t>(bpp));
    releaseData(data);
    contentSize_ = contentSize;
    bytesPerPixel_ = bpp;
    markDirty();
    return true;
}

std::vector<uint8_t> MutableTexture::keepData(const void* data, size_t length) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(bytes, bytes + length);
}

// Takes the buffer over by move and does not mark it changed, so call apply() afterwards to have
// it uploaded.
void MutableTexture::setTexData(std::vector<uint8_t> data) {
    const size_t need = static_cast<size_t>(width) * static_cast<size_t>(height) *
                        static_cast<size_t>(bytesPerPixel_);
    if (!data.empty() && data.size() != need) {
        kite::reportAssert("Pixel buffer size does not match the texture", "setTexData", __LINE__);
        return;
    }
    pixels = std::move(data);
}

// Channels are cut down, not rounded. In RGB565, (255, 128, 0) gives 31, 32 and 0, packed as
// 0xFC00. For an unsupported format raw is left as it was.
bool MutableTexture::encode(PixelFormat format, Color4B c, uint32_t& raw) {
    switch (format) {
        case PixelFormat::RGBA8888:
        {
            const uint8_t b[4] = {c.r, c.g, c.b, c.a};  // in this memory order
            std::memcpy(&raw, b, 4);
        }
            return true;
        case PixelFormat::RGBA4444:
            // Blue's high nibble already sits in bits 4 to 7, so it is masked instead of shifted:
            // (0x12, 0x34, 0x56, 0x78) packs to 0x1357.
            raw = static_cast<uint32_t>((c.r >> 4) << 12 | (c.g >> 4) << 8 | (c.b & 0xF0) | c.a >> 4);
            return true;
        case PixelFormat::RGB5A1:
            // One alpha bit means that any non-zero alpha is stored as opaque: 1 reads back as
            // 255.
            raw = static_cast<uint32_t>((c.r >> 3) << 11 | (c.g >> 3) << 6 | (c.b >> 3) << 1 |
                                        (c.a != 0 ? 1 : 0));
            return true;
        case PixelFormat::RGB565:
            raw = static_cast<uint32_t>((c.r >> 3) << 11 | (c.g >> 2) << 5 | c.b >> 3);
            return true;
        case PixelFormat::A8: raw = c.a; return true;
    }
    return false;
}

// Reverses encode() except for the bits it dropped: 0xFC00 in RGB565 gives 31 << 3 = 248, 32 << 2
// = 128 and 0. Full white therefore reads back as (248, 252, 248), while a 4-bit 15 widens to the
// full 255.
Color4B MutableTexture::decode(PixelFormat format, uint32_t raw) {
    // Takes count bits starting at bit from: for 0xFC00, bits(5, 6) is 0x7E0 & 63 = 32.
    auto bits = [raw](int from, int count) { return (raw >> from) & ((1u << count) - 1); };
    auto byte = [](uint32_t v) { return static_cast<uint8_t>(v); };
    switch (format) {
        case PixelFormat::RGBA8888: {
            uint8_t b[4];
            std::memcpy(b, &raw, 4);
            return {b[0], b[1], b[2], b[3]};
        }
        case PixelFormat::RGBA4444:
            return {widen4(bits(12, 4)), widen4(bits(8, 4)), widen4(bits(4, 4)), widen4(bits(0, 4))};
        case PixelFormat::RGB5A1:
            return {byte(bits(11, 5) << 3), byte(bits(6, 5) << 3), byte(bits(1, 5) << 3),
                    byte(bits(0, 1) ? 255 : 0)};
        case PixelFormat::RGB565:
            return {byte(bits(11, 5) << 3), byte(bits(5, 6) << 2), byte(bits(0, 5) << 3), 255};
        case PixelFormat::A8: return {255, 255, 255, byte(raw)};
    }
    return {0, 0, 0, 0};
}

uint32_t MutableTexture::rawAt(int x, int y) const {
    return withTexels([&](auto texels) { return texels.load(x, y); });
}

void MutableTexture::setRawAt(int x, int y, uint32_t raw) {
    withTexels([&](auto texels) { texels.store(x, y, raw); });
}

// The stored texel width is compared with the format's because texel addresses use the former and
// decoding the latter; a format changed to another width would misread the buffer. A coordinate of
// 99.9 in a width of 100 is inside and truncates to texel 99.
bool MutableTexture::holdsTexel(kite::Vec2 p) const {
    // Written as "inside" tests so that NaN coordinates count as outside.
    return !pixels.empty() && supported(format) && kite::bytesPerPixel(format) == bytesPerPixel_ &&
           p.x >= 0 && p.x < contentSize_.width && p.y >= 0 && p.y < contentSize_.height;
}

Color4B MutableTexture::pixelAt(kite::Vec2 p) const {
    if (!holdsTexel(p)) return {0, 0, 0, 0};
    return decode(format, rawAt(static_cast<int>(p.x), static_cast<int>(p.y)));
}

bool MutableTexture::setPixelAt(kite::Vec2 p, Color4B c) {
    uint32_t raw = 0;
    // The bounds test runs first and the store last, so a refusal by either leaves the buffer
    // untouched.
    if (!holdsTexel(p) || !encode(format, c, raw)) return false;
    setRawAt(static_cast<int>(p.x), static_cast<int>(p.y), raw);
    return true;
}

void MutableTexture::fill(Color4B c) {
    for (float y = 0; y < contentSize_.height; ++y)
        for (float x = 0; x < contentSize_.width; ++x) setPixelAt({x, y}, c);
}

// Goes through colours, so the two formats may differ. Texels beyond the source read as
// transparent black and are written as such, while targets outside this content area are dropped:
// with width 100 and offset (10, 0), column 95 would land on 105 and is skipped, and columns 0 to
// 9 stay as they were. Use another texture as source: with itself and offset (1, 0), column 0
// would smear across each row.
void MutableTexture::copy(const MutableTexture& source, kite::Vec2 offset) {
    for (float y = 0; y < contentSize_.height; ++y)
        for (float x = 0; x < contentSize_.width; ++x)
            setPixelAt({x + offset.x, y + offset.y}, source.pixelAt({x, y}));
}

kite::TexturePtr MutableTexture::copyMutable(bool isMutable) const {
    if (pixels.empty() || !supported(format)) return nullptr;
    if (isMutable) {
        std::shared_ptr<MutableTexture> twin = create(pixels.data(), format, width, height, contentSize_);
        // create() resets premultiplied to false, so the flags have to be copied after it.
        if (twin) twin->premultiplied = premultiplied, twin->linearFilter = linearFilter;
        return twin;
    }
    // The plain deleter type keeps fromTexture() from taking this copy for a mutable one.
    kite::TexturePtr plain(new kite::Texture, ReleaseWithRenderer<kite::Texture>{});
    plain->width = width;
    plain->height = height;
    plain->format = format;
    plain->premultiplied = premultiplied;
    plain->linearFilter = linearFilter;
    plain->pixels = pixels;
    return plain;
}

void MutableTexture::restore() {
    kite::reportAssert("MutableTexture restore is disabled", "restore", __LINE__);
}

// Single-texel writes do not request an upload themselves, so a batch of setPixelAt() calls needs
// one apply() at the end.
void MutableTexture::apply() {
    if (pixels.empty()) return;
    if (!supported(format)) {
        kite::reportAssert("NSInternalInconsistencyException", "apply", __LINE__);
        return;
    }
    markDirty();
}
