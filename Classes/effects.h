// effects.h - particle bursts and skeleton animations as the menu screens use them.
//
// spawnParticles() adds a particle system made from a plist file, scaled by
// (POSX, POSY); it runs until its scene is destroyed. addSkeleton() adds a
// skeleton node (JSON skeleton with its atlas, skeleton scale 1) at a design
// position; playOnceThenLoop() empties track 0 and queues a one-shot animation with
// a looping one behind it, so the one-shot starts at once.
//
// Depends on: the engine's particle and skeleton nodes, layout.h.
#pragma once

#include <string>

#include "core/types.h"

namespace kite {
class Node;
}

// `position` is in the parent's space.
kite::Node* spawnParticles(kite::Node& parent, const std::string& file, kite::Vec2 position,
                           int z);
// Node scale `scale` times (POSX, POSY).
kite::Node* addSkeleton(kite::Node& parent, const std::string& json, const std::string& atlas,
                        float x, float y, int z, float scale);
void playOnceThenLoop(kite::Node* skeleton, const char* once, const char* loop);
