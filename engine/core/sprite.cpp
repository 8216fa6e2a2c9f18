// sprite.cpp - textured quads.
#include "core/sprite.h"

#include "core/texture_cache.h"

namespace kite {
namespace {

// file() returns a reference, so the case without a texture needs a string that outlives the call.
const std::string kNoFile;

Rect wholeRect(const TexturePtr& t) {
    if (!t) return {};
    return {{0, 0}, {static_cast<float>(t->width), static_cast<float>(t->height)}};
}

}  // namespace

SpriteFrame SpriteFrame::fromFile(const std::string& file) {
    return whole(TextureCache::instance().get(file));
}

SpriteFrame SpriteFrame::whole(TexturePtr texture) {
    // Measured before the move: afterwards `texture` is null and the rectangle would come out
    // empty.
    Rect r = wholeRect(texture);
    return {std::move(texture), r};
}

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

Sprite* Sprite::create() { return make<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
    return createWithFrame(SpriteFrame::fromFile(file));
}

Sprite* Sprite::create(const std::string& file, Rect rect) {
    return createWithTexture(TextureCache::instance().get(file), rect);
}

Sprite* Sprite::createWithTexture(TexturePtr texture) {
    return createWithFrame(SpriteFrame::whole(std::move(texture)));
}

Sprite* Sprite::createWithTexture(TexturePtr texture, Rect rect) {
    return createWithFrame({std::move(texture), rect});
}

// The creators that take a file or a texture end up here, so they share setFrame()'s choice of
// blend and content size.
Sprite* Sprite::createWithFrame(const SpriteFrame& frame) {
    Sprite* s = make<Sprite>();
    s->setFrame(frame);
    return s;
}

const std::string& Sprite::file() const { return texture_ ? texture_->name : kNoFile; }

void Sprite::setTexture(TexturePtr texture) { setFrame(SpriteFrame::whole(std::move(texture))); }

void Sprite::setTexture(const std::string& file) { setFrame(SpriteFrame::fromFile(file)); }

void Sprite::setTextureRect(Rect rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::setFrame(const SpriteFrame& frame) {
    showFrame(frame.texture, frame.rect);
    setContentSize(frame.rect.size);
}

// The blend follows the alpha kind of each new texture until setBlendFunc() is called; from then
// on the caller's choice survives picture changes. Without a texture it is the premultiplied one.
void Sprite::showFrame(const TexturePtr& texture, Rect rect) {
    texture_ = texture;
    rect_ = rect;
    if (!blendSet_)
        blend_ = (!texture_ || texture_->premultiplied) ? kBlendPremultiplied : kBlendStraight;
}

void Sprite::setFlippedX(bool on) { flipX_ = on; }
void Sprite::setFlippedY(bool on) { flipY_ = on; }

void Sprite::quad(const Affine& world, Vertex out[4]) const {
    const float w = rect_.size.width, h = rect_.size.height;
    // A missing texture or a zero size divides by 1 instead of 0, so quad() gives finite
    // coordinates even when draw() would skip the sprite.
    const float tw = texture_ && texture_->width > 0 ? static_cast<float>(texture_->width) : 1;
    const float th = texture_ && texture_->height > 0 ? static_cast<float>(texture_->height) : 1;
    // Texture coordinates run from the top-left texel; the quad's bottom edge shows
    // the bottom row of the rectangle.
    float u0 = rect_.origin.x / tw, u1 = (rect_.origin.x + w) / tw;
    // In a 100 x 50 texture, a 20 x 10 rectangle at (10, 5) gives u from 0.1 to 0.3, vTop 0.1 and
    // vBottom 0.3.
    float vTop = rect_.origin.y / th, vBottom = (rect_.origin.y + h) / th;
    // Flipping swaps texture coordinates and leaves the corners alone, so the sprite mirrors
    // within its own area and the winding of the quad stays the same.
    if (flipX_) std::swap(u0, u1);
    if (flipY_) std::swap(vTop, vBottom);
    // A straight-alpha picture is blended by its alpha, which already carries the
    // opacity; its colour must not be scaled by it a second time.
    const bool straight = texture_ && !texture_->premultiplied;
    const Color3B c = color();
    const Color4B col = straight ? Color4B{c.r, c.g, c.b, opacity()} : premultiply(c, opacity());
    // The corners use the rectangle's size, not the content size. After showFrame() with a picture
    // of another size, the picture is drawn at its own size from the node's local origin.
    const Vec2 p[4] = {world.apply({0, 0}), world.apply({w, 0}), world.apply({0, h}),
                       world.apply({w, h})};
    // `u` and `v` follow the corner order of `p`: bottom-left, bottom-right, top-left, top-right.
    // Changing one array means changing the others.
    const float u[4] = {u0, u1, u0, u1};
    const float v[4] = {vBottom, vBottom, vTop, vTop};
    for (int i = 0; i < 4; ++i) out[i] = {p[i].x, p[i].y, u[i], v[i], col};
}

void Sprite::draw(Canvas& canvas, const Affine& world) {
    // A picture that failed to load is a texture of zero size, not null, so both cases are
    // checked.
    if (!texture_ || texture_->empty() || rect_.empty()) return;
    Vertex v[4];
    quad(world, v);
    canvas.drawQuads(texture_.get(), blend_, std::span<const Vertex>(v, 4));
}

}  // namespace kite
