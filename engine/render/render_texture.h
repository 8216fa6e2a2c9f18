// render_texture.h - a node that is a picture other nodes can be drawn into.
//
// A RenderTexture holds a render-target texture of a given pixel size (one texel per
// design unit; the target covers design (0, 0)-(width, height), so a window-sized one
// catches what the screen would show) and shows it through its own sprite, a child
// centred on the node (anchor (0.5, 0.5), content size = the pixel size). Drawing
// goes begin() / beginWithClear() ... drawNode() ... end(), and works at any time, in
// an update or a touch handler as well as during the frame: the active renderer
// switches to the target and back. Without a renderer (headless runs that draw
// nothing) the calls do nothing and the picture stays blank. New targets are
// transparent; contents survive a GL context loss (the renderer keeps them).
// Depends on: core/node.h, core/sprite.h, render/renderer.h.
#pragma once

#include <cstdint>
#include <vector>

#include "core/canvas.h"
#include "core/node.h"
#include "core/sprite.h"
#include "core/texture.h"

namespace kite {

class RenderTexture : public Node {
public:
    // width x height texels (truncated sizes of at least 1); nullptr if not positive.
    static RenderTexture* create(int width, int height);
    RenderTexture(int width, int height) : width_(width), height_(height) {}
    bool init() override;
    ~RenderTexture() override;
    const char* typeName() const override { return "RenderTexture"; }

    // Starts drawing into the texture, keeping what it holds. Nests with other targets.
    void begin();
    // begin() after clearing to (r, g, b, a), each 0..1.
    void beginWithClear(float r, float g, float b, float a);
    // Clears the texture to (r, g, b, a) now, inside or outside begin()/end().
    void clear(float r, float g, float b, float a);
    void end();
    bool isDrawing() const { return depth_ > 0; }

    // Between begin() and end(): draws `node` with its children at its current place
    // in the world (its parents' transforms included).
    void drawNode(Node& node);
    // What drawNode() draws into; nodes may also visit it directly. Between begin() and
    // end() this is the texture; setColorMask on it limits the channels written.
    Canvas& canvas();

    Sprite* getSprite() const { return sprite_; }
    const TexturePtr& texture() const { return texture_; }
    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    // The texels, RGBA8888 top row first (empty without a renderer).
    std::vector<uint8_t> readPixels();

private:
    int width_, height_;
    int depth_ = 0;
    TexturePtr texture_;
    Sprite* sprite_ = nullptr;  // child, owned by the tree
};

}  // namespace kite
