// PaintView.cpp - the paint scene's build: the table, the masked paper and the
// painting surface, the tool buttons, both panels with their arrows, thumbnails and
// swatches, and the indicator animations. Touches and strokes: PaintView_touches.cpp.
#include "paint/PaintView.h"

#include <cstdio>
#include <string>
#include <utility>

#include "audio/audio.h"
#include "core/actions.h"
#include "core/director.h"
#include "paint/paint_tables.h"
#include "shell/globals.h"
#include "shell/layout.h"
#include "shell/scene_registry.h"
#include "utils/MaskNode.h"

// The paint scene is put together in one pass of build(): paper and surface, then tools, then
// panels, and finally the starting selection, which needs the sprites made before it. Z order
// makes the picture: strokes at 3 lie over the sheet at 2 and under the mask at 6, with line art
// and controls at 10. The small action makers at the end mark what is selected or newly shown, and
// the touch code stops them by tag or by stopping everything on a sprite.
TW_REGISTER_SCREEN(PaintView);

namespace {

constexpr const char* kTable = "Paint_Ipad_Bg.png";
constexpr const char* kPaper = "Paint_paper.png";
constexpr const char* kArrow = "Paint_Panel_UpperPart.png";
constexpr kite::Vec2 kFarAway{5454, 456645};  // the brush waits outside the window

// The panels, their arrows and their items, by design position.
constexpr float kPanelY = 385, kArrowUpY = 645, kArrowDownY = 121;

// Fixed layout of one side panel. itemY holds one height per place on a panel page, so entries
// past perPage are filler, such as the fifth one of the thumbnails.
struct PanelPlace {
    float panelX;
    float itemX;
    const char* itemFormat;       // %d = 1..10
    kite::Vec2 anchor;
    int perPage, pages;
    std::array<float, 5> itemY;   // by place on a panel page
};

constexpr PanelPlace kPagesPlace{70, 70, "Paint_Thumb_Page_%d.png", {0.5f, 1}, 4, 3,
                                 {634, 504, 374, 244, 0}};
constexpr PanelPlace kColoursPlace{955, 1005, "Paint_Panel_Brush_%d.png", {1, 0.5f}, 5, 2,
                                   {580, 480, 380, 280, 180}};

// The format must hold exactly one %d. A result longer than 63 characters is cut. Number 3 with
// "Paint_Page_%d.png" gives "Paint_Page_3.png".
std::string numbered(const char* format, int n) {
    char name[64];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

}  // namespace

PaintView::PaintView() : ActivityLayer(activityParams(kPaintActivity)) {}

PaintView* PaintView::create() { return kite::make<PaintView>(); }

kite::Scene* PaintView::scene() { return wrapScreen<PaintView>("PaintView"); }

bool PaintView::build() {
    kite::audio().stopAllEffects();
    kite::audio().playEffect("it's painting time.mp3");
    addPaperAndSurface();
    addToolButtons();
    addPanels();
    if (isComeFromLevel) advanceProgress(kPaintActivity);

    // The starting selection has to agree with what was just built: first panel pages, line art 1,
    // colour 1 and the pencil. Colours count from 1 but the table from 0, hence kColours[0].
    thumbs_.page = swatches_.page = 1;
    swatch(1)->runAction(wobble());
    thumbnail(1)->runAction(wobble());
    brush_->setColor(kColours[0]);
    selectedColour_ = 1;
    buttons_[kPencil]->runAction(pulse());
    setBrushFor(kPencil);
    praiseCounter_ = 0;
    return true;
}

void PaintView::addPaperAndSurface() {
    const kite::Size window = kite::Director::instance().winSize();
    const kite::Vec2 centre{window.width / 2, window.height / 2};
    kite::Sprite* table = addSprite(*this, kTable, 512, 384, 0, fullScale());
    // Stays null when the scene comes from the selection screen, so touchBegan checks it before
    // use.
    if (!isComeFromLevel) close_ = addSprite(*this, "Setting_close.png", 962, 714, 100, fullScale());

    // This copy of the paper only shapes the mask; the sheet the child sees is the one added last,
    // at z 2.
    kite::Sprite* cut = addSprite(*this, kPaper, 512, 384, 0, fullScale());
    mask_ = MaskNode::createMaskForObject(table, cut);
    addChild(mask_, 6);
    mask_->mask();
    addSprite(*this, "Paint_paper_Uper.png", 512, 384, 6, fullScale());
    page_ = addSprite(*this, pageFile(1), 512, 384, 10, fullScale());

    // As large as the window and centred on it, so stroke can use touch locations as brush
    // positions without converting them.
    surface_ = kite::RenderTexture::create(static_cast<int>(window.width),
                                           static_cast<int>(window.height));
    surface_->setPosition(centre);
    addChild(surface_, 3);

    // The brush is a stamp rather than a visible part of the scene: stroke moves it and draws it
    // into the surface by hand.
    brush_ = kite::Sprite::create("Pencil_Brush.png");
    brush_->setPosition(kFarAway);
    addChild(brush_, -1);

    addSprite(*this, kPaper, 512, 384, 2, fullScale());
}

void PaintView::addToolButtons() {
    // The index is the PaintTool value, so buttons_ and kTools must keep the order pencil, brush,
    // eraser.
    for (size_t t = 0; t < buttons_.size(); ++t) {
        const ToolSetting& tool = kTools[t];
        kite::Sprite* button =
            addSprite(*this, "Paint_Button_Empty.png", tool.buttonX, kToolButtonY, 10,
                      {kToolButtonScale, kToolButtonScale});
        kite::Sprite* icon = kite::Sprite::create(tool.icon);
        // The icon is a child of the button, so it is centred in the button's own units and
        // follows its scale and pulse.
        const kite::Size size = button->contentSize();
        icon->setPosition(size.width / 2, size.height / 2);
        button->addChild(icon);
        buttons_[t] = button;
    }
}

void PaintView::addPanels() {
    thumbs_.panel = addSprite(*this, "Paint_Panel.png", kPagesPlace.panelX, kPanelY, 10, fullScale());
    swatches_.panel =
        addSprite(*this, "Paint_Panel.png", kColoursPlace.panelX, kPanelY, 10, fullScale());
    for (PaintPanel* panel : {&thumbs_, &swatches_}) {
        const float x = panel == &thumbs_ ? kPagesPlace.panelX : kColoursPlace.panelX;
        panel->up = addSprite(*this, kArrow, x, kArrowUpY, 10, fullScale());
        panel->down = addSprite(*this, kArrow, x, kArrowDownY, 10, fullScale());
        panel->down->setFlippedY(true);
        // Both panels start on page 1, where there is no way down. The opacity is also the switch:
        // arrowTouches accepts only an arrow at kLit.
        panel->down->setOpacity(kDimmed);
    }
    for (auto [panel, place] : {std::pair{&thumbs_, &kPagesPlace}, {&swatches_, &kColoursPlace}}) {
        panel->perPage = place->perPage;
        panel->pages = place->pages;
        for (int n = 1; n <= 10; ++n) {
            // Items of different panel pages share the same places. With 4 per page, item 6 gets
            // slot (6 - 1) % 4 = 1 and height 504, right where item 2 is.
            const int slot = (n - 1) % place->perPage;
            kite::Sprite* item = addSprite(*this, numbered(place->itemFormat, n), place->itemX,
                                           place->itemY[static_cast<size_t>(slot)], 10,
                                           fullScale());
            item->setAnchorPoint(place->anchor);
            // Scale 0 is what hides the items of later pages; turnPage brings them in by scaling
            // them up.
            if (n > place->perPage) item->setScale(0);
            panel->items[static_cast<size_t>(n - 1)] = item;
        }
    }
}

// --- indicators ---

kite::Action* wobble() {
    kite::Action* a = kite::RepeatForever::create(kite::Sequence::create(
        kite::RotateTo::create(0.15f, 3), kite::RotateTo::create(0.15f, -3)));
    // The tag lets stopWobbles end the wobble without cutting off a reveal on the same item.
    a->setTag(kWobbleTag);
    return a;
}

// Carries no tag: pulseOnly stops it with stopAllActions, and touchBegan recognises the selected
// button by its having a running action.
kite::Action* pulse() {
    return kite::RepeatForever::create(
        kite::Sequence::create(kite::ScaleTo::create(0.15f, 0.6f * POSX(), 0.6f * POSY()),
                               kite::ScaleTo::create(0.15f, 0.7f * POSX(), 0.7f * POSY())));
}

// Grows from whatever scale the item has, 0 after turnPage, to full size, overshooting slightly.
// The tag lets turnPage cancel it.
kite::Action* reveal() {
    kite::Action* a = kite::EaseBackOut::create(kite::ScaleTo::create(0.1f, POSX(), POSY()));
    a->setTag(kRevealTag);
    return a;
}

std::string pageFile(int n) { return numbered("Paint_Page_%d.png", n); }
