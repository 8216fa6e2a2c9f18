// sprite.h - a node that shows a rectangle of a texture.
//
// The content size is the size of the shown rectangle (in texture pixels, which are
// design units at scale 1); the default anchor is the centre. Draws one quad per
// frame through Canvas::drawQuads with the colour premultiplied by opacity (for a
// straight-alpha texture the colour as it is, with the opacity as alpha). The
// blend function defaults to kBlendPremultiplied for premultiplied textures and
// kBlendStraight otherwise. Pictures come from TextureCache; a missing file gives an
// empty sprite that draws nothing (the cache reports the error).
// Depends on: node.h, texture.h, texture_cache.h.
#pragma once

#include <string>

#include "core/node.h"
#include "core/texture.h"

namespace kite {

// A rectangle of a texture, in texture pixels with the origin at the top-left.
struct SpriteFrame {
    TexturePtr texture;
    Rect rect;  // origin = top-left pixel of the rectangle

    // The whole picture of a file (through the texture cache).
    static SpriteFrame fromFile(const std::string& file);
    static SpriteFrame whole(TexturePtr texture);
};

class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, Rect rect);
    static Sprite* createWithTexture(TexturePtr texture);
    static Sprite* createWithTexture(TexturePtr texture, Rect rect);
    static Sprite* createWithFrame(const SpriteFrame& frame);
    Sprite();
    const char* typeName() const override { return "Sprite"; }
    std::string displayName() const override { return file(); }

    // The texture's file name ("" for generated textures).
    const std::string& file() const;
    const TexturePtr& texture() const { return texture_; }
    // Shows the whole texture; the content size follows.
    void setTexture(TexturePtr texture);
    void setTexture(const std::string& file);
    // Rectangle of the texture shown (top-left origin, pixels); the content size follows.
    void setTextureRect(Rect rect);
    Rect textureRect() const { return rect_; }
    void setFrame(const SpriteFrame& frame);
    SpriteFrame frame() const { return {texture_, rect_}; }

    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    void setFlippedX(bool on);
    void setFlippedY(bool on);
    BlendFunc blendFunc() const { return blend_; }
    void setBlendFunc(BlendFunc b) { blend_ = b; blendSet_ = true; }

    void draw(Canvas& canvas, const Affine& world) override;
    // The quad that draw() submits (bottom-left, bottom-right, top-left, top-right).
    void quad(const Affine& world, Vertex out[4]) const;

protected:
    // Changes the picture without touching the content size (button states).
    void showFrame(const TexturePtr& texture, Rect rect);

private:
    TexturePtr texture_;
    Rect rect_;
    BlendFunc blend_ = kBlendPremultiplied;
    bool blendSet_ = false;
    bool flipX_ = false, flipY_ = false;
};

}  // namespace kite
