// scene_registry.h - every screen of the game by its class name.
//
// Each screen unit registers a factory under its class name ("SplashScreen",
// "Main_Screen", "Level_Screen", "BathView", ...). The selection screen opens
// activities by name, and the program's --scene option starts any screen by name,
// so an activity joins the game by registering itself; nothing else needs editing.
//
//     TW_REGISTER_SCREEN(BathView);   // at namespace scope in BathView's .cpp
//
// The registrar is a static object, so it runs before main(); the game library is
// linked whole (see Classes/CMakeLists.txt) so that the linker keeps every unit.
// Depends on: core/ref.h ownership (a factory returns a new scene in the frame pool,
// like every create()). Registration happens before main; lookups on the game thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kite {
class Scene;
}

using SceneFactory = kite::Scene* (*)();

// Registers `factory` under `name`; a second registration of a name replaces the
// first. Returns true so it can initialise a static registrar.
bool registerScreen(std::string_view name, SceneFactory factory);

// A new scene of the named screen, or nullptr when no such screen is registered.
kite::Scene* createScreen(std::string_view name);
bool isScreenRegistered(std::string_view name);
// The factory registered under `name`, or nullptr.
SceneFactory screenFactory(std::string_view name);
// Removes `name` (nothing happens when it is not registered). For tests that stand
// in for a screen and put the real one back afterwards.
void unregisterScreen(std::string_view name);
// Every registered name, sorted.
std::vector<std::string> registeredScreens();

// The screen class opened for activity number 1..8; empty outside that range.
std::string_view activityScreenName(int activity);

#define TW_REGISTER_SCREEN(Class) \
    [[maybe_unused]] static const bool tw_registered_##Class = \
        registerScreen(#Class, &Class::scene)
