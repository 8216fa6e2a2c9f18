// tindlewick_hooks.cpp - the game's application, screens, host callbacks and the
// monkey's knowledge of each screen, for the runner.
#include "tindlewick_hooks.h"

#include <memory>
#include <utility>

#include "shell/game_application.h"
#include "platform/host_callbacks.h"
#include "shell/scene_registry.h"

namespace {

using Knowledge = kite::runner::MonkeyKnowledge;

// What a child taps and drags on each screen, by picture: the menus' buttons, every
// activity's tools and toys and what they work on, and the settings panel's items. A
// picture named more than once is aimed at that many times as often: the title's play
// button, so that the monkey does not linger on the title. The selection screen's
// back button is left to the back key.
std::vector<Knowledge> monkeyKnowledge() {
    std::vector<Knowledge> known = {
        {"Main_Screen",
         {"play.png", "play.png", "play.png", "play.png", "sound-on.png", "sound-off.png", "balloons.png", "balloon2.png", "gift.png",
          "toy.png", "toy1.png", "toy-2.png", "title.png"},
         {}},
        {"Level_Screen",
         {"Level_Bath view.png", "Level_Care view.png", "Level_Dressup view.png", "Level_Food view.png",
          "Level_Garden toy view.png", "Level_Paint view.png", "Level_Sleeping view.png",
          "Level_Toy view.png"},
         {}},
        {"BathView",
         {"bath_tub_duck.png", "bath_extratool_*"},
         {{"bath_panel_soap.png", "bath view.json"},
          {"bath_panel_shawer.png", "bath view.json"},
          {"bath_panel_tawel.png", "bath view.json"}}},
        {"CareView_Tindlewick",
         {},
         {{"CAREtissuePnl.png", "care view.json"},
          {"CAREtubePnl.png", "care view.json"},
          {"CAREDiperPnl.png", "care view.json"},
          {"CAREpowderPnl.png", "care view.json"},
          {"care view.json", "CAREdust-been.png"}}},
        {"DressupView",
         {"Dressup_Panel_Hair.png", "Dressup_Panel_Cap.png", "Dressup_Panel_Glass.png",
          "Dressup_Panel_Dress.png", "Dressup_Panel_Shoes.png", "Dressup_Extra_toy-box.png"},
         {{"Dressup_Cap_*", "Baby_dressup_Body.png"}}},
        {"FoodView",
         {"Food_View_bowl.png"},
         {{"Food_View_spoon1.png", "food view.json"},
          {"Food_View_1.png", "food view.json"},
          {"Food_View_glass.png", "food view.json"},
          {"Food_View_tissue-paper.png", "food view.json"}}},
        {"GardenView",
         {"garden_play_boll.png", "garden_play_toy-car.png", "garden_play_sleet.png", "garden_chair.png"},
         {{"garden_ringout_*", "garden_ringin_6.png"}}},
        {"PaintView",
         {"Paint_Button_Empty.png", "Paint_Panel_Brush_*", "Paint_Thumb_Page_*", "Paint_Panel_UpperPart.png",
          "Setting_close.png"},
         {{"Paint_paper.png", "Paint_paper.png"}}},
        {"SleepingView", {"Sleeping_Panel_ToyTool.png", "Sleeping_Panel_Toy.png", "Sleeping_Panel_Bed.png"}, {}},
        {"ToyView",
         {"garden_play_boll.png", "garden_play_toy-car.png", "garden_play_sleet.png", "Toy_View_horse_1.png"},
         {{"garden_ringout_*", "garden_ringin_6.png"}}},
    };
    // Every activity's settings panel: the gear, then home and music once it is open.
    for (Knowledge& k : known)
        if (k.screen != "Main_Screen" && k.screen != "Level_Screen")
            for (const char* item : {"Setting_setting.png", "Setting_Menu.png", "Setting_sound-*"})
                k.taps.emplace_back(item);
    return known;
}

}  // namespace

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
    hooks.monkey = monkeyKnowledge();
    hooks.defaultAssets = TW_ASSET_DIR;
    return hooks;
}
