// MaskNode.h - the image of a node with holes cut by a mask sprite.
//
// On request (mask, maskWithClear, maskWithoutClear, reDrawMask) the object is drawn
// into a window-sized render texture, then the mask sprite is drawn over it with
// colour writes limited to alpha and the blend (ZERO, ONE_MINUS_SRC_ALPHA): the
// image's alpha becomes alpha x (1 - mask alpha), so it is transparent wherever the
// mask is opaque and its colours stay as they were. The node then only shows that
// texture (blend SRC_ALPHA, ONE_MINUS_SRC_ALPHA); later moves of the object or the
// mask change nothing until the next request. The object and the mask stay owned by
// whoever added them to a scene; the mask node keeps references and draws them.
// Depends on: core/node.h, core/sprite.h, core/director.h, render/render_texture.h.
#pragma once

#include "core/node.h"
#include "core/sprite.h"
#include "render/render_texture.h"

class MaskNode : public kite::Node {
public:
    // A new mask node handed to the frame pool; nullptr (after a report) when the
    // object or the mask is missing. The caller adds it to a scene and calls mask().
    static MaskNode* createMaskForObject(kite::Node* object, kite::Sprite* mask);

    MaskNode() = default;
    const char* typeName() const override { return "MaskNode"; }
    virtual bool initWithObject(kite::Node* object, kite::Sprite* mask);

    // Clears the texture to (r, g, b, a), each 0..1, then draws the object and the mask.
    void maskWithClear(float r, float g, float b, float a);
    // maskWithClear onto a fully transparent texture.
    void mask();
    // The object and the mask over what the texture already holds.
    void maskWithoutClear();
    // The mask alone over what the texture already holds.
    void reDrawMask();

    kite::Sprite* maskSprite() const { return maskSprite_.get(); }
    kite::RenderTexture* getMasked() const { return masked_.get(); }
    void setMasked(kite::RenderTexture* masked);

private:
    void render(bool clear, float r, float g, float b, float a, bool drawObject);

    kite::RefPtr<kite::Sprite> maskSprite_;
    kite::RefPtr<kite::Node> object_;
    kite::RefPtr<kite::RenderTexture> masked_;  // also a child: what the node shows
};
