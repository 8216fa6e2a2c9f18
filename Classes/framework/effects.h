// effects.h - particle bursts, skeleton animations and button motions shared by the
// screens (menus and activities).
//
// spawnParticles() adds a particle system made from a plist file, scaled by
// (POSX, POSY); it runs until its scene is destroyed. addSkeleton() adds a
// skeleton node (JSON skeleton with its atlas, skeleton scale 1) at a design
// position; playOnceThenLoop() empties track 0 and queues a one-shot animation with
// a looping one behind it, so the one-shot starts at once.
//
// Motions: the engine's moves and jumps add up, so the title's buttons hop while
// they slide in.
//
// Depends on: the engine's particle and skeleton nodes and actions, layout.h.
#pragma once

#include <string>

#include "core/types.h"

namespace kite {
class Action;
class Node;
class SkeletonNode;
}  // namespace kite

// `position` is in the parent's space.
kite::Node* spawnParticles(kite::Node& parent, const std::string& file, kite::Vec2 position,
                           int z);
// Node scale `scale` times (POSX, POSY).
kite::SkeletonNode* addSkeleton(kite::Node& parent, const std::string& json,
                                const std::string& atlas, float x, float y, int z, float scale);
void playOnceThenLoop(kite::Node* skeleton, const char* once, const char* loop);

// Move to design position (x, y) in `seconds` with a bounce-out ease.
kite::Action* bounceTo(float seconds, float x, float y);
// Jumps on the spot (`height` in design units), adding to a move that runs meanwhile.
kite::Action* jumpInPlace(float seconds, float height, int jumps);
// A button press: scale to 0.5 u and back to 1 u, 0.1 s each way.
kite::Action* pressPulse();
