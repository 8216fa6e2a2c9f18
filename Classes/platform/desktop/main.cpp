// main.cpp - the desktop program: the game in a window, or headless with --headless.
//
// Everything - options, scripts, traces, window, recording - is the runner's
// (engine/runner/runner.h); this hands it the game (tindlewick_hooks.h).
#include "runner/runner.h"
#include "tindlewick_hooks.h"

int main(int argc, char** argv) { return kite::runner::runProgram(argc, argv, tindlewickHooks()); }
