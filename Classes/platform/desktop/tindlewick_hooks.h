// tindlewick_hooks.h - what the runner needs of this game, in one place.
//
// The application object, the registered screens (for --scene) and the host
// callbacks a script's `host` command may call. Used by the program's main and by the
// runner's benchmarks. Default asset folder: the one the build makes.
#pragma once

#include "runner/game_hooks.h"

kite::runner::GameHooks tindlewickHooks();
