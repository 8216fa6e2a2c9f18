// clouds.h - the drifting clouds of the title and selection screens.
//
// Two spawners, big ("cloud.png") and small ("cloude2.png"): each new cloud starts
// off the left edge at a random height between 460 and 713, gets a random scale and
// drifts to x 1500 in 13 to 20 s, off the right edge, where it is removed. So at
// most nine clouds of each kind are in the sky at once, however long the screen runs.
// startClouds() arms both spawners every 2.5 s on the layer and starts the sky with
// two big clouds and one small one. Random draws come from kite::random().
//
// Depends on: core/node.h, core/actions.h, core/random.h, screen_layer.h.
#pragma once

namespace kite {
class Node;
}

void spawnBigCloud(kite::Node& layer);
void spawnSmallCloud(kite::Node& layer);
void startClouds(kite::Node& layer);
