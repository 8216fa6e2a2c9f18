// menu.h - picture buttons in a button container.
//
// A Menu is a layer placed by its origin whose children are MenuItemImage buttons.
// It listens to touches above the scene's layers (kMenuTouchPriority, one by one):
// a touch that begins on an enabled, visible item is taken by the menu (the scene's
// layers never see it); the item shows its pressed picture while the finger is on
// it and fires its callback when the touch ends inside it. A touch that misses every
// enabled item (or hits a disabled one) goes on to the scene. A hidden or disabled
// menu takes no touches.
// Depends on: layer.h, sprite.h.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "core/layer.h"
#include "core/sprite.h"

namespace kite {

class MenuItemImage : public Sprite {
public:
    using Callback = std::function<void(MenuItemImage*)>;

    static MenuItemImage* create(const std::string& normal, const std::string& pressed,
                                 Callback callback = {});
    // Calls obj->fn(item); fn may take any base of MenuItemImage (Node*, Sprite*...).
    template <class T, class U, class Arg>
        requires std::is_base_of_v<U, T> && std::is_base_of_v<Arg, MenuItemImage>
    static MenuItemImage* create(const std::string& normal, const std::string& pressed, T* obj,
                                 void (U::*fn)(Arg*)) {
        return create(normal, pressed,
                      Callback([obj, fn](MenuItemImage* item) { (obj->*fn)(item); }));
    }
    MenuItemImage(const std::string& normal, const std::string& pressed, Callback callback);
    const char* typeName() const override { return "MenuItemImage"; }

    void setCallback(Callback cb) { callback_ = std::move(cb); }
    // New pictures; the content size follows the normal picture.
    void setNormalImage(const std::string& file);
    void setPressedImage(const std::string& file);
    const std::string& normalFile() const { return normal_.texture->name; }
    const std::string& pressedFile() const { return pressed_.texture->name; }

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isPressed() const { return pressed_on_; }
    // Shows the pressed or the normal picture.
    void setPressed(bool on);
    // Fires the callback (as a completed tap does).
    void activate();
    // The item's box in its parent (the menu), as used for hit tests.
    Rect hitBox() const { return boundingBox(); }

private:
    SpriteFrame normal_;
    SpriteFrame pressed_;
    Callback callback_;
    bool enabled_ = true;
    bool pressed_on_ = false;
};

class Menu : public Layer {
public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItemImage*> items);
    template <class... I>
        requires(sizeof...(I) > 0)
    static Menu* create(I*... items) {
        return create({static_cast<MenuItemImage*>(items)...});
    }
    Menu();
    const char* typeName() const override { return "Menu"; }

    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    // The enabled, visible item under a design-space point, or nullptr.
    MenuItemImage* itemAt(Vec2 world) const;
    MenuItemImage* selectedItem() const { return selected_.get(); }

    bool onTouchBegan(Touch& touch) override;
    void onTouchMoved(Touch& touch) override;
    void onTouchEnded(Touch& touch) override;
    void onTouchCancelled(Touch& touch) override;
    void onExit() override;

private:
    bool shownInTree() const;

    RefPtr<MenuItemImage> selected_;  // held while a finger is on it
    int trackedTouch_ = -1;
    bool enabled_ = true;
};

}  // namespace kite
