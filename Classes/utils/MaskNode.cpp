// MaskNode.cpp - set-up and the four rendering requests.
#include "utils/MaskNode.h"

#include "core/director.h"
#include "core/log.h"

namespace {
// Keeps none of the mask's own value and scales what is already there: image alpha 0.8 under mask
// alpha 0.75 becomes 0.8 x 0.25 = 0.2.
constexpr kite::BlendFunc kCutAlpha{kite::blend::kZero, kite::blend::kOneMinusSrcAlpha};
constexpr kite::ColorMask kAlphaOnly{false, false, false, true};
}  // namespace

MaskNode* MaskNode::createMaskForObject(kite::Node* object, kite::Sprite* mask) {
    return kite::makeWith<MaskNode>([&](MaskNode& n) { return n.initWithObject(object, mask); });
}

// Both arguments and the texture are checked before any member is set, so a failed call leaves the
// node without a target and render() does nothing.
bool MaskNode::initWithObject(kite::Node* object, kite::Sprite* mask) {
    if (!object) kite::reportAssert("Invalid sprite for object", "initWithObject", __LINE__);
    if (!mask) kite::reportAssert("Invalid sprite for mask", "initWithObject", __LINE__);
    if (!object || !mask) return false;
    const kite::Size window = kite::Director::instance().winSize();
    kite::RenderTexture* texture =
        kite::RenderTexture::create(static_cast<int>(window.width), static_cast<int>(window.height));
    if (!texture) return false;
    object_ = object;
    maskSprite_ = mask;
    // This changes the caller's sprite itself, so it also blends this way if drawn elsewhere.
    maskSprite_->setBlendFunc(kCutAlpha);
    masked_ = texture;
    texture->getSprite()->setBlendFunc(kite::kBlendStraight);
    texture->setPosition(window.width / 2, window.height / 2);
    addChild(texture);
    return true;
}

void MaskNode::setMasked(kite::RenderTexture* masked) {
    if (masked != masked_.get()) masked_ = masked;
}

void MaskNode::render(bool clear, float r, float g, float b, float a, bool drawObject) {
    if (!masked_) return;
    kite::RenderTexture& target = *masked_;
    if (clear) target.beginWithClear(r, g, b, a);
    else target.begin();
    if (drawObject) target.drawNode(*object_);
    // Set after the object, which needs its colours written, and lifted before end() so later
    // drawing is not limited to alpha.
    target.canvas().setColorMask(kAlphaOnly);
    target.drawNode(*maskSprite_);
    target.canvas().setColorMask({});  // every channel again
    target.end();
}

void MaskNode::maskWithClear(float r, float g, float b, float a) { render(true, r, g, b, a, true); }
void MaskNode::mask() { maskWithClear(0, 0, 0, 0); }
void MaskNode::maskWithoutClear() { render(false, 0, 0, 0, 0, true); }
// Cuts accumulate: a half-opaque mask drawn twice takes alpha 1 to 0.5, then 0.25.
void MaskNode::reDrawMask() { render(false, 0, 0, 0, 0, false); }
