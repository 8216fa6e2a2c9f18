// progress.h - a long headless run's progress line on a terminal.
//
// A run of many virtual hours with drawing can take real days; when standard error is
// a terminal the runner shows how much virtual time is done and, when the length of
// the run is known, about how much real time is left, rewritten in place at most
// twice a second. Nothing is written otherwise (logs and pipes stay clean).
// Depends on: the standard library and stdio.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace kite::runner {

class Progress {
public:
    // `plannedFrames` 0: the length is not known (a monkey run).
    Progress(std::FILE* out, int64_t plannedFrames);
    // Called once a frame with the frames done so far; writes when due.
    void update(int64_t framesDone);
    // Clears the line at the end of the run.
    void finish();

    // The text of the line for `framesDone` after `realSeconds` of real time.
    static std::string line(int64_t framesDone, int64_t plannedFrames, double realSeconds);

private:
    std::FILE* out_;
    int64_t planned_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point next_;  // a run shorter than this shows nothing
    bool shown_ = false;
};

}  // namespace kite::runner
