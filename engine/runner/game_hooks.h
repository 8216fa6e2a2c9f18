// game_hooks.h - what a game hands the runner: its application object, its screens
// and the host callbacks scripts may call.
//
// The runner knows no game. The program's main fills this in and calls runProgram()
// (runner.h). Standard library and core/app.h only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/app.h"

namespace kite::runner {

// `host NAME [TEXT]` in a script calls `call(TEXT)` on the game thread.
struct HostCallback {
    std::string name;
    bool needsText = false;
    std::function<void(const std::string& text)> call;
};

// What the monkey knows of one screen: the pictures a child taps there, and the
// pictures it drags onto others (a tool onto the baby, a ring onto the pole). Pictures
// are named as the scene's nodes show them; a trailing '*' matches any ending.
struct MonkeyKnowledge {
    std::string screen;
    std::vector<std::string> taps;
    std::vector<std::pair<std::string, std::string>> drags;  // from, onto
};

struct GameHooks {
    // Makes the application object (it becomes kite::App::current()); the runner calls
    // launch() on it. firstScreen: a name from screenNames(), or empty for the default.
    std::function<std::unique_ptr<App>(const std::string& firstScreen)> makeApp;
    // Every screen --scene may name.
    std::function<std::vector<std::string>()> screenNames;
    std::vector<HostCallback> hostCallbacks;
    // Screens the monkey knows; on the others it aims at any small visible node.
    std::vector<MonkeyKnowledge> monkey;
    // The asset folder when --assets is not given.
    std::string defaultAssets;
};

}  // namespace kite::runner
