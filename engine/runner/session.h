// session.h - one run of the game on the virtual clock, fed with input events.
//
// Both modes use it: headless runs drive it from a script and the monkey, the window
// drives it from the mouse and keys at real-time pace. A frame is: deliver the queued
// input events (touches converted from design units to view pixels, origin top left,
// so they pass through the game's own touch conversion), run the game-thread tasks,
// advance the director and the audio by 1/60 s, draw when drawing is on. Every
// delivered event also goes to the recorder, when there is one.
//
// start() does the launch: asset folder, settings store (the given file, or a fresh
// empty store in a temporary folder that is removed when the session ends), --set
// values, the random seed, the audio output, then the game's application object.
// Depends on: core (director, input, app, services, texture cache), store, audio,
// render and platform (headless surface), runner/player.h, runner/recorder.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "runner/frame_clock.h"
#include "runner/game_hooks.h"
#include "runner/options.h"
#include "runner/player.h"
#include "runner/progress.h"
#include "runner/recorder.h"

namespace kite {
class Surface;
class Renderer;
class HeadlessSurface;
}  // namespace kite

namespace kite::runner {

class Session final : public FrameTarget {
public:
    Session(const GameHooks& hooks, FrameClock& clock);
    ~Session() override;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void setRecorder(ScriptRecorder* recorder) { recorder_ = recorder; }
    // Told the frames done after every frame (the terminal's progress line).
    void setProgress(Progress* progress) { progress_ = progress; }
    // False, with `error` set, when the launch could not be done.
    bool start(const Options& options, AudioOutput output, std::string* error);

    // Draw every frame from now on into a headless surface made here (headless runs).
    bool startRendering(std::string* error);
    // Draw every frame into `surface` (the window; current context) with `renderer`.
    void drawInto(Surface* surface, Renderer* renderer);
    // Draws the current state of the game (no time passes).
    void draw();

    // One frame; `draw` false leaves drawing to the caller (the window draws once per
    // refresh, however many frames it ran).
    void runFrame(bool draw = true);
    int64_t frames() const { return clock_.count(); }
    // Ends the run: the closing wait of the recording, then the game is torn down.
    void finish();

    // Seconds between accelerometer samples the running scene asks for; 0 = none.
    float accelerometerInterval() const;

    // FrameTarget
    void queue(const InputEvent& event) override { queued_.push_back(event); }
    void runFrames(int64_t frames) override;
    bool hasQueued() const override { return !queued_.empty(); }
    bool shot(const std::string& file) override;
    bool dump(const std::string& file) override;
    std::vector<Vec2> hotSpots() override;
    MonkeyAims aims() override;
    std::string screenName() override;

private:
    void deliver(const InputEvent& event);
    bool openStore(const Options& options, std::string* error);
    void removeTemporaryStore();

    const GameHooks& hooks_;
    FrameClock& clock_;
    ScriptRecorder* recorder_ = nullptr;
    Progress* progress_ = nullptr;
    std::vector<InputEvent> queued_;
    std::unique_ptr<App> app_;
    std::unique_ptr<HeadlessSurface> headless_;
    std::unique_ptr<Renderer> ownRenderer_;
    Surface* surface_ = nullptr;
    Renderer* renderer_ = nullptr;
    std::string tempDir_;  // the temporary store's folder, removed at the end
    bool finished_ = false;
};

}  // namespace kite::runner
