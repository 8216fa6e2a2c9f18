// SpriteFloodFill.cpp - point to texel, the scanline fill and the range stack.
#include "utils/SpriteFloodFill.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/log.h"

namespace {

constexpr kite::Color4B kNearBlackFill{20, 15, 15, 255};

}  // namespace

SpriteFloodFill* SpriteFloodFill::spriteWithImage(kite::Sprite* sprite) {
    return kite::makeWith<SpriteFloodFill>(
        [&](SpriteFloodFill& f) { return f.initWithImage(sprite); });
}

SpriteFloodFill::~SpriteFloodFill() { freeStack(&stack_); }

bool SpriteFloodFill::initWithImage(kite::Sprite* sprite) {
    std::shared_ptr<MutableTexture> texture =
        sprite ? MutableTexture::fromTexture(sprite->texture()) : nullptr;
    if (!texture || !texture->getTexData()) {
        kite::reportAssert("Sprite must show a MutableTexture with pixels", "initWithImage",
                           __LINE__);
        return false;
    }
    const kite::Size content = texture->contentSize();
    // The visited map has one cell per texel of at most 1024 x 768: refuse, never overrun.
    if (content.width > kMaxWidth || content.height > kMaxHeight) {
        kite::reportAssert("Picture larger than the 1024 x 768 fill map", "initWithImage",
                           __LINE__);
        return false;
    }
    setFrame({texture, kite::Rect{{0, 0}, content}});
    texture_ = std::move(texture);
    const kite::Size source = sprite->contentSize();
    initStack(&stack_, static_cast<size_t>(std::max(0.0f, source.width * source.height)));
    return true;
}

// --- range stack ---

bool SpriteFloodFill::checkPixel(kite::Color4B a, kite::Color4B b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

void SpriteFloodFill::initStack(RangeStack* stack, size_t bytes) {
    freeStack(stack);
    // At least the unused first record and one more, so that every push has room or grows.
    stack->records = std::max<size_t>(bytes / sizeof(FillRange), 2);
    stack->block = static_cast<FillRange*>(std::malloc(stack->records * sizeof(FillRange)));
    if (!stack->block) stack->records = 0;
    resetStack(stack);
}

void SpriteFloodFill::freeStack(RangeStack* stack) {
    std::free(stack->block);
    *stack = RangeStack{};
}

void SpriteFloodFill::resetStack(RangeStack* stack) { stack->top = stack->bottom = stack->block; }

bool SpriteFloodFill::growStack(RangeStack* stack) {
    const size_t used = stack->block ? static_cast<size_t>(stack->top - stack->block) : 0;
    const size_t records = std::max<size_t>(stack->records * 2, 2);
    void* grown = std::realloc(stack->block, records * sizeof(FillRange));
    if (!grown) {
        kite::reportAssert("Range stack cannot grow", "pushRange", __LINE__);
        return false;
    }
    stack->block = stack->bottom = static_cast<FillRange*>(grown);
    stack->top = stack->block + used;
    stack->records = records;
    return true;
}

// --- the fill ---

void SpriteFloodFill::fillArea(int& w, int& h) const {
    const kite::Size own = contentSize(), picture = texture_->contentSize();
    w = static_cast<int>(std::min({own.width, picture.width, float(kMaxWidth)}));
    h = static_cast<int>(std::min({own.height, picture.height, float(kMaxHeight)}));
}

bool SpriteFloodFill::texelUnder(kite::Vec2 point, int& x, int& y) const {
    // The point is taken into the parent's space, where the sprite's position and
    // its scaled box are measured.
    const kite::Vec2 p = parent() ? parent()->convertToNodeSpace(point) : point;
    const kite::Size size = contentSize();
    const float sx = scaleX(), sy = scaleY();
    const kite::Vec2 at = position();
    const int halfW = static_cast<int>(size.width * sx) / 2;
    const int halfH = static_cast<int>(size.height * sy) / 2;
    const int left = static_cast<int>(at.x - static_cast<float>(halfW));
    const int right = static_cast<int>(at.x + static_cast<float>(halfW));
    const int bottom = static_cast<int>(at.y - static_cast<float>(halfH));
    const int top = static_cast<int>(at.y + static_cast<float>(halfH));
    if (!(p.x >= static_cast<float>(left) && p.x <= static_cast<float>(right) &&
          p.y >= static_cast<float>(bottom) && p.y <= static_cast<float>(top)))
        return false;
    // Row 0 is the picture's top edge. A point on the bottom edge lands one row below
    // the picture, as one on the right edge lands one column past it: neither fills.
    x = p.x > static_cast<float>(left)
            ? static_cast<int>(static_cast<float>(static_cast<int>(p.x - static_cast<float>(left))) / sx)
            : 0;
    y = p.y < static_cast<float>(top)
            ? static_cast<int>(static_cast<float>(static_cast<int>(static_cast<float>(top) - p.y)) / sy)
            : 0;
    return true;
}

void SpriteFloodFill::fillFromPoint(kite::Vec2 point, kite::Color4B color) {
    if (!texture_) return;
    int x = 0, y = 0;
    if (texelUnder(point, x, y)) {
        if (checkStack(&stack_))
            fillColor_ = color.r <= 15 && color.g <= 15 && color.b <= 15 ? kNearBlackFill : color;
        floodFillTexture(x, y);
    }
    scan();
    texture_->apply();
}

void SpriteFloodFill::prepareFill() {
    resetStack(&stack_);
    std::memset(visited_, 0, sizeof visited_);
}

void SpriteFloodFill::floodFillTexture(int x, int y) {
    seedColor_ = texture_->pixelAt({static_cast<float>(x), static_cast<float>(y)});
    // Black is outline (and what any texel outside the picture reads as).
    if (seedColor_.r == 0 && seedColor_.g == 0 && seedColor_.b == 0) return;
    fillArea(fillW_, fillH_);
    if (x >= fillW_ || y >= fillH_) return;
    const kite::PixelFormat format = texture_->format;
    MutableTexture::encode(format, fillColor_, fillRaw_);
    MutableTexture::encode(format, seedColor_, seedRaw_);
    // Stored bits that carry r, g and b: equal under the mask means equal colours.
    MutableTexture::encode(format, {255, 255, 255, 0}, rgbMask_);
    seedRaw_ &= rgbMask_;
    prepareFill();
    linearFillFromX(x, y);
}

// The two steps below run on the stored values of one width directly; the colour
// match is checkPixel on them (same r, g, b bits) and writes are setPixelAt's.
template <class Texels>
bool SpriteFloodFill::joins(Texels texels, int x, int y) const {
    // The colour is tested first: it is read along the row, while the map's cells of
    // one row lie a column apart; once filled, a texel fails it unless fill = seed.
    return (texels.load(x, y) & rgbMask_) == seedRaw_ && !visited_[cell(x, y)];
}

template <class Texels>
void SpriteFloodFill::fillTexel(Texels texels, int x, int y) {
    texels.store(x, y, fillRaw_);
    visited_[cell(x, y)] = 1;
}

template <class Texels>
void SpriteFloodFill::fillRun(Texels texels, int x, int y) {
    int first = x;
    fillTexel(texels, first, y);
    while (first - 1 >= 0 && joins(texels, first - 1, y)) fillTexel(texels, --first, y);
    int last = x;
    fillTexel(texels, last, y);  // the starting texel, a second time
    while (last + 1 < fillW_ && joins(texels, last + 1, y)) fillTexel(texels, ++last, y);
    pushRange(&stack_, {first, last, y});
}

template <class Texels>
void SpriteFloodFill::scanRuns(Texels texels) {
    while (!checkStack(&stack_)) {
        const FillRange run = popRange(&stack_);
        for (int x = run.x1; x <= run.x2; ++x) {
            if (run.y > 0 && joins(texels, x, run.y - 1)) fillRun(texels, x, run.y - 1);
            if (run.y < fillH_ - 1 && joins(texels, x, run.y + 1)) fillRun(texels, x, run.y + 1);
        }
    }
}

void SpriteFloodFill::linearFillFromX(int x, int y) {
    texture_->withTexels([&](auto texels) { fillRun(texels, x, y); });
}

void SpriteFloodFill::scan() {
    if (checkStack(&stack_)) return;
    texture_->withTexels([&](auto texels) { scanRuns(texels); });
}
