// log.h - debug log, error and assertion reports.
//
// Every line also goes to the trace ("log" for debug lines, "error" for errors and
// assertion reports) so that headless runs and tests can see it. Nothing here ever
// stops the program. Output goes to stderr unless a test silences it.
//
// An error line identical to the error line before it (a broken file reported every
// frame) is not written again: the repeats are counted and one line saying how many
// follows when a different error comes or flushRepeatedErrors() is called (the end
// of a run).
#pragma once

namespace kite {

// printf-style debug line.
void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A clear error line: missing or corrupt files, bad data.
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Misuse caught at run time: message, function and line; the caller goes on.
void reportAssert(const char* message, const char* function, int line);

// Writes the count of the repeats of the last error line, if any, and forgets it.
void flushRepeatedErrors();

// Silences stderr output (the trace still sees every line); for tests and quiet runs.
void setLogEcho(bool echo);

}  // namespace kite

#define KITE_ASSERT(cond, msg)                                             \
    do {                                                                   \
        if (!(cond)) ::kite::reportAssert((msg), __func__, __LINE__);      \
    } while (0)
