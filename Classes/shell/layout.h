// layout.h - the 1024 x 768 design space, touch points and the menu screens' zoom.
//
// Every position and scale in the game is written in design units. POSX and POSY
// map them onto the window size in points that the director reports (with the
// exact-fit design resolution both are 1, but they are applied everywhere so the
// layout follows if the window size ever differs). Touch handlers of every screen
// turn the first touch into a point of their own layer with touchPointIn(), which
// undoes the layer's zoom, so hit tests match what is drawn.
//
// View zoom: the host asks the title and selection screens to shrink vertically (to
// free a band for its banner) through ScalePixels / IsScaleWithAnimation (globals.h).
// A menu screen runs setupViewZoom() at the end of its build and pollViewZoom()
// every frame.
//
// Depends on: core/director.h, core/layer.h, globals.h.
#pragma once

#include "core/input.h"
#include "core/types.h"

namespace kite {
class Layer;
class Node;
}  // namespace kite

inline constexpr float kDesignWidth = 1024;
inline constexpr float kDesignHeight = 768;

// Layout factors for a window of `win` points.
float layoutFactorX(kite::Size win);
float layoutFactorY(kite::Size win);
// The factors for the director's window size.
float POSX();
float POSY();

// Design position (x, y) -> node position.
kite::Vec2 designPoint(float x, float y);
// Uniform scale in design units: k * (POSX + POSY) / 2.
float designScale(float k);
// Full-screen picture scale: x by POSX, y by POSY.
void setFullScreenScale(kite::Node& node);

// The first touch of `touches` in `layer`'s own space (origin bottom-left); the
// origin when the list is empty.
kite::Vec2 touchPointIn(const kite::Layer& layer, const kite::TouchList& touches);
// True when the node's bounding box in its parent contains `point` (edges count;
// a node at scale 0 has an empty box and is never hit).
bool hits(const kite::Node& node, kite::Vec2 point);

// Menu-screen zoom: anchor on the middle of the top edge, vertical scale
// ScalePixels / 100 at once, pending animation cleared.
void setupViewZoom(kite::Layer& layer);
// Every frame: a pending ScalePixels is animated in over 0.5 s.
void pollViewZoom(kite::Layer& layer);
