// scene_registry.cpp - the name -> factory table behind scene_registry.h.
//
// The table is a function-local static so that registrars in other units may run
// in any order before main().
#include "shell/scene_registry.h"

#include <array>
#include <map>

namespace {

// Keeps one process-wide map from screen name to factory function. The registry functions reach it
// through table(), which builds the map on first use, and createScreen() calls what
// screenFactory() finds. The std::less<> comparator lets lookups take a string_view without
// building a std::string.
std::map<std::string, SceneFactory, std::less<>>& table() {
    static std::map<std::string, SceneFactory, std::less<>> screens;
    return screens;
}

}  // namespace

bool registerScreen(std::string_view name, SceneFactory factory) {
    table().insert_or_assign(std::string(name), factory);
    return true;
}

kite::Scene* createScreen(std::string_view name) {
    const SceneFactory factory = screenFactory(name);
    return factory ? factory() : nullptr;
}

bool isScreenRegistered(std::string_view name) { return table().contains(name); }

SceneFactory screenFactory(std::string_view name) {
    auto it = table().find(name);
    return it == table().end() ? nullptr : it->second;
}

void unregisterScreen(std::string_view name) {
    // Erasing through the found iterator needs no temporary std::string key.
    if (auto it = table().find(name); it != table().end()) table().erase(it);
}

std::vector<std::string> registeredScreens() {
    std::vector<std::string> names;
    for (const auto& [name, factory] : table()) names.push_back(name);
    return names;
}

std::string_view activityScreenName(int activity) {
    static constexpr std::array<std::string_view, 8> kActivities = {
        "BathView",    "CareView_Tindlewick", "DressupView",  "FoodView",
        "GardenView",  "PaintView",           "SleepingView", "ToyView"};
    // Activities count from 1, so 7 reads index 6, "SleepingView", while 0 and 9 give an empty
    // view.
    if (activity < 1 || activity > 8) return {};
    return kActivities[static_cast<size_t>(activity - 1)];
}
