// render_texture.cpp - begin/draw/end into a render target through the active renderer.
#include "render/render_texture.h"

#include "core/log.h"
#include "render/renderer.h"

namespace kite {
namespace {

// Stands in for the renderer when there is none: takes everything, draws nothing.
class NullCanvas final : public Canvas {
public:
    void drawQuads(const Texture*, BlendFunc, std::span<const Vertex>) override {}
    void drawTriangles(const Texture*, BlendFunc, std::span<const Vertex>) override {}
    // The mask is stored though nothing is drawn, so code that saves, changes and restores it
    // reads back what it set.
    void setColorMask(ColorMask mask) override { mask_ = mask; }
    ColorMask colorMask() const override { return mask_; }

private:
    ColorMask mask_;
};

NullCanvas gNullCanvas;

}  // namespace

RenderTexture* RenderTexture::create(int width, int height) {
    if (width <= 0 || height <= 0) {
        reportAssert("render texture needs a positive size", __func__, __LINE__);
        return nullptr;
    }
    return make<RenderTexture>(width, height);
}

bool RenderTexture::init() {
    texture_ = Renderer::makeTargetTexture(width_, height_);
    sprite_ = Sprite::createWithTexture(texture_);
    if (!sprite_) return false;
    setAnchorPoint({0.5f, 0.5f});
    setContentSize({float(width_), float(height_)});
    // The middle of the content box: a 200 x 100 target puts the sprite at (100, 50).
    sprite_->setPosition(width_ / 2.0f, height_ / 2.0f);
    addChild(sprite_);
    return true;
}

RenderTexture::~RenderTexture() {
    // A node destroyed half-way through drawing must not leave its target bound.
    if (Renderer* renderer = Renderer::active())
        for (; depth_ > 0; --depth_) renderer->popTarget();
}

void RenderTexture::begin() {
    // Counted even without a renderer, so that isDrawing() and the check in end() behave the same
    // in headless runs.
    ++depth_;
    if (Renderer* renderer = Renderer::active()) renderer->pushTarget(*texture_);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    // Clearing comes after begin() has pushed the target; the other way round it would wipe
    // whatever was bound before.
    if (Renderer* renderer = Renderer::active()) renderer->clear({r, g, b, a});
}

void RenderTexture::clear(float r, float g, float b, float a) {
    // Between begin() and end() the clear needs no further push. Outside, a begin/end pair is
    // wrapped around it, which leaves depth_ at 0 again.
    if (isDrawing()) {
        if (Renderer* renderer = Renderer::active()) renderer->clear({r, g, b, a});
        return;
    }
    beginWithClear(r, g, b, a);
    end();
}

void RenderTexture::end() {
    // An unmatched end() must stop here: it would take depth_ below zero and pop a target that
    // this node never pushed.
    if (depth_ == 0) {
        reportAssert("render texture end() without begin()", __func__, __LINE__);
        return;
    }
    --depth_;
    if (Renderer* renderer = Renderer::active()) renderer->popTarget();
}

Canvas& RenderTexture::canvas() {
    Renderer* renderer = Renderer::active();
    // Both conditions matter: outside begin()/end() the renderer would draw into some other
    // target, so such calls go to the null canvas.
    if (renderer && isDrawing()) return *renderer;
    return gNullCanvas;
}

void RenderTexture::drawNode(Node& node) {
    if (!isDrawing()) {
        reportAssert("render texture drawNode() outside begin()/end()", __func__, __LINE__);
        return;
    }
    // visit() is given the parent's transform, not the node's own. A node without a parent starts
    // from a default Affine.
    const Affine parent = node.parent() ? node.parent()->nodeToWorldTransform() : Affine{};
    node.visit(canvas(), parent);
}

std::vector<uint8_t> RenderTexture::readPixels() {
    // Names the texture directly, so no begin() is needed first.
    if (Renderer* renderer = Renderer::active()) return renderer->readTarget(*texture_);
    return {};
}

}  // namespace kite
