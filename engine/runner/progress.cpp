// progress.cpp - the progress line of long headless runs.
#include "runner/progress.h"

#include <cmath>

#include "runner/frame_clock.h"

namespace kite::runner {
namespace {

constexpr auto kEvery = std::chrono::milliseconds(500);

// "2 h 05 min", "3 min 07 s", "12 s".
std::string duration(double seconds) {
    // Rounded before the unit is chosen, so 59.6 s becomes "1 min 00 s" and not "60 s".
    const auto s = static_cast<int64_t>(std::llround(seconds));
    char text[64];
    if (s >= 86400)
        std::snprintf(text, sizeof text, "%lld d %02lld h", static_cast<long long>(s / 86400),
                      static_cast<long long>(s % 86400 / 3600));
    else if (s >= 3600)
        std::snprintf(text, sizeof text, "%lld h %02lld min", static_cast<long long>(s / 3600),
                      static_cast<long long>(s % 3600 / 60));
    else if (s >= 60)
        std::snprintf(text, sizeof text, "%lld min %02lld s", static_cast<long long>(s / 60),
                      static_cast<long long>(s % 60));
    else
        std::snprintf(text, sizeof text, "%lld s", static_cast<long long>(s));
    return text;
}

}  // namespace

// next_ is computed from start_, which works because start_ is declared first in the class and so
// is initialised first; keep that order.
Progress::Progress(std::FILE* out, int64_t plannedFrames)
    : out_(out), planned_(plannedFrames), next_(start_ + kEvery) {}

std::string Progress::line(int64_t framesDone, int64_t plannedFrames, double realSeconds) {
    const double done = static_cast<double>(framesDone) / kFramesPerSecond;
    char text[160];
    // Without a usable plan only the done time is shown. These checks also keep the estimate below
    // from dividing by zero or going negative.
    if (plannedFrames <= 0 || framesDone <= 0 || framesDone > plannedFrames) {
        std::snprintf(text, sizeof text, "%.1f virtual s done", done);
        return text;
    }
    const double planned = static_cast<double>(plannedFrames) / kFramesPerSecond;
    // Assumes the remaining frames run at the average speed so far: 600 of 3600 frames after 5 s
    // leaves 5 * 3000 / 600 = 25 s.
    const double left = realSeconds * static_cast<double>(plannedFrames - framesDone) / static_cast<double>(framesDone);
    std::snprintf(text, sizeof text, "%.1f of %.1f virtual s done (%.1f %%), about %s left", done, planned,
                  100.0 * done / planned, duration(left).c_str());
    return text;
}

void Progress::update(int64_t framesDone) {
    const auto now = std::chrono::steady_clock::now();
    if (now < next_) return;
    // Counted from now, not from the old due time, so one very slow frame is not followed by a
    // burst of overdue writes.
    next_ = now + kEvery;
    const double real = std::chrono::duration<double>(now - start_).count();
    // \r and erase to the end of the line: the line is rewritten in place.
    std::fprintf(out_, "\r%s\x1b[K", line(framesDone, planned_, real).c_str());
    std::fflush(out_);
    shown_ = true;
}

void Progress::finish() {
    // A run that showed nothing gets no escape codes either, and a second call does nothing.
    if (!shown_) return;
    std::fputs("\r\x1b[K", out_);
    std::fflush(out_);
    shown_ = false;
}

}  // namespace kite::runner
