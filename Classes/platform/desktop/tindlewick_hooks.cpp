// tindlewick_hooks.cpp - the game's application, screens and host callbacks for the runner.
#include "tindlewick_hooks.h"

#include <memory>

#include "shell/game_application.h"
#include "platform/host_callbacks.h"
#include "shell/scene_registry.h"

kite::runner::GameHooks tindlewickHooks() {
    kite::runner::GameHooks hooks;
    hooks.makeApp = [](const std::string& firstScreen) -> std::unique_ptr<kite::App> {
        return std::make_unique<GameApplication>(firstScreen);
    };
    hooks.screenNames = registeredScreens;
    hooks.hostCallbacks = {
        {"ScaleMyView", true, [](const std::string& text) { onScaleMyView(text); }},
        {"isAdColonyAdAvailable", false, [](const std::string&) { onAdColonyAdAvailable(); }},
        {"AdColonyVideoShown", false, [](const std::string&) { onAdColonyVideoShown(); }},
    };
    hooks.defaultAssets = TW_ASSET_DIR;
    return hooks;
}
