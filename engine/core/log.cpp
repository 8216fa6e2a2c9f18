// log.cpp - debug lines, error lines and assertion reports.
//
// Each line is formatted once, handed to the trace ("log" or "error") and, while
// echo is on, written to stderr as one write under a lock so lines from several
// threads never interleave. Depends on core/trace.h only.
#include "core/log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#include "core/trace.h"

namespace kite {
namespace {

std::atomic<bool> gEcho{true};
std::mutex gStderrMutex;

// The last error line and how many identical ones were held back since.
struct Repeats {
    std::mutex mutex;
    std::string last;
    long held = 0;
    unsigned sinks = 0;  // trace sink generation the run of repeats was seen by
};
Repeats gRepeats;

std::string formatV(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::string text(static_cast<size_t>(n), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

void emit(const char* kind, const char* prefix, const std::string& text) {
    emitTrace(kind, {{"text", text}});
    if (!gEcho.load(std::memory_order_relaxed)) return;
    std::lock_guard lock(gStderrMutex);
    std::fprintf(stderr, "%s%s\n", prefix, text.c_str());
}

// Writes the count of held-back repeats; the caller holds gRepeats.mutex.
void writeRepeatsLocked() {
    if (gRepeats.held == 0) return;
    const std::string text =
        "last error repeated " + std::to_string(gRepeats.held) + " more times: " + gRepeats.last;
    gRepeats.held = 0;
    emit("error", "error: ", text);
}

// Every error line goes through here so that runs of the same line collapse.
void emitError(const char* prefix, const std::string& text) {
    std::lock_guard lock(gRepeats.mutex);
    // New listeners (a new run, the next test) have not seen the line yet.
    if (const unsigned sinks = traceSinkGeneration(); sinks != gRepeats.sinks) {
        gRepeats.sinks = sinks;
        gRepeats.last.clear();
        gRepeats.held = 0;
    }
    if (!gRepeats.last.empty() && text == gRepeats.last) {
        ++gRepeats.held;
        return;
    }
    writeRepeatsLocked();
    gRepeats.last = text;
    emit("error", prefix, text);
}

}  // namespace

void flushRepeatedErrors() {
    std::lock_guard lock(gRepeats.mutex);
    writeRepeatsLocked();
    gRepeats.last.clear();
}

void logLine(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = formatV(format, args);
    va_end(args);
    emit("log", "", text);
}

void logError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = formatV(format, args);
    va_end(args);
    emitError("error: ", text);
}

void reportAssert(const char* message, const char* function, int line) {
    const std::string text = std::string("assertion failed: ") + (message ? message : "") + " in " +
                             (function ? function : "?") + " at line " + std::to_string(line);
    emitError("", text);
}

void setLogEcho(bool echo) {
    gEcho.store(echo, std::memory_order_relaxed);
}

}  // namespace kite
