// menu.cpp - picture buttons and the container that hit-tests them.
#include "core/menu.h"

#include <algorithm>

namespace kite {

// Turns touches into button presses. Menu claims a finger that begins on an item, remembers it in
// trackedTouch_, and keeps the item under it in selected_ as it moves; the end of the touch calls
// activate() on that item. An item only swaps pictures and runs its callback, and leaves tracking
// to the menu. Every path that ends the tracking must reset trackedTouch_ to -1, or the menu would
// refuse all later touches.
MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& pressed,
                                     Callback callback) {
    return make<MenuItemImage>(normal, pressed, std::move(callback));
}

MenuItemImage::MenuItemImage(const std::string& normal, const std::string& pressed,
                             Callback callback)
    : normal_(SpriteFrame::fromFile(normal)),
      pressed_(SpriteFrame::fromFile(pressed)),
      callback_(std::move(callback)) {
    setFrame(normal_);
}

void MenuItemImage::setNormalImage(const std::string& file) {
    normal_ = SpriteFrame::fromFile(file);
    setContentSize(normal_.rect.size);
    // Shows the current state again, so a change made while the item is pressed keeps the pressed
    // picture.
    setPressed(pressed_on_);
}

void MenuItemImage::setPressedImage(const std::string& file) {
    pressed_ = SpriteFrame::fromFile(file);
    setPressed(pressed_on_);
}

void MenuItemImage::setEnabled(bool on) {
    enabled_ = on;
    if (!on) setPressed(false);
}

void MenuItemImage::setPressed(bool on) {
    pressed_on_ = on;
    const SpriteFrame& f = on ? pressed_ : normal_;
    showFrame(f.texture, f.rect);
}

void MenuItemImage::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove the item; keep it (and the callback) alive until it returns.
    retain();
    // The copy lets the callback call setCallback() on this item without destroying the function
    // being run.
    Callback cb = callback_;
    cb(this);
    release();
}

Menu* Menu::create() { return make<Menu>(); }

Menu* Menu::create(std::initializer_list<MenuItemImage*> items) {
    Menu* m = make<Menu>();
    for (MenuItemImage* item : items)
        if (item) m->addChild(item);
    return m;
}

Menu::Menu() {
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kMenuTouchPriority);
    // The layer is not running yet, so this only records the wish; registration follows in
    // onEnter().
    setTouchEnabled(true);
}

void Menu::setEnabled(bool on) {
    enabled_ = on;
    // trackedTouch_ stays set: the finger remains claimed until it ends, and if the menu is
    // enabled again meanwhile, a move can select an item once more.
    if (!on && selected_) {
        selected_->setPressed(false);
        selected_.reset();
    }
}

// A hidden ancestor hides the menu too, so the whole parent chain is checked.
bool Menu::shownInTree() const {
    for (const Node* n = this; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

MenuItemImage* Menu::itemAt(Vec2 world) const {
    // Item boxes are in the menu's own space, so the point is converted once for all children.
    const Vec2 local = convertToNodeSpace(world);
    const auto& kids = children();
    // Topmost first: the last drawn wins.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItemImage*>(*it);
        if (item && item->isEnabled() && item->isVisible() && item->hitBox().contains(local))
            return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch& touch) {
    // One finger at a time: a second one is not claimed while the first is tracked.
    if (!enabled_ || trackedTouch_ != -1 || !shownInTree()) return false;
    MenuItemImage* item = itemAt(touch.location());
    if (!item) return false;
    selected_ = item;
    trackedTouch_ = touch.id;
    item->setPressed(true);
    return true;
}

void Menu::onTouchMoved(Touch& touch) {
    if (touch.id != trackedTouch_) return;
    // Sliding off every item leaves selected_ null but keeps the finger, so sliding back, or onto
    // another item, selects again.
    MenuItemImage* item = enabled_ ? itemAt(touch.location()) : nullptr;
    if (selected_ == item) return;
    if (selected_) selected_->setPressed(false);
    selected_ = item;
    if (selected_) selected_->setPressed(true);
}

void Menu::onTouchEnded(Touch& touch) {
    if (touch.id != trackedTouch_) return;
    // All tracking state is cleared before the callback runs, so the callback may leave the screen
    // or start new input. The local reference keeps the item alive until then.
    trackedTouch_ = -1;
    RefPtr<MenuItemImage> item = std::move(selected_);
    selected_.reset();
    if (!item) return;
    item->setPressed(false);
    // An item removed from the menu during the touch does not fire. Nothing of the menu is used
    // after activate().
    if (enabled_ && item->parent() == this) item->activate();
}

void Menu::onTouchCancelled(Touch& touch) {
    if (touch.id != trackedTouch_) return;
    trackedTouch_ = -1;
    if (selected_) selected_->setPressed(false);
    selected_.reset();
}

void Menu::onExit() {
    if (selected_) selected_->setPressed(false);
    selected_.reset();
    // Once unregistered, the menu cannot count on seeing this finger end.
    trackedTouch_ = -1;
    Layer::onExit();
}

}  // namespace kite
