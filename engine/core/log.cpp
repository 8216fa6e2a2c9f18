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

}  // namespace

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
    emit("error", "error: ", text);
}

void reportAssert(const char* message, const char* function, int line) {
    const std::string text = std::string("assertion failed: ") + (message ? message : "") + " in " +
                             (function ? function : "?") + " at line " + std::to_string(line);
    emit("error", "", text);
}

void setLogEcho(bool echo) {
    gEcho.store(echo, std::memory_order_relaxed);
}

}  // namespace kite
