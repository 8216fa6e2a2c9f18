// tindlewick_hooks.h - what the runner needs of this game, in one place.
//
// The application object, the registered screens (for --scene), the host callbacks
// a script's `host` command may call and what the monkey should tap and drag on each
// screen. Used by the program's main and by the runner's benchmarks. Default asset
// folder: the one the build makes.
#pragma once

#include "runner/game_hooks.h"

kite::runner::GameHooks tindlewickHooks();
