// trace_writer.h - the trace as JSON Lines: one object a line, written as it happens.
//
// A trace sink (core/trace.h) that stamps each event with "t", the virtual seconds of
// the run's FrameClock with three decimals, followed by "kind" and the event's own
// fields in the order they were emitted. Every line goes out in one write() call at
// the moment of the event, so a run that is killed leaves whole lines up to then.
// Strings that are not valid UTF-8 are repaired rather than dropped.
// Depends on: core/trace.h, nlohmann_json (string and number text), POSIX write().
#pragma once

#include <memory>
#include <string>

#include "core/trace.h"
#include "runner/frame_clock.h"

namespace kite::runner {

// One trace line, without the newline.
std::string formatTraceLine(double seconds, const TraceEvent& event);

class TraceWriter {
public:
    // path "-" writes to standard output. Returns null, with `error` set, when the file
    // cannot be created.
    static std::unique_ptr<TraceWriter> open(const std::string& path, const FrameClock& clock,
                                             std::string* error);
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    // True once a write has failed (full disk, closed pipe); later events are dropped.
    bool failed() const { return failed_; }

private:
    TraceWriter(int fd, bool ownsFd, const FrameClock& clock);
    void write(const TraceEvent& event);

    int fd_;
    bool ownsFd_;
    const FrameClock& clock_;
    bool failed_ = false;
    int sink_ = 0;
};

}  // namespace kite::runner
