// runner.h - the game program's main: command line, then a headless run or the window.
//
// runProgram parses the command line (options.h) and checks everything that can be
// checked before launch: the options, the screen named by --scene, the script, and
// the trace and recording files. Then:
//   --headless: launch on the virtual clock, play the script, then the monkey, then
//     --seconds more; shots and dumps on the way; the trace written as it happens.
//   otherwise: the desktop window (platform/window.h) at 1024 x 768, resizable, exact
//     fit, with audio; the game runs in fixed frames of 1/60 s paced by real time, so
//     --record writes a script that a headless run replays frame for frame.
// Exit status: 0 the run reached its end, 2 bad command line or script (nothing ran),
// 1 a failure (no display, no GL, launch failed, a shot, dump or trace write failed).
// Depends on: everything in runner/, platform/window.h, render/renderer.h.
#pragma once

#include "runner/game_hooks.h"

namespace kite::runner {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

int runProgram(int argc, char** argv, const GameHooks& hooks);

}  // namespace kite::runner
