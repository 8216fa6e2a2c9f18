// food_places.h - where the feeding scene's tools rest and where the finger makes
// the baby eat, drink and get wiped: the design positions and zones that the scene,
// the tools and their tests share.
//
// Off-screen (elements waiting out of sight) and parked (the hints between two
// hints) are node positions far outside the screen, never converted by the layout
// factors. Zones are lower-left corners in design units with sizes in design units
// ("u"); the finger's point is tested against them, the tissue's box overlaps its
// zone.
// Depends on: layout.h.
#pragma once

#include <cstdint>

#include "core/types.h"
#include "shell/layout.h"

inline constexpr kite::Vec2 kOffScreen{654564, 4654564};
inline constexpr kite::Vec2 kParked{151515, 151515};

inline constexpr kite::Vec2 kSpoonRest{659, 170.32f};
inline constexpr float kSpoonRestRotation = 30;
inline constexpr int kSpoonZ = 8;      // at rest
inline constexpr kite::Vec2 kBottleHome{291, 281.13f};
inline constexpr kite::Vec2 kGlassHome{760.7f, 286.07f};
inline constexpr kite::Vec2 kTissueHome{395.27f, 202.25f};
inline constexpr int kDrinkZ = 10;     // bottle and glass at rest
inline constexpr uint8_t kDimmed = 150;  // a tool whose turn has not come or is over

struct FoodZone {
    kite::Vec2 corner;
    float w, h;  // design units
};
inline constexpr FoodZone kScoopZone{{692.77f, 423.88f}, 100, 30};
inline constexpr FoodZone kMouthZone{{690, 520}, 50, 50};
inline constexpr FoodZone kDrinkZone{{520.05f, 269.13f}, 45, 20};
inline constexpr FoodZone kWipeZone{{531.94f, 425.83f}, 20, 30};

// A zone in the layer's space.
inline kite::Rect zoneRect(const FoodZone& z) {
    return {designPoint(z.corner.x, z.corner.y), {designScale(z.w), designScale(z.h)}};
}

// A design position on the layer; off-screen and parked stay as they are.
inline kite::Vec2 onLayer(kite::Vec2 p) {
    return p == kOffScreen || p == kParked ? p : designPoint(p.x, p.y);
}
