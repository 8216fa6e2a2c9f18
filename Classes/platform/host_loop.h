// host_loop.h - the game driven by a host that owns the render thread and surface.
//
// On the phone the Java host calls into the library from its render thread (the
// game thread): the drawing surface was created, draw one frame, a touch, the back
// key, the app goes to the background or comes back. The JNI exports in
// platform/jni/ forward to these functions, which tests can also call directly.
// Every call must come from the game thread, except where noted.
//
// Drawing: when an OpenGL ES context is current on the first surface call, the loop
// makes a renderer and draws each frame; without one (tests) it only steps the game.
// Depends on: game_application.h, core/director.h, core/services.h, audio/audio.h,
// render/renderer.h, EGL (to see whether a context is current).
#pragma once

#include "core/input.h"

// First call: frame size (width, height) pixels, then the one GameApplication is made
// and launched. Later calls (the surface came back after the app returned): the
// drawing state is rebuilt and "event_come_to_foreground" is posted; the game itself
// is not rebuilt.
void hostSurfaceCreated(int width, int height);
// True once the first surface call has started the game.
bool hostGameStarted();
// One frame of `seconds`: tasks posted for the game thread, timers and actions,
// audio, then drawing when there is a renderer.
void hostFrame(float seconds);
// Touch in view pixels (origin top-left).
void hostTouch(kite::TouchPhase phase, int id, float x, float y);
void hostBackKey();
// The application goes to the background / comes back.
void hostPause();
void hostResume();
