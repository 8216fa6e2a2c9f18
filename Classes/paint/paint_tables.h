// paint_tables.h - the paint scene's data: tools, colours, praise lines, the tool
// buttons' row, and the indicator animations that both halves of PaintView use.
// Private to Classes/paint. Depends on: core/canvas.h, core/types.h.
#pragma once

#include <array>
#include <string>

#include "core/canvas.h"
#include "core/types.h"

namespace kite {
class Action;
}

inline constexpr int kPaintActivity = 6;

// Tool buttons: one row at the top, absolute scale 0.7 until the first tool change.
inline constexpr float kToolButtonY = 726;
inline constexpr float kToolButtonScale = 0.7f;
// An arrow at this opacity is dimmed and ignores touches.
inline constexpr uint8_t kDimmed = 100;
inline constexpr uint8_t kLit = 255;

struct ToolSetting {
    kite::BlendFunc blend;
    float scale;       // of the brush, in average design scales
    const char* hint;  // spoken the first time the tool is chosen
    float buttonX;
    const char* icon;
};

// Indexed by PaintTool.
inline constexpr std::array<ToolSetting, 3> kTools = {{
    {kite::kBlendPremultiplied, 0.3f, "choose the color pencil .mp3", 342, "Paint_Button_Pencil.png"},
    {kite::kBlendPremultiplied, 1.0f, "choose the color brush .mp3", 512, "Paint_Button_Brush.png"},
    {{kite::blend::kZero, kite::blend::kOneMinusSrcAlpha}, 1.0f, "you canalso erase it .mp3", 682,
     "Paint_Button_Eraser.png"},
}};

// Swatch n's brush colour at n - 1.
inline constexpr std::array<kite::Color3B, 10> kColours = {{
    {33, 181, 181}, {196, 12, 12}, {5, 71, 194}, {36, 197, 15}, {255, 255, 11},
    {255, 0, 255}, {126, 28, 146}, {12, 76, 0}, {64, 253, 255}, {0, 122, 255},
}};

// Spoken in turn while painting.
inline constexpr std::array<const char*, 3> kPraise = {
    "great color combination .mp3", "he objects look so  colorful .mp3", "nice color .mp3"};
inline constexpr int kPraiseOdds = 150;  // one draw below this a move event
inline constexpr unsigned kPraiseHit = 5;
inline constexpr float kPraiseLockSeconds = 8.0f;

// Action tags, so that stopping one indicator leaves the others running.
inline constexpr int kWobbleTag = 601;
inline constexpr int kRevealTag = 602;

// Forever: rotate to 3 degrees in 0.15 s, then to -3 in 0.15 s.
kite::Action* wobble();
// Forever: scale to 0.6, then 0.7 design scales, 0.15 s each.
kite::Action* pulse();
// Scale to the design scale in 0.1 s with a back-out ease.
kite::Action* reveal();
// "Paint_Page_<n>.png".
std::string pageFile(int n);
