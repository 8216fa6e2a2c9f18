// recorder.h - writes the input a session receives as a script that replays it.
//
// Each event is written with the frame at whose start it was delivered; the gaps
// become `wait` lines in whole frames, so a headless replay delivers every event at the
// same frame and gives the same trace. Lines are flushed as they are written: a session
// that crashes still leaves a script up to then. The header lines are comments (the
// command line to replay with). Depends on: runner/script.h, stdio.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "runner/script.h"

namespace kite::runner {

class ScriptRecorder {
public:
    // Null, with `error` set, when the file cannot be created. `header` is written as
    // comment lines.
    static std::unique_ptr<ScriptRecorder> open(const std::string& path, const std::string& header,
                                                std::string* error);
    ~ScriptRecorder();
    ScriptRecorder(const ScriptRecorder&) = delete;
    ScriptRecorder& operator=(const ScriptRecorder&) = delete;

    // `framesBefore`: frames completed before the one whose start delivers the event.
    void event(int64_t framesBefore, const InputEvent& event);
    // The run ended after `framesRun` frames; writes the closing wait.
    void finish(int64_t framesRun);

    // Closes the file; false when any line of the recording could not be written
    // (a full disk): the recording is incomplete.
    bool close();
    bool failed() const { return failed_; }

private:
    explicit ScriptRecorder(std::FILE* file) : file_(file) {}
    void catchUp(int64_t frames);
    void line(const std::string& text);

    std::FILE* file_;
    bool failed_ = false;
    int64_t written_ = 0;  // frames the script's waits account for so far
};

}  // namespace kite::runner
