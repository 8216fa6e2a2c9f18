// DressupView.cpp - the dress-up scene: the room, the sliding column of category
// buttons, the baby with its worn items, the item cycles, the sparkle and the
// compliments. The touches, the cap's gestures and the auto-open are in
// DressupView_touch.cpp.
#include "dressup/DressupView.h"

#include <string>
#include <vector>

#include "audio/audio.h"
#include "core/actions.h"
#include "core/random.h"
#include "dressup/Dressup_View.h"
#include "framework/effects.h"
#include "platform/host_bridge.h"
#include "shell/globals.h"
#include "shell/layout.h"
#include "shell/scene_registry.h"

TW_REGISTER_SCREEN(DressupView);

namespace {

// A category: its button in the column, its item cycle and its tap sound.
struct Category {
    const char* button;
    float buttonY;        // the buttons stand at x 73
    const char* pattern;  // item picture, %d = item number
    int items;            // the cycle runs 1..items
    const char* sound;
};

// Indexed by DressCategory.
constexpr std::array<Category, kCategoryCount> kCategories = {{
    {"Dressup_Panel_Hair.png", 607, "Dressup_Hair_%d.png", 11, "1. sparkle for hair.mp3"},
    {"Dressup_Panel_Cap.png", 525, "Dressup_Cap_%d.png", 14, "2. sparkle for cap.mp3"},
    {"Dressup_Panel_Glass.png", 434, "Dressup_Glass_%d.png", 11, "3. sparkle for goggle.mp3"},
    {"Dressup_Panel_Dress.png", 316, "Dressup_Dress_%d.png", 10, "4.sparkle for dress.mp3"},
    {"Dressup_Panel_Shoes.png", 191, "Dressup_Shoes_%d.png", 11, "4.sparkle for dress.mp3"},
}};
constexpr float kButtonX = 73;

// The worn items in the order they are added; kCategoryCount marks the scene's
// default hair.
struct WornPlace {
    int category;
    const char* picture;
    float x, y;
    int z;
    bool standsOnFoot;  // anchor (0.5, 0): hangs from its lower middle
};
constexpr WornPlace kWorn[] = {
    {kDress, "Dressup_Dress_1.png", 401, 127, 5, true},
    {kHair, "Dressup_Hair_1.png", 387, 537, 6, false},
    {kCategoryCount, "Dressup_Default_Hair.png", 411, 565, 6, false},
    {kGlasses, "Dressup_Glass_11.png", 406, 463, 6, false},
    {kCap, "Dressup_Cap_14.png", 407, 545, 8, false},
    {kShoes, "Dressup_Shoes_11.png", 400, 162, 6, false},
};
constexpr kite::Vec2 kCapHome{407, 545};

constexpr kite::Vec2 kBodyAt{404, 132};
constexpr kite::Vec2 kDressAt{401, 127};
constexpr float kBreathRise = 2;
constexpr float kBreathHalf = 1.5f;

constexpr kite::Vec2 kFaceAt{-26, -150};
constexpr float kFaceScale = 0.7f;
constexpr int kFaceZ = 6;

constexpr float kSlideDistance = 250;
constexpr float kSlideWait = 0.6f;
constexpr float kSlideSeconds = 0.5f;

constexpr float kPulseScale = 0.9f;
constexpr float kPulseHalf = 0.15f;
constexpr int kPulseTag = 61;  // a button's pulse, stopped by the next pulse only

constexpr const char* kSparkle = "clean.plist";
constexpr kite::Vec2 kSparkleAt{355, 384};
constexpr float kSparkleScale = 1.25f;
constexpr int kSparkleZ = 50;
constexpr const char* kSparkleSound = "SFX_sparcle tap.mp3";
constexpr float kComplimentDelay = 0.3f;
constexpr float kComplimentPause = 3;
constexpr uint32_t kCompliments = 16;

int nextInCycle(int n, int items) { return n % items + 1; }

}  // namespace

DressupView::DressupView() : ActivityLayer(activityParams(3)) { touches_.reserve(10); }

DressupView::~DressupView() {
    if (dress == face_) dress = nullptr;
}

DressupView* DressupView::create() { return kite::make<DressupView>(); }

kite::Scene* DressupView::scene() { return wrapScreen<DressupView>("DressupView"); }

bool DressupView::build() {
    demoClass::setMultiTouchOn(true);
    kite::audio().stopAllEffects();
    kite::audio().playEffect("let's dress up the baby.mp3");
    addElements();
    slideIn();
    breathe(body_, kBodyAt.x, kBodyAt.y);
    breathe(worn_[kDress], kDressAt.x, kDressAt.y);
    return true;
}

void DressupView::addElements() {
    addSprite(*this, "Dressup_ipad-size.png", 512, 384, 0, fullScale());
    addSprite(*this, "Dressup_Extra_toy-box.png", 734, 323, 0, fullScale());
    addSprite(*this, "Dressup_Extra_3.png", 769, 106, 0, fullScale());
    panel_ = addSprite(*this, "Dressup_Panel.png", 80, 401, 0, fullScale());
    for (size_t c = 0; c < kCategories.size(); ++c)
        buttons_[c] = addSprite(*this, kCategories[c].button, kButtonX, kCategories[c].buttonY, 0,
                                fullScale());
    body_ = addSprite(*this, "Baby_dressup_Body.png", kBodyAt.x, kBodyAt.y, 0, fullScale());
    body_->setAnchorPoint({0.5f, 0});

    face_ = Dressup_View::create();
    face_->setPosition(designPoint(kFaceAt.x, kFaceAt.y));
    face_->setScale(kFaceScale);
    addChild(face_, kFaceZ);
    dress = face_;

    for (const WornPlace& w : kWorn) {
        kite::Sprite* sprite = addSprite(*this, w.picture, w.x, w.y, w.z, fullScale());
        if (w.standsOnFoot) sprite->setAnchorPoint({0.5f, 0});
        if (w.category == kCategoryCount)
            defaultHair_ = sprite;
        else
            worn_[static_cast<size_t>(w.category)] = sprite;
    }
    worn_[kHair]->setVisible(false);
}

void DressupView::slideIn() {
    std::vector<kite::Sprite*> column{panel_};
    column.insert(column.end(), buttons_.begin(), buttons_.end());
    for (kite::Sprite* s : column) {
        const kite::Vec2 at = s->position();
        s->setPosition(at.x - POSX() * kSlideDistance, at.y);
        s->runAction(kite::Sequence::create(
            kite::DelayTime::create(kSlideWait),
            kite::EaseBackOut::create(kite::MoveTo::create(kSlideSeconds, at))));
    }
}

void DressupView::breathe(kite::Sprite* sprite, float x, float y) {
    sprite->runAction(kite::RepeatForever::create(kite::Sequence::create(
        kite::MoveTo::create(kBreathHalf, designPoint(x, y + kBreathRise)),
        kite::MoveTo::create(kBreathHalf, designPoint(x, y)))));
}

// --- items ---

void DressupView::pulse(kite::Sprite* button) {
    // Only an earlier pulse stops: a tap while the column slides in must not leave
    // the button where the slide was.
    button->stopActionByTag(kPulseTag);
    button->setScale(POSX(), POSY());
    kite::Action* press = kite::Sequence::create(kite::ScaleTo::create(kPulseHalf, kPulseScale),
                                                 kite::ScaleTo::create(kPulseHalf, 1));
    press->setTag(kPulseTag);
    button->runAction(press);
}

void DressupView::wear(DressCategory c) {
    const Category& info = kCategories[c];
    state_.used[c] = true;
    kite::audio().playEffect(info.sound);
    pulse(buttons_[c]);
    if (c == kHair) {
        wearHair();
    } else {
        if (c == kCap) {
            kite::Sprite* cap = worn_[kCap];
            cap->setPosition(designPoint(kCapHome.x, kCapHome.y));
            cap->setScale(POSX(), POSY());
            cap->setRotation(0);
        }
        int& n = state_.number[c];
        n = nextInCycle(n, info.items);
        worn_[c]->setTexture(numberedFile(info.pattern, n));
        if (c == kCap) state_.capWorn = n;
    }
    Item_Change_Particle();
}

// Hairs 1..11, then the baby's own hair again; the overlay's default hair shows
// exactly while no chosen hair does.
void DressupView::wearHair() {
    int& n = state_.number[kHair];
    const bool chosen = n <= kCategories[kHair].items;
    if (chosen) worn_[kHair]->setTexture(numberedFile(kCategories[kHair].pattern, n));
    worn_[kHair]->setVisible(chosen);
    defaultHair_->setVisible(!chosen);
    if (dress) dress->showDefaultHair(!chosen);
    n = chosen ? n + 1 : 1;
}

// --- sparkle and compliments ---

void DressupView::Item_Change_Particle() {
    sparkle_ = spawnParticles(*this, kSparkle, designPoint(kSparkleAt.x, kSparkleAt.y), kSparkleZ);
    sparkle_->setScale(kSparkleScale);
    kite::audio().playEffect(kSparkleSound);
    // Of several quick taps only the last one leads to a compliment.
    stopAllActions();
    runAction(kite::Sequence::create(kite::DelayTime::create(kComplimentDelay),
                                     kite::CallFunc::create(this, &DressupView::AppreciationVocal)));
}

void DressupView::AppreciationVocal() {
    if (!state_.complimentAllowed) return;
    state_.complimentAllowed = false;
    const int n = static_cast<int>(kite::random().uniform(kCompliments)) + 1;
    kite::audio().playEffect(numberedFile("Dressup_Appreciation_%d.mp3", n));
    // A timer, not an action: the next sparkle's stopAllActions must not cancel it,
    // or compliments would stay forbidden for good.
    scheduleOnce(&DressupView::callSound, kComplimentPause);
}

void DressupView::callSound() { state_.complimentAllowed = true; }
