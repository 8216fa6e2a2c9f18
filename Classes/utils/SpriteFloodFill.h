// SpriteFloodFill.h - a sprite whose picture can be flood-filled from a touch.
//
// Shows a MutableTexture and fills, from a point in world coordinates, the
// 4-connected region of texels whose r, g, b equal the touched texel's (alpha is
// ignored, no tolerance) with a colour; then the texture is uploaded once. Black
// texels (the outlines) never start a fill, and fill colours with r, g and b all at
// most 15 become (20, 15, 15, 255), so a fill never makes new outline. The fill is a
// scanline fill: each run is filled left and right in one pass and recorded on a
// stack of ranges; popping a run examines the row above, then the row below. A
// visited map of one byte per texel (column-major, 768 cells a column) keeps a fill
// from revisiting texels, so it ends even when the fill colour equals the seed.
// Pictures larger than the 1024 x 768 map are refused. The range stack is allocated
// once for the picture and only grows if a fill needs more pending runs than it holds.
// Depends on: core/sprite.h, core/log.h, MutableTexture.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "utils/MutableTexture.h"
#include "core/sprite.h"

// One horizontal run of filled texels: first x, last x (inclusive), row.
struct FillRange {
    int32_t x1, x2, y;
};

// Pending runs in one heap block; empty when top == bottom. The record at the bottom
// is never used: a push moves top up by one record and then writes there.
struct RangeStack {
    FillRange* bottom = nullptr;
    FillRange* top = nullptr;
    FillRange* block = nullptr;
    size_t records = 0;  // records the block holds, the unused first one included
};

class SpriteFloodFill : public kite::Sprite {
public:
    static constexpr int kMaxWidth = 1024;
    static constexpr int kMaxHeight = 768;

    // A fill sprite showing `sprite`'s texture, handed to the frame pool; nullptr (with
    // a report) unless that texture is a MutableTexture with a buffer of at most
    // 1024 x 768 texels of content.
    static SpriteFloodFill* spriteWithImage(kite::Sprite* sprite);

    SpriteFloodFill() = default;
    ~SpriteFloodFill() override;
    const char* typeName() const override { return "SpriteFloodFill"; }
    virtual bool initWithImage(kite::Sprite* sprite);

    // Fills the region under `point` (world coordinates) with `color` and uploads.
    void fillFromPoint(kite::Vec2 point, kite::Color4B color);

    const std::shared_ptr<MutableTexture>& mutableTexture() const { return texture_; }
    kite::Color4B fillColor() const { return fillColor_; }
    kite::Color4B seedColor() const { return seedColor_; }
    // Whether texel (x, y) was filled by the last fill.
    bool visited(int x, int y) const { return visited_[cell(x, y)] != 0; }
    // Pending runs the stack can hold before it grows.
    size_t stackCapacity() const { return stack_.records > 0 ? stack_.records - 1 : 0; }

    // Same r, g and b.
    static bool checkPixel(kite::Color4B a, kite::Color4B b);
    static void initStack(RangeStack* stack, size_t bytes);
    static void freeStack(RangeStack* stack);
    static void resetStack(RangeStack* stack);
    static bool checkStack(const RangeStack* stack) { return stack->top == stack->bottom; }
    static void pushRange(RangeStack* stack, FillRange range) {
        if (static_cast<size_t>(stack->top - stack->block) + 1 >= stack->records &&
            !growStack(stack))
            return;
        *++stack->top = range;
    }
    // The top record, moving top down; an empty run when the stack is empty.
    static FillRange popRange(RangeStack* stack) {
        if (checkStack(stack)) return {0, -1, 0};
        return *stack->top--;
    }

private:
    // Doubles the block (a full stack must never be written past); false if it cannot.
    static bool growStack(RangeStack* stack);
    static size_t cell(int x, int y) {
        return static_cast<size_t>(x) * kMaxHeight + static_cast<size_t>(y);
    }
    // The texel under a world point, or false when the point misses the sprite.
    bool texelUnder(kite::Vec2 point, int& x, int& y) const;
    void prepareFill();
    void floodFillTexture(int x, int y);
    void linearFillFromX(int x, int y);
    // Pops runs until the stack is empty, filling on from the rows above and below.
    void scan();
    // linearFillFromX and the scan loop on the texture's StoredTexels: a texel joins
    // the fill when it has the seed's r, g, b and is not visited yet. Texels go by
    // value: byte stores through a reference's target could alias its pointer.
    template <class Texels>
    bool joins(Texels texels, int x, int y) const;
    template <class Texels>
    void fillTexel(Texels texels, int x, int y);
    template <class Texels>
    void fillRun(Texels texels, int x, int y);
    template <class Texels>
    void scanRuns(Texels texels);
    // Fill area: the sprite's content, within the texture's content and the map.
    void fillArea(int& w, int& h) const;

    std::shared_ptr<MutableTexture> texture_;
    uint8_t visited_[kMaxWidth * kMaxHeight] = {};
    kite::Color4B fillColor_{0, 0, 0, 0};
    kite::Color4B seedColor_{0, 0, 0, 0};
    RangeStack stack_;
    // Set by floodFillTexture for one fill: stored values and the rgb bits to compare.
    uint32_t fillRaw_ = 0, seedRaw_ = 0, rgbMask_ = 0;
    int fillW_ = 0, fillH_ = 0;
};
