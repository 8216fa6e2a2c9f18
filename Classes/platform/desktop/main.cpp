// main.cpp - the desktop program: the game in a window, or headless with --headless.
//
// Hands the runner (engine/runner/runner.h) what it needs of the game: the
// application object, the registered screens for --scene, and the host callbacks a
// script's `host` command may call. Everything else - options, scripts, traces,
// window, recording - is the runner's. Default asset folder: the one the build makes.
#include <memory>

#include "game_application.h"
#include "platform/host_callbacks.h"
#include "runner/runner.h"
#include "scene_registry.h"

int main(int argc, char** argv) {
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
    return kite::runner::runProgram(argc, argv, hooks);
}
