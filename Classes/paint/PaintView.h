// PaintView.h - the paint activity (activity 6): a colouring book painted with a
// pencil, a brush and an eraser.
//
// Scene: a sheet of paper on the table, one of ten line-art pages over it, the three
// tool buttons along the top, ten page thumbnails on the left panel (three panel
// pages of 4, 4 and 2) and ten colour swatches on the right one (two of 5), each
// panel with an up and a down arrow. Strokes stamp the brush sprite, one stamp per
// unit of finger movement, into the painting surface (a window-sized render texture
// between the paper and the line art); a MaskNode lays the table over everything
// outside the paper, so paint shows only on the sheet. There is no goal: the scene
// stays until the child leaves.
//
// Two ways in, told apart by isComeFromLevel: from the selection screen (replace;
// the framework's settings panel; back and home go to the selection screen, and
// "openLevelNo" moves from 6 to 7) or pushed by the garden or the toy room (a close
// button instead of the panel; close and back raise GardenViewPaint or ToyViewPaint
// by isGardenView and pop). With nothing below it to pop back to, leaving goes to
// the selection screen instead.
//
// Indicators: the selected swatch and thumbnail wobble, the selected tool button
// pulses (and ignores taps while it does), a thumbnail or swatch that comes onto
// its panel page is revealed with a back-out scale.
//
// Praise: each move event draws one number below 150; a 5 plays the next of three
// lines unless the eraser is the tool or the last line started less than 8 s ago.
//
// Depends on: ActivityLayer.h (panel, back key, analytics), MaskNode.h, layout.h,
// globals.h, audio/audio.h, core/actions.h, core/random.h, render/render_texture.h,
// scene_registry.h (registered as "PaintView").
#pragma once

#include <array>

#include "framework/ActivityLayer.h"
#include "render/render_texture.h"

class MaskNode;

enum PaintTool { kPencil = 0, kBrush = 1, kEraser = 2 };

inline constexpr int kPaintPages = 10;
inline constexpr int kPaintColours = 10;

// One side panel: its items, how many its pages show, its arrows and its page.
struct PaintPanel {
    std::array<kite::Sprite*, 10> items{};
    int perPage = 0;
    int pages = 0;
    int page = 1;
    kite::Sprite* panel = nullptr;
    kite::Sprite* up = nullptr;
    kite::Sprite* down = nullptr;
};

class PaintView : public ActivityLayer {
public:
    PaintView();
    static PaintView* create();
    static kite::Scene* scene();

    // --- state ---
    int selectedColour() const { return selectedColour_; }
    PaintTool tool() const { return tool_; }
    bool isEraserMode() const { return tool_ == kEraser; }
    bool praiseLocked() const { return praiseLock_; }
    int praiseCounter() const { return praiseCounter_; }
    const PaintPanel& pagesPanel() const { return thumbs_; }
    const PaintPanel& coloursPanel() const { return swatches_; }

    // --- elements ---
    kite::Sprite* closeButton() const { return close_; }
    kite::Sprite* page() const { return page_; }
    kite::RenderTexture* surface() const { return surface_; }
    kite::Sprite* brush() const { return brush_; }
    kite::Sprite* toolButton(PaintTool tool) const { return buttons_[tool]; }
    MaskNode* mask() const { return mask_; }
    // Thumbnail / swatch n (1..10).
    kite::Sprite* thumbnail(int n) const { return thumbs_.items[static_cast<size_t>(n - 1)]; }
    kite::Sprite* swatch(int n) const { return swatches_.items[static_cast<size_t>(n - 1)]; }

    // --- timer target ---
    void releasePraiseLock();

    void onBackKey() override;
    void onTouchesMoved(const kite::TouchList& touches) override;

protected:
    bool build() override;
    void touchBegan(kite::Vec2 point) override;
    void touchEnded(kite::Vec2 point) override;

private:
    void addPaperAndSurface();
    void addToolButtons();
    void addPanels();

    // Close button and back key of a pushed scene.
    void leave();
    // The four arrows: a lit one that is touched turns its panel's page.
    void arrowTouches(kite::Vec2 point);
    void turnPage(PaintPanel& panel, int step);
    void chooseTool(PaintTool tool);
    void chooseColour(int n);
    void choosePage(int n);
    // The pencil after a colour or page choice (no click, no hint).
    void switchToPencil();
    // The brush's blend function and scale for `tool`.
    void setBrushFor(PaintTool tool);
    // Every tool button at scale 1.0, `tool`'s pulsing.
    void pulseOnly(PaintTool tool);
    void stroke(kite::Vec2 from, kite::Vec2 to);
    void praise();

    int selectedColour_ = 1;
    PaintTool tool_ = kPencil;
    std::array<bool, 3> hintPlayed_{};
    bool praiseLock_ = false;
    int praiseCounter_ = 0;

    kite::Sprite* close_ = nullptr;
    kite::Sprite* page_ = nullptr;
    kite::RenderTexture* surface_ = nullptr;
    kite::Sprite* brush_ = nullptr;
    std::array<kite::Sprite*, 3> buttons_{};
    MaskNode* mask_ = nullptr;
    PaintPanel thumbs_;
    PaintPanel swatches_;
};
